// Days before 2000 in the date fields of the holidays page and the work group dialog: the fields
// hold them (their range reaches back to 1752), so the refusal comes from the operation; the
// message shows, the work group dialog stays open on the date, and nothing is written. Days after
// 9999 no date field can hold.
#include "confirms.h"
#include "holidayspage.h"
#include "workgroupdialog.h"
#include "workgroupspage.h"

#include "schedulepagefixture.h"
#include "uitesting.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class BadInputDateEdits : public TSchedulePageFixture {
protected:
    BadInputDateEdits() { RegisterProgramConfirms(fConfirms); }

    // Puts the day into the field, which must be able to hold it.
    static void Enter(QDateEdit* edit, const QDate& day) {
        edit->setFocus();
        edit->setDate(day);
        EXPECT_EQ(edit->date(), day) << "the field cannot hold the day";
    }
    static void Click(QWidget& parent, const char* name) {
        QTest::mouseClick(FindNamed<QPushButton>(parent, QString::fromLatin1(name)), Qt::LeftButton);
    }

    TConfirms fConfirms;
};

} // namespace

TEST_F(BadInputDateEdits, DaysBefore2000InDateFieldsAreRefused) {
    const QString range = QStringLiteral("не раньше 01.01.2000 и не позже 31.12.9999");
    struct TField {
        const char* Name;
        QString Table;
        // Puts the day where the operator would and presses the button; true when the field
        // still had the focus after the refusal.
        std::function<bool(const QDate& day)> Enter;
        QString Refusal; // %1, where it appears: the day
    };
    TfrHolidaysPage holidays(&fQ);
    holidays.show();
    TfrWorkGroupsPage groups(&fQ, true, fConfirms, [] {});
    groups.show();
    const TField fields[] = {
        {"holiday date", QStringLiteral("select HD_DATE from W$HOLIDAYS"),
         [&holidays](const QDate& day) {
             Enter(FindNamed<QDateEdit>(holidays, QStringLiteral("DateEdit")), day);
             Click(holidays, "AddButton");
             return true;
         },
         "Невозможно добавить праздник '%1' т.к. дата праздника должна быть " + range},
        {"work group start", QStringLiteral("select WG_START from WORKGROUPS"),
         [&groups](const QDate& day) {
             bool focused = false;
             TModalAnswer answer([&](QDialog& dialog) {
                 auto* name = FindNamed<QLineEdit>(dialog, QStringLiteral("NameEdit"));
                 name->insert(QStringLiteral("Склад"));
                 auto* start = FindNamed<QDateEdit>(dialog, QStringLiteral("StartDateEdit"));
                 Enter(start, day);
                 Click(dialog, "OkButton");
                 focused = dialog.isVisible() && dialog.focusWidget() == start;
                 dialog.reject();
             });
             Click(groups, "AddButton");
             EXPECT_TRUE(answer.Answered());
             return focused;
         },
         "Дата начала действия расписания должна быть " + range + "."},
    };
    for (const TField& field : fields) {
        for (const QDate& day : {QDate(1999, 12, 31), QDate(1752, 9, 14)}) {
            SCOPED_TRACE(std::string(field.Name) + " " + day.toString(Qt::ISODate).toStdString());
            fBox.Shown.clear();
            EXPECT_TRUE(field.Enter(day));
            QString refusal = field.Refusal;
            if (refusal.contains(QStringLiteral("%1")))
                refusal = refusal.arg(day.toString(QStringLiteral("dd.MM.yyyy")));
            EXPECT_EQ(fBox.Texts(), QStringList{refusal});
            EXPECT_EQ(Committed(field.Table), QStringList());
        }
    }
    EXPECT_EQ(FindNamed<QDateEdit>(holidays, QStringLiteral("DateEdit"))->maximumDate(), QDate(9999, 12, 31));
}
