/*
 * Stands in for the user while it exists: the constructor registers the object as the toolkit's
 * responder and the destructor puts the former one back. Each pop-up is first recorded in popups,
 * then answered from the front of the matching queue, which loses that entry. Messages need no
 * answer, and both kinds of file selection share answer() and one queue.
 */
#include "support/scripted_responder.h"

namespace test {

// The former responder is fetched in the initialiser list, before the body replaces it; fetched
// later, it would be this object itself.
ScriptedResponder::ScriptedResponder() : previous_(ui::responder()) {
    ui::setResponder(this);
    ui::setDocumentsFolder(documents_.path());
}
ScriptedResponder::~ScriptedResponder() {
    ui::setResponder(previous_);
    ui::setDocumentsFolder({});
}

void ScriptedResponder::message(const QString& title, const QString& text) {
    popups.push_back({"message", title, text, {}});
}

bool ScriptedResponder::confirm(const QString& title, const QString& text) {
    popups.push_back({"confirm", title, text, {}});
    if (confirmAnswers.empty()) return true;
    bool a = confirmAnswers.front();
    confirmAnswers.pop_front();
    return a;
}

ui::FileSelectResult ScriptedResponder::fileSelect(const QString& startDir,
                                                   const QString& defaultName, const QString&,
                                                   const QString& title, QString* path) {
    return answer("file", startDir, defaultName, title, path);
}

ui::FileSelectResult ScriptedResponder::fileOpen(const QString& startDir,
                                                 const QString& defaultName, const QString&,
                                                 const QString& title, QString* path) {
    return answer("open", startDir, defaultName, title, path);
}

ui::FileSelectResult ScriptedResponder::answer(const QString& kind, const QString& startDir,
                                               const QString& defaultName, const QString& title,
                                               QString* path) {
    // Recorded before the queue is looked at, so a selection that ends as a cancel still shows up
    // in popups.
    popups.push_back({kind, title, defaultName, startDir});
    if (fileAnswers.empty()) return ui::FileNone;
    FileAnswer a = fileAnswers.front();
    fileAnswers.pop_front();
    // On the default cancel above, *path is left untouched; a scripted answer writes its path
    // whatever its result is.
    if (path) *path = a.path;
    return a.result;
}

int ScriptedResponder::count(const QString& title, const QString& text) const {
    int n = 0;
    for (const Popup& p : popups)
        if (p.title == title && p.text == text) ++n;
    return n;
}

}  // namespace test
