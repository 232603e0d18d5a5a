// A pop-up responder that records every pop-up and answers from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

#include "ui/toolkit.h"

namespace test {

struct Popup {
    QString kind;  // "message", "confirm", "file" (a file to save) or "open" (one to load)
    QString title;
    QString text;      // message text; for file selections the proposed name
    QString startDir;  // file selections: the folder the dialog starts in
};

class ScriptedResponder : public ui::Responder {
public:
    // Installs itself, with the documents folder in a temporary folder of its own: no
    // test writes into the real home.
    ScriptedResponder();
    ~ScriptedResponder() override;  // restores the previous responder and documents folder

    std::deque<bool> confirmAnswers;  // next answers to confirm pop-ups (default: yes)
    struct FileAnswer {
        ui::FileSelectResult result;
        QString path;
    };
    std::deque<FileAnswer> fileAnswers;  // next answers to file selections (default: cancel)
    std::vector<Popup> popups;           // everything shown, in order

    void message(const QString& title, const QString& text) override;
    bool confirm(const QString& title, const QString& text) override;
    ui::FileSelectResult fileSelect(const QString& startDir, const QString& defaultName,
                                    const QString& filter, const QString& title,
                                    QString* path) override;
    ui::FileSelectResult fileOpen(const QString& startDir, const QString& defaultName,
                                  const QString& filter, const QString& title,
                                  QString* path) override;
    int count(const QString& title, const QString& text) const;
    QString documents() const { return documents_.path(); }  // the documents folder it set

private:
    ui::FileSelectResult answer(const QString& kind, const QString& startDir,
                                const QString& defaultName, const QString& title, QString* path);
    ui::Responder* previous_;
    QTemporaryDir documents_;
};

}  // namespace test
