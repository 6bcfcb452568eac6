#pragma once

#include "messagebox.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// The message box of the tests: remembers every box it is asked to show and answers it in
// advance. Decide, when set, answers each box; otherwise the prepared Answers are used up in order,
// then every box gets Answer.
class TScriptedMessageBox : public TMessageBoxHost {
public:
    struct TShown {
        QString Text;
        QString Caption; // empty: the application title
        TMsgBoxFlags Flags;
        bool CanSwitchOff; // the box carried "Больше не задавать этот вопрос"
        bool Ticked;       // ...and it came ticked
    };

    explicit TScriptedMessageBox(int answer = mrOK) : Answer(answer) {}

    int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool* doNotAsk) override {
        Shown.push_back({text, QString(), flags, doNotAsk != nullptr, doNotAsk && *doNotAsk});
        if (doNotAsk && TickDoNotAsk)
            *doNotAsk = true;
        return Reply();
    }
    int CaptionedMessageBox(const QString& text, const QString& caption, TMsgBoxFlags flags) override {
        Shown.push_back({text, caption, flags, false, false});
        return Reply();
    }

    QStringList Texts() const {
        QStringList texts;
        for (const TShown& shown : Shown)
            texts << shown.Text;
        return texts;
    }
    // The last box as "caption|text|icon", "<none>" when none was shown; forgets every box.
    QString Take() {
        if (Shown.empty())
            return QStringLiteral("<none>");
        const TShown& last = Shown.back();
        const QString shown =
            last.Caption + u'|' + last.Text + u'|' + QString::number(MsgBoxIcon(last.Flags));
        Shown.clear();
        return shown;
    }

    std::vector<TShown> Shown;
    std::deque<int> Answers;
    int Answer;
    // Runs while the box would be open and gives its answer.
    std::function<int(const TShown&)> Decide;
    // A box with "OK" alone is answered mrOK without using up a prepared answer.
    bool OKAloneAnswersOK = false;
    // Ticks the "do not ask" check box of a box that carries one; otherwise it stays as it came.
    bool TickDoNotAsk = false;

private:
    int Reply() {
        if (Decide)
            return Decide(TShown(Shown.back())); // a copy: Decide may show further boxes
        if (OKAloneAnswersOK && (Shown.back().Flags & mbButtonsMask) == mbOK)
            return mrOK;
        if (Answers.empty())
            return Answer;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};
