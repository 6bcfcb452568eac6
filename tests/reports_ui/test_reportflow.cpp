// The working-time report as an operator runs it in the program: the node of the report tree, the
// setup dialog, the calculation behind the progress window, the report page, its sorting and its
// HTML export — which must hold the same bytes as zentrop-cli's export of the same choices.
#include "chinifile.h"
#include "clock.h"
#include "colouredtablegrid.h"
#include "confirms.h"
#include "devreport.h"
#include "exportflow.h"
#include "exportsetupdialog.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "filedialogs.h"
#include "globaloptions.h"
#include "mainform.h"
#include "messagebox.h"
#include "prevform.h"
#include "reportentry.h"
#include "reportkinds.h"
#include "reportsetupdialog.h"
#include "reportwindow.h"
#include "scriptedmessagebox.h"
#include "tablegrid.h"
#include "tablemodel.h"
#include "tempdatabase.h"
#include "uitesting.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QDate kFirst(2026, 10, 1);
const QDate kLast(2026, 10, 31);
const QDateTime kNow(QDate(2026, 11, 1), QTime(0, 0));

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QTreeWidgetItem* FindNode(QTreeWidgetItem* parent, const QString& caption) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (child->text(0) == caption)
            return child;
        if (QTreeWidgetItem* found = FindNode(child, caption))
            return found;
    }
    return nullptr;
}

QString IdList(const QList<int>& ids) {
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(u',');
}

// zentrop-cli's export of a report kind over October for the people.
QByteArray CliExport(const QString& database, const QString& kind, const QString& people,
                     const QString& file) {
    QProcess process;
    process.start(QStringLiteral(ZENTROP_CLI),
                  {"report", kind, "--database", database, "--from", kFirst.toString(u"dd.MM.yyyy"), "--to",
                   kLast.toString(u"dd.MM.yyyy"), "--people", people, "--now", "01.11.2026 00:00", "--out",
                   file});
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return ReadBytes(file);
}

class ReportFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDemoOptions demo;
        demo.People = 30;
        demo.Month = kFirst;
        demo.Now = kNow;
        fFile.CreateDemo(demo);
        fFile.Attach(fDatabase);
        TClock::SetNow(kNow);
        qputenv("ZENTROP_HOME", fHome.path().toLocal8Bit());
        Confirms().Clear();
        RegisterProgramConfirms(Confirms());
        GlobalOptions() = TGlobalOptions();
        fPeople = TwoPeople();
    }
    void TearDown() override {
        TClock::ResetNow();
        qunsetenv("ZENTROP_HOME");
        SetSaveFileAnswerer({});
    }

    // The first IDs a query over the demo gives.
    QList<int> Ids(const QString& sql) {
        TFbTransaction transaction(fDatabase);
        TFbStatement statement(fDatabase, &transaction);
        transaction.StartTransaction();
        statement.SetSQL(sql);
        QList<int> ids;
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            ids << statement.Field(0).AsInteger();
        statement.Close();
        transaction.Rollback();
        return ids;
    }
    // Two people of the demo who have passes in the month.
    QList<int> TwoPeople() {
        return Ids(
            QStringLiteral("select first 2 EV_OW_ID from EVENTS where EV_OW_ID is not null group by EV_OW_ID "
                           "order by EV_OW_ID"));
    }
    // People with passes and deviations in October: the deviation reports get detail lines.
    QList<int> PeopleWithDeviations() {
        return Ids(
            QStringLiteral("select first 3 OD_OW_ID from OWNERDEVIATIONS where OD_START < '01.11.2026' and "
                           "OD_FINISH >= '01.10.2026' group by OD_OW_ID order by OD_OW_ID"));
    }

    // The kind's default scheme chooses the people; the period is October as last time.
    void WriteScheme(const QString& schemeFile, const QList<int>& people) {
        QDir(fHome.path()).mkpath(QStringLiteral("INI"));
        TChINIFile ini(fHome.filePath(QStringLiteral("INI/") + schemeFile));
        ini.WriteBool(QStringLiteral("COMMON"), QStringLiteral("IsInterval"), true);
        ini.WriteString(QStringLiteral("COMMON"), QStringLiteral("FromDate"), kFirst.toString(u"dd.MM.yyyy"));
        ini.WriteString(QStringLiteral("COMMON"), QStringLiteral("ToDate"), kLast.toString(u"dd.MM.yyyy"));
        ini.WriteInteger(QStringLiteral("COMMON"), QStringLiteral("DEFAULT_SCHEME"), 1);
        ini.WriteString(QStringLiteral("SCHEMES"), QStringLiteral("1"), QStringLiteral("Двое"));
        ini.WriteBool(QStringLiteral("Scheme_1"), QStringLiteral("State"), false);
        ini.WriteString(QStringLiteral("Scheme_1"), QStringLiteral("Owners"), IdList(people));
    }

    std::unique_ptr<TfmMainForm> NewForm() {
        fSettings = std::make_unique<TChINIFile>(fHome.filePath(QStringLiteral("Zentrop.ini")));
        fServices.Settings = fSettings.get();
        RegisterReportPages(fPages, fServices);
        TfmMainForm::TEnvironment environment;
        environment.Database = &fDatabase;
        // The options are read and the schema probed as the program does it when it opens.
        environment.Settings = fSettings.get();
        environment.Pages = &fPages;
        environment.ReportBegin = [](TFbStatement& statement) {
            TFbTransaction* transaction = statement.Transaction();
            if (transaction->InTransaction())
                transaction->Rollback();
            transaction->StartTransaction();
        };
        environment.ReportEnd = [](TFbStatement& statement) {
            statement.Close();
            if (statement.Transaction()->InTransaction())
                statement.Transaction()->Rollback();
        };
        return std::make_unique<TfmMainForm>(environment);
    }

    // Opens a report node and presses OK in its setup dialog.
    TfmReportWindow* OpenReport(TfmMainForm& form, const QString& caption) {
        QTreeWidgetItem* node = FindNode(form.ReportsTree()->invisibleRootItem(), caption);
        EXPECT_NE(node, nullptr);
        TModalAnswer pressOk([](QDialog& dialog) {
            if (auto* setup = DialogAs<TfmReportSetup>(dialog))
                FindNamed<QPushButton>(*setup, QStringLiteral("Ok"))->click();
        });
        form.OpenReportNode(node);
        EXPECT_TRUE(pressOk.Answered());
        return dynamic_cast<TfmReportWindow*>(form.ActiveReportPage());
    }

    TTempDatabase fFile;
    TFbDatabase fDatabase;
    QTemporaryDir fHome;
    QList<int> fPeople;
    std::unique_ptr<TChINIFile> fSettings;
    TReportServices fServices;
    TPageRegistry fPages;
    TScriptedMessageBox fBox{mrNo}; // answers every message box "no"
    TMessageBoxHostScope fBoxScope{fBox};
};

} // namespace

TEST_F(ReportFlowTest, TheReportPageExportsWhatTheCommandLineExports) {
    ASSERT_EQ(fPeople.size(), 2);
    WriteScheme(QStringLiteral("StdReport.ini"), fPeople);
    auto form = NewForm();
    TfmReportWindow* window = OpenReport(*form, QStringLiteral("Рабочее время"));
    ASSERT_NE(window, nullptr) << fBox.Texts().join(u'\n').toStdString();
    THeaderedTableGrid& grid = *window->Grid();
    ASSERT_EQ(grid.Model().rowCount(), 2);
    EXPECT_EQ(window->Status()->text(), QStringLiteral("Выбрано человек: 2"));
    EXPECT_EQ(UnnamedControls(*window), QStringList());
    // October's 31 days between the person columns and the two totals.
    EXPECT_EQ(grid.Model().headerData(4, Qt::Horizontal).toString(), QStringLiteral("01.10.2026"));
    EXPECT_EQ(grid.Model().headerData(34, Qt::Horizontal).toString(), QStringLiteral("31.10.2026"));

    // A header click sorts by the name, descending on the second; "Сортировать" restores the
    // report's own order, in which the export writes.
    const QString firstName = grid.Model().data(grid.Model().index(0, 0)).toString();
    grid.horizontalHeader()->sectionClicked(0);
    grid.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(grid.SortColumnIndex(), 0);
    EXPECT_FALSE(grid.SortAscending());
    FindNamed<QPushButton>(*window, QStringLiteral("Sort"))->click();
    EXPECT_EQ(grid.Model().data(grid.Model().index(0, 0)).toString(), firstName);

    QTemporaryDir program, cli;
    const QString programFile = program.filePath(QStringLiteral("Октябрь.htm"));
    SetSaveFileAnswerer([&](QFileDialog&, const TSaveFileQuestion&) {
        return TSaveFileAnswer{programFile, 0};
    });
    TModalAnswer exportAll([](QDialog& dialog) {
        if (auto* setup = DialogAs<TfmExportSetup>(dialog))
            setup->accept();
    });
    FindNamed<QPushButton>(*window, QStringLiteral("Export"))->click();
    EXPECT_TRUE(exportAll.Answered());
    EXPECT_TRUE(fBox.Texts().last().startsWith(QStringLiteral("Отчет экспортирован успешно.")));

    // "Закрыть" closes the page once its click is over.
    FindNamed<QPushButton>(*window, QStringLiteral("Close"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form->ActiveReportPage() == nullptr; }));
    EXPECT_EQ(form->ActiveReportNode(), nullptr);

    // The embedded engine lets one process at a time open the file: the program lets go first.
    form.reset();
    fDatabase.Disconnect();
    const QByteArray exported = ReadBytes(programFile);
    EXPECT_FALSE(exported.isEmpty());
    EXPECT_EQ(exported, CliExport(fFile.Path(), QStringLiteral("work-time"), IdList(fPeople),
                                  cli.filePath(QStringLiteral("Октябрь.htm"))));
}

TEST_F(ReportFlowTest, ARefusedSetupKeepsTheDialogAndOpensNoPage) {
    auto form = NewForm();
    QTreeWidgetItem* node =
        FindNode(form->ReportsTree()->invisibleRootItem(), QStringLiteral("Рабочее время"));
    ASSERT_NE(node, nullptr);
    // Nothing is chosen in the standard settings: OK is refused, the dialog stays until cancelled.
    bool stillOpen = false;
    TModalAnswer pressOkThenCancel([&stillOpen](QDialog& dialog) {
        FindNamed<QPushButton>(dialog, QStringLiteral("Ok"))->click();
        stillOpen = dialog.isVisible();
        FindNamed<QPushButton>(dialog, QStringLiteral("Cancel"))->click();
    });
    form->OpenReportNode(node);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(form->ActiveReportPage(), nullptr);
    ASSERT_FALSE(fBox.Texts().isEmpty());
    EXPECT_EQ(fBox.Texts().last(), QStringLiteral("Необходимо отметить хотя бы одно подразделение."));
}

// Every other kind, opened from its node with its own setup, shows and exports the rows the command
// line writes for the same choices.
TEST_F(ReportFlowTest, EveryKindExportsWhatTheCommandLineExports) {
    const QList<int> people = PeopleWithDeviations();
    ASSERT_FALSE(people.isEmpty());
    QTemporaryDir program, cli;
    int file = 0;
    for (const TReportKind& kind : ReportKinds()) {
        if (kind.ID == rkWorkTime)
            continue; // the test above
        SCOPED_TRACE(kind.Name.toStdString());
        WriteScheme(kind.SchemeFile, people);
        if (!fDatabase.Connected())
            fFile.Attach(fDatabase);
        auto form = NewForm();
        TfmReportWindow* window = OpenReport(*form, QString::fromUtf8(kind.Caption));
        ASSERT_NE(window, nullptr) << fBox.Texts().join(u'\n').toStdString();
        EXPECT_EQ(UnnamedControls(*window), QStringList());
        EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("Form")) != nullptr,
                  window->Report().PrintsForm());
        if (window->Report().PrintsForm()) {
            // "Табель..." previews the printed form: one page holds the three people.
            FindNamed<QPushButton>(*window, QStringLiteral("Form"))->click();
            auto* preview = form->findChild<TPrevForm*>();
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->PageCount(), 1);
            EXPECT_EQ(preview->Printer().pageLayout().orientation(), QPageLayout::Landscape);
            preview->close();
        }

        const QString name = QStringLiteral("Отчет%1.htm").arg(file++);
        SetSaveFileAnswerer([&](QFileDialog&, const TSaveFileQuestion&) {
            return TSaveFileAnswer{program.filePath(name), 0};
        });
        TModalAnswer exportAll([](QDialog& dialog) { dialog.accept(); });
        FindNamed<QPushButton>(*window, QStringLiteral("Export"))->click();
        form.reset();
        fDatabase.Disconnect();
        const QByteArray exported = ReadBytes(program.filePath(name));
        EXPECT_FALSE(exported.isEmpty());
        EXPECT_EQ(exported, CliExport(fFile.Path(), kind.Name, IdList(people), cli.filePath(name)));
    }
}

// The deviation report's grid: each person's lines in one colour, alternating between people;
// header clicks on the four person columns sort the people (a second click descending) with the
// detail lines kept under their main line; other headers do not sort.
TEST_F(ReportFlowTest, DeviationLinesStayWithTheirPersonAndAlternateColours) {
    const QList<int> people = PeopleWithDeviations();
    ASSERT_GE(people.size(), 2);
    WriteScheme(ReportKindOf(rkWorkTimeDev).SchemeFile, people);
    auto form = NewForm();
    TfmReportWindow* window = OpenReport(*form, QString::fromUtf8(ReportKindOf(rkWorkTimeDev).Caption));
    ASSERT_NE(window, nullptr);
    auto& report = dynamic_cast<TDevReport&>(window->Report());
    THeaderedTableGrid& grid = *window->Grid();
    ASSERT_GT(grid.Model().rowCount(), people.size()) << "detail lines expected";

    // The people in the order the grid shows them; every person's lines together, main line first,
    // one colour per person, alternating.
    const auto shownPeople = [&] {
        QStringList names;
        QColor previous;
        for (int line = 0; line < grid.Model().rowCount(); ++line) {
            const int row = grid.GetRealIndex(line);
            const QColor colour =
                grid.Model().data(grid.Model().index(line, 0), Qt::BackgroundRole).value<QColor>();
            if (report.LineOfRow(row) == 0) {
                names << report.RowPerson(row)->FIO;
                EXPECT_NE(colour, previous) << "line " << line;
            } else {
                EXPECT_EQ(report.RowPerson(row)->FIO, names.last()) << "line " << line;
                EXPECT_EQ(colour, previous) << "line " << line;
            }
            previous = colour;
        }
        return names;
    };
    const auto sorted = [](QStringList names, bool ascending) {
        std::sort(names.begin(), names.end(), [ascending](const QString& a, const QString& b) {
            return ascending ? QString::localeAwareCompare(a, b) < 0 : QString::localeAwareCompare(a, b) > 0;
        });
        return names;
    };
    const QStringList first = shownPeople();
    const int fio = 0; // "ФИО" is the first grid column
    const int day = 4; // the first day
    struct TClick {
        const char* Name;
        int Column;
        int Expect; // 1 ascending by name, -1 descending, 0 as before
    };
    const TClick clicks[] = {
        {"ФИО", fio, 1}, {"ФИО again", fio, -1}, {"a day", day, 0}, {"ФИО third", fio, 1}};
    QStringList before = first;
    for (const TClick& click : clicks) {
        SCOPED_TRACE(click.Name);
        grid.horizontalHeader()->sectionClicked(click.Column);
        const QStringList now = shownPeople();
        EXPECT_EQ(now, click.Expect == 0 ? before : sorted(now, click.Expect > 0));
        before = now;
    }
}
