// The working-time report as an operator runs it in the program: the node of the report tree, the
// setup dialog, the calculation behind the progress window, the report page, its sorting and its
// HTML export — which must hold the same bytes as zentrop-cli's export of the same choices.
#include "chinifile.h"
#include "clock.h"
#include "confirms.h"
#include "exportflow.h"
#include "exportsetupdialog.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "filedialogs.h"
#include "globaloptions.h"
#include "mainform.h"
#include "messagebox.h"
#include "reportentry.h"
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

    // Two people of the demo who have passes in the month.
    QList<int> TwoPeople() {
        TFbTransaction transaction(fDatabase);
        TFbStatement statement(fDatabase, &transaction);
        transaction.StartTransaction();
        statement.SetSQL(QStringLiteral("select first 2 EV_OW_ID from EVENTS where EV_OW_ID is not null "
                                        "group by EV_OW_ID order by EV_OW_ID"));
        QList<int> ids;
        for (statement.ExecQuery(); !statement.Eof(); statement.Next())
            ids << statement.Field(0).AsInteger();
        statement.Close();
        transaction.Rollback();
        return ids;
    }

    // The setup's default scheme chooses the two people; the period is October as last time.
    void WriteScheme() {
        QDir(fHome.path()).mkpath(QStringLiteral("INI"));
        TChINIFile ini(fHome.filePath(QStringLiteral("INI/StdReport.ini")));
        ini.WriteBool(QStringLiteral("COMMON"), QStringLiteral("IsInterval"), true);
        ini.WriteString(QStringLiteral("COMMON"), QStringLiteral("FromDate"), kFirst.toString(u"dd.MM.yyyy"));
        ini.WriteString(QStringLiteral("COMMON"), QStringLiteral("ToDate"), kLast.toString(u"dd.MM.yyyy"));
        ini.WriteInteger(QStringLiteral("COMMON"), QStringLiteral("DEFAULT_SCHEME"), 1);
        ini.WriteString(QStringLiteral("SCHEMES"), QStringLiteral("1"), QStringLiteral("Двое"));
        ini.WriteBool(QStringLiteral("Scheme_1"), QStringLiteral("State"), false);
        ini.WriteString(QStringLiteral("Scheme_1"), QStringLiteral("Owners"),
                        QStringLiteral("%1,%2").arg(fPeople[0]).arg(fPeople[1]));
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

    // Opens "Рабочее время" and presses OK in its setup dialog.
    TfmReportWindow* OpenWorkTime(TfmMainForm& form) {
        QTreeWidgetItem* node =
            FindNode(form.ReportsTree()->invisibleRootItem(), QStringLiteral("Рабочее время"));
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
    WriteScheme();
    auto form = NewForm();
    TfmReportWindow* window = OpenWorkTime(*form);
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
    const QString cliFile = cli.filePath(QStringLiteral("Октябрь.htm"));
    QProcess process;
    process.start(QStringLiteral(ZENTROP_CLI),
                  {"report", "work-time", "--database", fFile.Path(), "--from",
                   kFirst.toString(u"dd.MM.yyyy"), "--to", kLast.toString(u"dd.MM.yyyy"), "--people",
                   QStringLiteral("%1,%2").arg(fPeople[0]).arg(fPeople[1]), "--now", "01.11.2026 00:00",
                   "--out", cliFile});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray exported = ReadBytes(programFile);
    EXPECT_FALSE(exported.isEmpty());
    EXPECT_EQ(exported, ReadBytes(cliFile));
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
