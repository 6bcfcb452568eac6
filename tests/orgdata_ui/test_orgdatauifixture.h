#pragma once

// What the widget tests of the organisation data share: the small organisation with its people
// and cards (tests/orgdata/test_peoplefixture.h) and a message box that records what it shows.

// uitesting.h and the department fixture both tell gtest how to print a QString; the widget tests
// keep uitesting's and rename the fixture's. gtest itself is included before the renaming.
#include "uitesting.h"
#define PrintTo PrintToInDepartmentFixture
#include "test_peoplefixture.h"
#undef PrintTo

#include "messagebox.h"

#include <QApplication>

#include <vector>

// Answers every box with OK and remembers its text, caption and flags.
class TRecordingBox : public TMessageBoxHost {
public:
    struct TShown {
        QString Text;
        QString Caption; // empty: the application title
        TMsgBoxFlags Flags;
    };

    int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool*) override {
        Shown.push_back({text, QString(), flags});
        return mrOK;
    }
    int CaptionedMessageBox(const QString& text, const QString& caption, TMsgBoxFlags flags) override {
        Shown.push_back({text, caption, flags});
        return mrOK;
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
};

class OrgdataUiTest : public PeopleSearchTest {
protected:
    // "caption|text|icon" as TRecordingBox::Take gives it.
    static QString Box(const char* caption, const char* text, TMsgBoxIcon icon) {
        return QString::fromUtf8(caption) + u'|' + QString::fromUtf8(text) + u'|' + QString::number(icon);
    }
    // Lets deleteLater and posted events run.
    static void Settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    TRecordingBox fBox;
    TMessageBoxHostScope fBoxScope{fBox};
};
