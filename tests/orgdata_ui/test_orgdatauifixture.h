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
#include "scriptedmessagebox.h"

#include <QApplication>

class OrgdataUiTest : public PeopleSearchTest {
protected:
    // "caption|text|icon" as TScriptedMessageBox::Take gives it.
    static QString Box(const char* caption, const char* text, TMsgBoxIcon icon) {
        return QString::fromUtf8(caption) + u'|' + QString::fromUtf8(text) + u'|' + QString::number(icon);
    }
    // Lets deleteLater and posted events run.
    static void Settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    TScriptedMessageBox fBox;
    TMessageBoxHostScope fBoxScope{fBox};
};
