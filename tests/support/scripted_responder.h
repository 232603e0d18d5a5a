// A pop-up responder that records every pop-up and answers from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "ui/toolkit.h"

namespace test {

struct Popup {
    QString kind;  // "message", "confirm" or "file"
    QString title;
    QString text;  // message text; for file selections the proposed name
};

class ScriptedResponder : public ui::Responder {
public:
    ScriptedResponder();            // installs itself
    ~ScriptedResponder() override;  // restores the previous responder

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
    int count(const QString& title, const QString& text) const;

private:
    ui::Responder* previous_;
};

}  // namespace test
