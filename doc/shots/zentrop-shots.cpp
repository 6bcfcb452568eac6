// zentrop-shots: pictures of the program's windows for the user guide.
//
//   zentrop-shots OUTPUT-FOLDER
//
// Builds the demo organisation in a temporary folder (a fixed seed and a fixed "now", so the
// pictures come out the same on every run), opens every window of the program over it through the
// same factories and dialogs the program uses, fills it with what an operator would see there and
// saves it as OUTPUT-FOLDER/<name>.png. Modal dialogs are opened by the program's own code and
// answered from inside their exec(). Nobody logs in: the windows run under the demo administrator's
// rights, set into the global options as a login would set them. Run it on a real display (Xvfb);
// scripts/screenshots does that.
#include "apptheme.h"
#include "checktreeview.h"
#include "chinifile.h"
#include "clock.h"
#include "confirms.h"
#include "confirmsdialog.h"
#include "datepicker.h"
#include "demodata.h"
#include "deviationfields.h"
#include "deviationgroupdialog.h"
#include "deviationoperator.h"
#include "deviationspage.h"
#include "editdeviationsdialog.h"
#include "enterprisepage.h"
#include "exportsetupdialog.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "filedialogs.h"
#include "globaloptions.h"
#include "holidayspage.h"
#include "intervaleditor.h"
#include "lockbydatedialog.h"
#include "mainform.h"
#include "messagebox.h"
#include "metadatacache.h"
#include "monthmap.h"
#include "pagesetup.h"
#include "pagesetupdialog.h"
#include "passesform.h"
#include "patternspage.h"
#include "peoplegroups.h"
#include "peoplepage.h"
#include "personsselect.h"
#include "prevform.h"
#include "programfolder.h"
#include "programpages.h"
#include "programsetupdialog.h"
#include "reactionspage.h"
#include "reportentry.h"
#include "reportkinds.h"
#include "reportsetupdialog.h"
#include "reportwindow.h"
#include "schedulepage.h"
#include "schemacreator.h"
#include "startupwindow.h"
#include "themedialog.h"
#include "themes.h"
#include "translation.h"
#include "treenode.h"
#include "windowplacement.h"
#include "workgroupspage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <exception>
#include <functional>
#include <memory>

namespace {

// The demo organisation: October 2026 of passes, "now" early on a Monday after it.
const QDate kMonth(2026, 10, 1);
const QDateTime kNow(QDate(2026, 11, 2), QTime(10, 30));
constexpr unsigned kSeed = 2026;
constexpr int kPeople = 60;
const char* const kUser = "SYSDBA";
const char* const kPassword = "masterkey";
// Whose rights the windows run under.
const char* const kOperatorLogin = "ADMIN";

// What an office screen shows.
const QSize kMainWindowSize(1100, 720);
const QSize kPageSize(780, 480);      // a page of a few lines
const QSize kTablePageSize(900, 560); // a page of a people table
const QSize kReportSize(1100, 680);
// Pictures above this are saved with a palette of 256 colours instead.
constexpr qint64 kMaxPlainBytes = 150 * 1024;

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

// Lets shown windows lay themselves out and paint; some fill themselves only once shown.
void Settle(int milliseconds = 150) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every message of the program is printed and answered "Да" or "ОК": the shots go on, and a
// message that should not have come shows up in the log.
class TShotMessageBox : public TMessageBoxHost {
public:
    int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool*) override {
        Out() << "  message: " << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
              << Qt::endl;
        const auto buttons = MsgBoxButtons(flags);
        for (const TMsgBoxResult answer : {mrYes, mrOK})
            if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end())
                return answer;
        return buttons.empty() ? mrOK : buttons.front();
    }
};

// Saves pictures of widgets into the output folder and remembers what it wrote.
class TShots {
public:
    explicit TShots(const QString& folder) : fFolder(folder) { QDir().mkpath(folder); }

    void Take(QWidget& widget, const QString& name) {
        Settle();
        const QString path = fFolder.filePath(name + QStringLiteral(".png"));
        const QImage image = widget.grab().toImage();
        image.save(path);
        if (QFileInfo(path).size() > kMaxPlainBytes)
            image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither).save(path);
        Out() << name << ".png " << image.width() << 'x' << image.height() << ' ' << QFileInfo(path).size()
              << " bytes" << Qt::endl;
        ++fCount;
    }

    // Shows a window of its own at its size hint grown to at least size, then takes it.
    void TakeShown(QWidget& widget, const QString& name, QSize size = {}) {
        widget.resize(widget.sizeHint().expandedTo(size));
        widget.show();
        Take(widget, name);
    }

    int Count() const { return fCount; }

private:
    QDir fFolder;
    int fCount = 0;
};

// Answers the next modal dialog of a class from inside its own exec(), once it has been on the
// screen for a moment; dialogs of other classes (a progress window) are left alone.
class TModalAnswer {
public:
    TModalAnswer(const char* className, std::function<void(QDialog&)> answer)
        : fClassName(className), fAnswer(std::move(answer)) {
        QObject::connect(&fPoll, &QTimer::timeout, [this] { Poll(); });
        fPoll.start(50);
    }
    ~TModalAnswer() {
        if (!fAnswered)
            Out() << "  no " << fClassName << " appeared" << Qt::endl;
    }

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->inherits(fClassName) || !dialog->isVisible()) {
            fShownPolls = 0;
            return;
        }
        if (++fShownPolls < 4)
            return;
        fPoll.stop();
        fAnswered = true;
        dialog->resize(dialog->size().expandedTo(dialog->sizeHint()));
        fAnswer(*dialog);
    }

    const char* fClassName;
    std::function<void(QDialog&)> fAnswer;
    QTimer fPoll;
    int fShownPolls = 0;
    bool fAnswered = false;
};

// Takes the next modal dialog of a class that action opens and closes it with "Отмена".
void TakeModal(TShots& shots, const char* className, const QString& name, const std::function<void()>& action,
               const std::function<void(QDialog&)>& prepare = {}) {
    TModalAnswer answer(className, [&](QDialog& dialog) {
        if (prepare)
            prepare(dialog);
        shots.Take(dialog, name);
        dialog.reject();
    });
    action();
}

template <class T> T* PageAs(TMainPage* page) {
    return page ? dynamic_cast<T*>(page->Widget()) : nullptr;
}

// The demo database in a temporary folder, attached with the embedded engine.
class TDemoDatabase {
public:
    explicit TDemoDatabase(const QString& folder) {
        const QString path = folder + QStringLiteral("/zentrop-demo.fdb");
        const TSchemaFeatures features;
        CreateAccessDatabase(path, kUser, kPassword, features);
        Database.Connect(path, kUser, kPassword);
        TDemoOptions demo;
        demo.People = kPeople;
        demo.Month = kMonth;
        demo.Now = kNow;
        demo.Seed = kSeed;
        SeedDemoData(Database, features, demo);
    }

    TFbDatabase Database;
};

// The report bracket of the program's session on a plain attachment: a fresh read transaction
// for each piece of report work.
void ReportBegin(TFbStatement& statement) {
    TFbTransaction* transaction = statement.Transaction();
    if (transaction->InTransaction())
        transaction->Rollback();
    transaction->StartTransaction();
}

void ReportEnd(TFbStatement& statement) {
    statement.Close();
    if (statement.Transaction()->InTransaction())
        statement.Transaction()->Rollback();
}

// The global options as a login of the demo administrator sets them: the person, the place and the
// rights.
void ActAsOperator(TFbStatement& statement) {
    const TDeviationOperator op = LoadDeviationOperator(statement, QString::fromLatin1(kOperatorLogin),
                                                        GlobalOptions().HasSubdivisions);
    statement.Close();
    TGlobalOptions& options = GlobalOptions();
    options.OperatorOwnerID = op.OwnerID;
    options.OperatorWorksiteID = op.WorksiteID;
    // The administrator's subdivision holds two people; the work site of the head office shows what
    // the deviations page looks like with a department's people in it.
    options.OperatorSubdivisionID = -1;
    options.OperatorRights = op.Rights;
}

// Everything the shots share: the main window with its statements, the settings, the page
// registry.
class TShotSession {
public:
    TShotSession(TFbDatabase& database, TChINIFile& settings, TShots& shots)
        : fSettings(settings), fShots(shots) {
        PageSetup().LoadFromIni(settings, fPrinter);
        fServices.Settings = &settings;
        fServices.PageSetup = &PageSetup();
        fServices.Printer = &fPrinter;
        fPages = std::make_unique<TProgramPages>(fServices, [this] {
            if (fForm)
                fForm->UpdateWorkGroupsTree();
        });
        TfmMainForm::TEnvironment environment;
        environment.Database = &database;
        environment.Settings = &settings;
        environment.ReportBegin = ReportBegin;
        environment.ReportEnd = ReportEnd;
        environment.EditConfirms = [] {};
        environment.ChooseTheme = [](const std::function<void()>&) {};
        environment.PageSetup = [](QWidget*) {};
        environment.PrinterSetup = [](QWidget*) {};
        environment.LockDeviationsByDate = [](QWidget*, TFbStatement&) {};
        environment.Pages = &fPages->Registry;
        fForm = std::make_unique<TfmMainForm>(environment);
        ActAsOperator(fForm->IBSQL());
    }

    ~TShotSession() {
        fForm.reset();
        FreeMetadata();
    }

    void TakeAll() {
        Login();
        MainWindow();
        ProgramSetup();
        ConfirmsAndTheme();
        EnterprisePages();
        WorkGroups();
        Schedule();
        Reports();
        Deviations();
        PageSetupDialog();
    }

private:
    TPageContext Context(int id = 0, bool report = false) {
        TPageContext context;
        context.ID = id;
        context.Statement = report ? &fForm->ReportsSQL() : &fForm->IBSQL();
        context.MainWindow = fForm.get();
        context.RequestClose = [] {};
        if (report) {
            context.ReportBegin = ReportBegin;
            context.ReportEnd = ReportEnd;
        }
        return context;
    }

    // A page on its own, about as large as it shows in the main window's page area.
    std::unique_ptr<TMainPage> ShowPage(const TPageFactory& open, const TPageContext& context,
                                        QSize size = kPageSize) {
        std::unique_ptr<TMainPage> page = open(context);
        if (page) {
            page->Widget()->resize(page->Widget()->sizeHint().expandedTo(size));
            page->Widget()->show();
            Settle();
        }
        return page;
    }

    void Login() {
        TfmStartup window;
        window.ShowLoginControls(true);
        window.SetAttemptsLeft(3);
        window.LoginEdit()->setText(QString::fromLatin1(kOperatorLogin));
        window.PasswordEdit()->setText(QStringLiteral("admin"));
        fShots.TakeShown(window, QStringLiteral("login"));
    }

    // The main window on a work group's schedule: October, a working week selected.
    void MainWindow() {
        fForm->resize(kMainWindowSize);
        fForm->show();
        const QList<QTreeWidgetItem*> found =
            fForm->MainTree()->findItems(ShownGroup(), Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty()) {
            fForm->MainTree()->setCurrentItem(found.front());
            fForm->OpenNode(found.front());
        }
        if (auto* page = PageAs<TfrSchedulePage>(fForm->ActivePage()))
            ShowScheduleMonth(*page);
        fShots.Take(*fForm, QStringLiteral("main-window"));
        fForm->CloseActiveNode();
        fForm->hide();
    }

    // The work group whose schedule the pictures show: office hours, Monday to Friday.
    static QString ShownGroup() { return QStringLiteral("Офис"); }

    static void ShowScheduleMonth(TfrSchedulePage& page) {
        page.ShowMonth(kMonth.year(), kMonth.month());
        page.Map().SetSelStart(11); // Monday the 12th to Friday the 16th
        page.Map().SetSelLength(5);
        // What a drag over those days tells the page.
        emit page.Map().SelChanged();
    }

    void ProgramSetup() {
        TfmProgramSetup dialog(GlobalOptions(), PersonnelNumberCandidates(GetOwnerRelation(&fForm->IBSQL())));
        fShots.TakeShown(dialog, QStringLiteral("program-setup"));
    }

    void ConfirmsAndTheme() {
        TfmConfirms confirms(Confirms());
        fShots.TakeShown(confirms, QStringLiteral("confirms"));
        TfmSelectTheme theme(ThemeNames(), AppliedTheme());
        fShots.TakeShown(theme, QStringLiteral("theme"));
    }

    // "Предприятие" opened on each of its tabs, and the editors of the reactions and patterns.
    void EnterprisePages() {
        const QStringList names{QStringLiteral("people-page"), QStringLiteral("holidays-page"),
                                QStringLiteral("reactions-page"), QStringLiteral("patterns-page")};
        for (int tab = 0; tab < names.size(); ++tab) {
            std::unique_ptr<TMainPage> page = ShowPage(
                [this, tab](const TPageContext& context) {
                    return OpenEnterprisePage(context, fPages->EnterpriseTabs, tab);
                },
                Context(), tab == 0 ? kTablePageSize : kPageSize);
            if (!page)
                continue;
            auto* enterprise = PageAs<TfrEnterprisePage>(page.get());
            auto* reactions = enterprise ? PageAs<TfrReactionsPage>(enterprise->Tab(tab)) : nullptr;
            if (reactions && reactions->List().count() > 0)
                reactions->List().setCurrentRow(0);
            fShots.Take(*page->Widget(), names[tab]);
            if (reactions)
                TakeModal(
                    fShots, "TfmReactionDialog", QStringLiteral("reaction-dialog"),
                    [reactions] { reactions->EditReaction(); }, ShowTab<2>);
            if (auto* patterns = enterprise ? PageAs<TfrPatternsPage>(enterprise->Tab(tab)) : nullptr)
                TakeModal(
                    fShots, "TfmPatternDialog", QStringLiteral("pattern-dialog"),
                    [patterns] { patterns->EditPattern(); }, ShowTab<1>);
        }
    }

    // The dialogs with tabs are shown on the tab where the real work is: a pattern's intervals, a
    // reaction to the holiday itself.
    template <int Tab> static void ShowTab(QDialog& dialog) {
        if (auto* tabs = dialog.findChild<QTabWidget*>(); tabs && tabs->count() > Tab)
            tabs->setCurrentIndex(Tab);
    }

    void WorkGroups() {
        std::unique_ptr<TMainPage> page =
            ShowPage(*fPages->Registry.Find(QStringLiteral("workgroups")), Context());
        auto* groups = PageAs<TfrWorkGroupsPage>(page.get());
        if (!groups)
            return;
        fShots.Take(*groups, QStringLiteral("workgroups-page"));
        TakeModal(fShots, "TfmWorkGroupDialog", QStringLiteral("workgroup-dialog"),
                  [groups] { groups->EditGroup(); });
        for (const TWorkGroupRow& row : groups->Groups().Rows())
            if (!fGroupId || row.Name == ShownGroup())
                fGroupId = row.Id;
    }

    // A work group's schedule page on October, a week selected; the creation of the second half of
    // November, which has no schedule yet; the selected week in the interval editor.
    void Schedule() {
        std::unique_ptr<TMainPage> page =
            ShowPage(*fPages->Registry.Find(QStringLiteral("workgroup")), Context(fGroupId), QSize(640, 420));
        auto* schedule = PageAs<TfrSchedulePage>(page.get());
        if (!schedule)
            return;
        ShowScheduleMonth(*schedule);
        fShots.Take(*schedule, QStringLiteral("schedule-page"));
        TakeModal(fShots, "TfmIntervalEditor", QStringLiteral("interval-editor"),
                  [schedule] { schedule->EditSchedule(); });

        schedule->ShowMonth(kNow.date().year(), kNow.date().month());
        schedule->Map().SetSelStart(15);
        schedule->Map().SetSelLength(15);
        emit schedule->Map().SelChanged();
        TakeModal(fShots, "TfmScheduleCreateDialog", QStringLiteral("schedule-create"),
                  [schedule] { schedule->CreateSchedule(); });
    }

    // The working-time report for October from its setup dialog, with its export setup and a
    // person's passes of a day; the timesheet of October in its print preview.
    void Reports() {
        TReportRequest request;
        std::unique_ptr<TMainPage> workTime =
            OpenReport(ReportKindOf(rkWorkTime), QStringLiteral("report-setup"), request);
        if (auto* window = PageAs<TfmReportWindow>(workTime.get())) {
            fShots.TakeShown(*window, QStringLiteral("report-window"), kReportSize);
            ExportSetup(*window);
            Passes(*window, request);
        }
        workTime.reset();

        std::unique_ptr<TMainPage> timesheet = OpenReport(ReportKindOf(rkTimesheet), {}, request);
        if (auto* window = PageAs<TfmReportWindow>(timesheet.get())) {
            window->resize(kReportSize);
            window->show();
            window->PreviewForm();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* preview = qobject_cast<TPrevForm*>(top); preview && preview->isVisible()) {
                    preview->resize(kReportSize);
                    fShots.Take(*preview, QStringLiteral("timesheet-window"));
                    preview->close();
                }
        }
    }

    // Runs a report node as the program does: the setup (October, every department ticked; taken
    // as shotName unless empty), the calculation, the report's page.
    std::unique_ptr<TMainPage> OpenReport(const TReportKind& kind, const QString& shotName,
                                          TReportRequest& request) {
        TFbStatement& statement = fForm->ReportsSQL();
        ReportBegin(statement);
        TModalAnswer answer("TfmReportSetup", [&](QDialog& dialog) {
            auto& setup = static_cast<TfmReportSetup&>(dialog);
            setup.Period()->SetDates(kMonth.year(), kMonth.month());
            TickDepartments(*setup.People()->Tree());
            if (!shotName.isEmpty())
                fShots.Take(setup, shotName);
            if (auto* ok = setup.findChild<QPushButton*>(QStringLiteral("Ok")))
                ok->click();
            if (setup.isVisible()) { // refused: the message is in the log
                setup.reject();
                return;
            }
            request = setup.Request();
        });
        std::unique_ptr<TMainPage> page = OpenReportPage(kind, Context(0, true), fServices);
        ReportEnd(statement);
        return page;
    }

    // Ticks the departments from first on with everything under them, as their menu does.
    static void TickDepartments(TCheckTreeView& tree, int first = 0, int count = -1) {
        const int last =
            count < 0 ? tree.topLevelItemCount() : std::min(first + count, tree.topLevelItemCount());
        for (int i = first; i < last; ++i) {
            tree.PopupNodeMenu(tree.RowOfItem(tree.topLevelItem(i)), tree.mapToGlobal(QPoint(0, 0)));
            tree.CheckAction()->trigger();
            tree.NodeMenu()->hide();
        }
    }

    void ExportSetup(TfmReportWindow& window) {
        const QString file = QFileInfo(fSettings.FileName()).absolutePath() + QStringLiteral("/Октябрь.htm");
        const TSaveFileAnswerer previous =
            SetSaveFileAnswerer([file](QFileDialog&, const TSaveFileQuestion&) {
                return TSaveFileAnswer{file, 0};
            });
        TakeModal(fShots, "TfmExportSetup", QStringLiteral("export-setup"), [&window] { window.Export(); });
        SetSaveFileAnswerer(previous);
    }

    // The passes of the first person of the report on a Wednesday, as a double click on that day's
    // cell shows them.
    void Passes(TfmReportWindow& window, const TReportRequest& request) {
        const TTimePeopleInfo* person = window.Report().RowPerson(0);
        if (!person)
            return;
        const TCreatingReportParams& params = request.Params;
        const TStayRules rules{
            {params.StartDate, params.FinishDate}, params.FirstEnter, params.FirstExit, params.MustBeInOut};
        TFbStatement& statement = fForm->ReportsSQL();
        ReportBegin(statement);
        TakeModal(fShots, "TfmPasses", QStringLiteral("passes"), [&] {
            ShowPersonPasses(*person, &statement, &window, QDate(2026, 10, 14),
                             TDayPassesOptions::FromGlobalOptions(GlobalOptions()), rules);
        });
        ReportEnd(statement);
    }

    // The deviations page, a person's deviations with one just entered, the entry for a group and
    // the locking by date.
    void Deviations() {
        std::unique_ptr<TMainPage> page =
            ShowPage(*fPages->Registry.Find(QStringLiteral("deviations")), Context(), kTablePageSize);
        auto* deviations = PageAs<TfrDeviationsPage>(page.get());
        if (!deviations)
            return;
        fShots.Take(*deviations, QStringLiteral("deviations-page"));
        TakeModal(
            fShots, "TfmEditDeviations", QStringLiteral("deviation-dialog"),
            [deviations] { deviations->EditDeviations(); },
            [](QDialog& dialog) {
                auto& edit = static_cast<TfmEditDeviations&>(dialog);
                edit.Fields()->SetInput(Deviation(*edit.Fields(), "Б", {2026, 10, 5}, {2026, 10, 8}));
                edit.Add();
                edit.Fields()->SetInput(Deviation(*edit.Fields(), "ОТ", {2026, 11, 16}, {2026, 11, 30}));
                edit.Add();
            });
        TakeModal(
            fShots, "TfmDeviationGroup", QStringLiteral("deviation-group"),
            [deviations] { deviations->EnterForGroup(); },
            [](QDialog& dialog) {
                auto& group = static_cast<TfmDeviationGroup&>(dialog);
                group.Fields()->SetInput(Deviation(*group.Fields(), "К", {2026, 11, 9}, {2026, 11, 12}));
                TickDepartments(*group.People()->Tree(), 1, 1);
            });
        TfmLockByDate lock(TClock::Now().date());
        fShots.TakeShown(lock, QStringLiteral("lock-by-date"));
    }

    // A deviation of the type with that code, from the first day to the start of the day after last.
    static TDeviationInput Deviation(const TfrDeviationFields& fields, const char* code, QDate first,
                                     QDate last) {
        const QString prefix = QStringLiteral("(%1)").arg(QString::fromUtf8(code));
        TDeviationInput input;
        for (int i = 0; i < fields.TypeBox()->count(); ++i)
            if (fields.TypeBox()->itemText(i).startsWith(prefix))
                input.TypeId = fields.TypeBox()->itemData(i).toInt();
        input.Start = QDateTime(first, QTime(0, 0));
        input.Finish = QDateTime(last.addDays(1), QTime(0, 0));
        return input;
    }

    void PageSetupDialog() {
        TfmPageSetup dialog(PageSetup());
        fShots.TakeShown(dialog, QStringLiteral("page-setup"));
    }

    TChINIFile& fSettings;
    TShots& fShots;
    TPrinterInfo fPrinter;
    TReportServices fServices;
    std::unique_ptr<TProgramPages> fPages;
    std::unique_ptr<TfmMainForm> fForm;
    int fGroupId = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        QTextStream(stderr) << "usage: zentrop-shots OUTPUT-FOLDER\n";
        return 2;
    }
    // The settings and the report schemes live beside the demo database, never beside the program.
    QTemporaryDir home;
    qputenv("ZENTROP_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(TranslateText(QStringLiteral("Рабочее время")));
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();

    TShotMessageBox box;
    TMessageBoxHostScope boxScope(box);
    RegisterProgramConfirms(Confirms());
    TChINIFile settings(ProgramFile(QStringLiteral("Zentrop.ini")));
    SetPlacementSettings(&settings);
    ApplyThemeAtStart(settings);
    const TFixedClockScope clock(kNow);

    try {
        Out() << "creating the demo database..." << Qt::endl;
        TDemoDatabase demo(home.path());
        TShots shots(output);
        {
            TShotSession session(demo.Database, settings, shots);
            session.TakeAll();
        }
        Out() << shots.Count() << " pictures in " << output << Qt::endl;
        SetPlacementSettings(nullptr);
        return 0;
    } catch (const std::exception& error) {
        QTextStream(stderr) << "zentrop-shots: " << error.what() << '\n';
        return 1;
    }
}
