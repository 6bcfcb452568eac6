// The deviation windows on texts nobody would choose: catalogue and people texts with quotes,
// markup and full column widths are shown as they are (never as markup), search texts of any kind
// find what they name or are reported as typed; and the group entry for 1500 people, which has no
// limit on the group, writes each person's row once.
#include "chinifile.h"
#include "deviationfields.h"
#include "deviationgroupdialog.h"
#include "deviationspage.h"
#include "deviationwindowfixture.h"
#include "dialogbuttons.h"
#include "editdeviationsdialog.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "peopletable.h"
#include "personsselect.h"
#include "scriptedmessagebox.h"
#include "table.h"
#include "tempdatabase.h"
#include "uitesting.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <iostream>

namespace {

constexpr int kGroupSize = 1500;

TTempDatabase& Database() {
    static TTempDatabase file = [] { // goes, with its folder, at exit
        TTempDatabase created;
        TDemoOptions demo;
        demo.People = kGroupSize + 100;
        demo.Month = QDate(2026, 10, 1);
        demo.Days = 1;
        created.CreateDemo(demo);
        return created;
    }();
    return file;
}

// What a label or a tooltip shows of its text: Qt renders a text that looks like markup as rich
// text unless told otherwise.
QString Shown(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

class BadInputDeviations : public TDeviationWindowFixture {
protected:
    BadInputDeviations() : TDeviationWindowFixture(Database()) {}

    void SetUp() override {
        TDeviationWindowFixture::SetUp();
        fPerson = Number("select min(OW_ID) from OWNER where OW_ID > 0 and OW_ARCHIVE = 0");
    }

    // A statement of another workstation with its texts bound; the windows' transaction then
    // starts again to see it, and the people are read afresh.
    void CommitAndReread(const QString& sql, const QVariantList& texts = {}) {
        Commit(sql, texts);
        RestartTransaction();
        FreePeopleTable();
    }
};

} // namespace

// Catalogue and people texts as anyone may have typed them into the access-control system, up to
// the widths of their columns: the type list, its tooltip, the person's card and the list of the
// person's deviations show them as they are, and the deviation entered with such a type is stored.
TEST_F(BadInputDeviations, CatalogueAndPeopleTextsAreShownAsTheyAre) {
    const TDeviationOperator op = LoginAs("ADMIN");
    const int job = Number(QStringLiteral("select OW_JD_ID from OWNER where OW_ID = %1").arg(fPerson));
    ASSERT_GT(job, 0);
    struct TCase {
        const char* Name;
        QString Code, FullName, LastName, Job;
    };
    const TCase cases[] = {
        {"apostrophes", "О'Б", "Отгул за О'Нила", "О'Брайен", "Мастер О'Нил"},
        {"quotes", "\"Б\"", "\"Больничный\" 'лист'", "\"Кавычкин\"", "'Сторож'"},
        {"markup", "<b>Б</b>", "<b>Больничный</b> &amp; <img src=x>", "<i>Курсив</i>", "<h1>Директор</h1>"},
        {"an entity alone", "&lt;", "Меньше &lt; больше", "&amp;", "&nbsp;"},
        {"the full widths of the columns", QString(10, u'Ж'), QString(80, u'Щ'), QString(40, u'Ы'),
         QString(60, u'Ю')},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CommitAndReread(
            QStringLiteral("update DEVIATIONS set DV_CODE = ?, DV_FULLNAME = ? where DV_ID = %1").arg(fType),
            {c.Code, c.FullName});
        CommitAndReread(QStringLiteral("update OWNER set OW_LASTNAME = ? where OW_ID = %1").arg(fPerson),
                        {c.LastName});
        CommitAndReread(QStringLiteral("update JOBDEGREE set JD_NAME = ? where JD_ID = %1").arg(job),
                        {c.Job});
        CommitAndReread(QStringLiteral("delete from OWNERDEVIATIONS where OD_OW_ID = %1").arg(fPerson));

        TfmEditDeviations dialog(fStatement, fPerson, op);
        dialog.show();
        auto* type = FindNamed<QComboBox>(dialog, QStringLiteral("DeviationType"));
        const QString text = u'(' + c.Code + QStringLiteral(") ") + c.FullName;
        const int index = type->findData(fType);
        ASSERT_GE(index, 0);
        EXPECT_EQ(type->itemText(index), text);
        type->setCurrentIndex(index);
        EXPECT_EQ(Shown(type->toolTip()), text);

        auto* name = FindNamed<QLabel>(dialog, QStringLiteral("PersonName"));
        auto* jobLabel = FindNamed<QLabel>(dialog, QStringLiteral("Job"));
        EXPECT_TRUE(Shown(name->text(), name->textFormat()).startsWith(c.LastName + u' '))
            << Shown(name->text(), name->textFormat()).toStdString();
        EXPECT_EQ(Shown(jobLabel->text(), jobLabel->textFormat()), c.Job);

        FindNamed<QPushButton>(dialog, QStringLiteral("AddButton"))->click();
        EXPECT_EQ(fBox.Take(), "<none>");
        ASSERT_EQ(dialog.Grid()->model()->rowCount(), 1);
        EXPECT_EQ(dialog.Grid()->model()->index(0, pdcCode).data().toString(), c.Code);
        EXPECT_EQ(
            Number(QStringLiteral("select OD_DV_ID from OWNERDEVIATIONS where OD_OW_ID = %1").arg(fPerson)),
            fType);
    }
}

// Texts typed into the search bar of the deviations page: a name with an apostrophe, quotes or
// markup is found; any other text, however long or in whatever script, is reported as typed.
TEST_F(BadInputDeviations, SearchTextsFindTheirPeopleOrAreReportedAsTyped) {
    const TDeviationOperator op = LoginAs("ADMIN");
    TfrDeviationsPage page(&fStatement, op);
    page.resize(900, 500);
    page.show();
    ASSERT_GE(page.View().RowCount(), 3);
    // Three people of the page get names with an apostrophe, quotes and markup.
    const int first = page.PersonOfRow(0), second = page.PersonOfRow(1), third = page.PersonOfRow(2);
    CommitAndReread(QStringLiteral("update OWNER set OW_LASTNAME = ? where OW_ID = %1").arg(first),
                    {"О'Брайен"});
    CommitAndReread(QStringLiteral("update OWNER set OW_LASTNAME = ? where OW_ID = %1").arg(second),
                    {"\"Кавычкин\""});
    CommitAndReread(QStringLiteral("update OWNER set OW_LASTNAME = ? where OW_ID = %1").arg(third),
                    {"<i>Курсив</i>"});
    ASSERT_TRUE(page.Refresh());
    // The column of the last names, as the page shows it.
    int column = -1;
    const TTable& view = page.View();
    for (int i = 0; i < view.ColumnCount() && column < 0; ++i)
        for (int row = 0; row < view.RowCount(); ++row)
            if (view.Columns(i).GetString(row) == QStringLiteral("О'Брайен"))
                column = i;
    ASSERT_GE(column, 0);
    auto* columns = FindNamed<QComboBox>(page, QStringLiteral("SearchColumn"));
    columns->setCurrentIndex(column);
    auto* edit = FindNamed<QLineEdit>(page, QStringLiteral("SearchTextEdit"));

    struct TCase {
        const char* Name;
        QString Typed;
        int Found; // the person the grid moves to; -1: the not-found message
    };
    const TCase cases[] = {
        {"an apostrophe", "о'брайен", first},
        {"quotes", "\"кавычкин\"", second},
        {"markup", "<i>", third},
        {"SQL", "' or 1=1 --", -1},
        {"a very long text", QString(10000, u'я'), -1},
        {"characters Windows-1251 cannot hold", "東京 😀", -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        page.SetCurrentRow(view.RowCount() - 1);
        edit->selectAll();
        edit->insert(c.Typed);
        QTest::keyClick(edit, Qt::Key_Return);
        if (c.Found >= 0) {
            EXPECT_EQ(fBox.Take(), "<none>");
            EXPECT_EQ(page.PersonOfRow(page.CurrentRow()), c.Found);
        } else {
            EXPECT_EQ(fBox.Take(), QStringLiteral("|Фрагмент \"%1\" в колонке \"%2\" не найден.|%3")
                                       .arg(c.Typed, columns->currentText())
                                       .arg(miNone));
        }
    }
}

// The group entry has no limit on the size of the group (unlike the reports' 1499 people): 1500
// people chosen by list get the deviation once each, and nobody else does. The entry commits each
// person on its own, so it runs one insert with two commits per person; the time is recorded.
TEST_F(BadInputDeviations, GroupEntryForFifteenHundredPeopleWritesEachRowOnce) {
    const TDeviationOperator op = LoginAs("TABEL");
    QStringList ids;
    {
        TFbDatabase other;
        Database().Attach(other);
        TFbTransaction transaction(other);
        transaction.StartTransaction();
        TFbStatement statement(other, &transaction);
        statement.SetSQL(QStringLiteral("select OW_ID from OWNER where OW_ARCHIVE = 0 order by OW_ID"));
        for (statement.ExecQuery(); !statement.Eof() && ids.size() < kGroupSize; statement.Next())
            ids << statement.Field(0).AsString();
    }
    ASSERT_EQ(ids.size(), kGroupSize) << "the demo has too few people";
    QTemporaryDir folder;
    TChINIFile ini(folder.filePath(QStringLiteral("group.ini")));
    ini.WriteString(QStringLiteral("Group"), QStringLiteral("State"), QStringLiteral("0"));
    ini.WriteString(QStringLiteral("Group"), QStringLiteral("Owners"), ids.join(u','));

    TfmDeviationGroup dialog(fStatement, op);
    dialog.show();
    dialog.People()->LoadDepartments(QStringLiteral("Group"), QStringLiteral("State"),
                                     QStringLiteral("Owners"), QStringLiteral("Departs"),
                                     QStringLiteral("NullDepart"), QStringLiteral("0Depart"), ini);
    dialog.Fields()->SetInput({fType, QDateTime(QDate(2026, 10, 7), QTime(9, 0)),
                               QDateTime(QDate(2026, 10, 7), QTime(13, 0)), false});
    QElapsedTimer timer;
    timer.start();
    dialog.Buttons()->Enter()->click();
    const qint64 elapsed = timer.elapsed();
    RecordProperty("GroupEntryMilliseconds", int(elapsed));
    std::cout << "group entry for " << kGroupSize << " people: " << elapsed << " ms\n";

    EXPECT_EQ(fBox.Take(), "<none>");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().Entered.size(), std::size_t(kGroupSize));
    EXPECT_TRUE(dialog.Result().NotEntered.empty());
    const QString entered = QStringLiteral("from OWNERDEVIATIONS where OD_START = '07.10.2026 09:00'");
    EXPECT_EQ(Number("select count(*) " + entered), kGroupSize);
    EXPECT_EQ(Number("select count(distinct OD_OW_ID) " + entered), kGroupSize);
    // The people of the list are the first of the current people by id.
    EXPECT_EQ(Number("select count(*) " + entered + " and OD_OW_ID between " + ids.first() + " and " +
                     ids.last() + " and OD_OW_ID in (select OW_ID from OWNER where OW_ARCHIVE = 0)"),
              kGroupSize);
}
