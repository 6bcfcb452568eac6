// Zentrop: the working-time accounting workstation.
#include "appmessageboxhost.h"
#include "apptheme.h"
#include "bigmessagebox.h"
#include "channelsession.h"
#include "chinifile.h"
#include "confirms.h"
#include "confirmsdialog.h"
#include "dmmaster.h"
#include "fbshutdown.h"
#include "loginandconnect.h"
#include "mainform.h"
#include "pagesetup.h"
#include "pagesetupdialog.h"
#include "printersetup.h"
#include "programfolder.h"
#include "programpages.h"
#include "reportentry.h"
#include "shutdownsignals.h"
#include "singleinstance.h"
#include "themedialog.h"
#include "translation.h"
#include "windowplacement.h"
#include "zentropapplication.h"

// Order matters here: signals, the message box host and the confirmations come before anything can
// show a message, and the settings file is opened before placement and theme read from it.
int main(int argc, char* argv[]) {
    TZentropApplication app(argc, argv);
    // SIGINT and SIGTERM end the program without the exit question: the event loops end, and
    // leaving main() closes the windows, ends the session and detaches, as after "Выход". A
    // program that has not ended in time, or a second signal, shuts the engine down and ends at
    // once.
    const TShutdownSignals shutdownSignals(
        [](int signo) {
            // The signal callback only queues the exit on the application object, so it runs later
            // in the event loop that is current then, not inside the signal handling itself.
            QMetaObject::invokeMethod(
                qApp, [signo] { QCoreApplication::exit(TShutdownSignals::ExitCode(signo)); },
                Qt::QueuedConnection);
        },
        [](int) { TFbShutdown::ShutdownEngine(std::chrono::seconds(3)); });
    TFbShutdown::KeepEngineOnSignals();
    QApplication::setApplicationDisplayName(TranslateText(QStringLiteral("Рабочее время")));
    InstallAppMessageBoxHost();
    RegisterProgramConfirms(Confirms());

    TChINIFile settings(ProgramFile(QStringLiteral("Zentrop.ini")));
    SetPlacementSettings(&settings);
    ApplyThemeAtStart(settings);

    // One copy per user: the key adds the login name from USER, or "user" when it is unset.
    TSingleInstance instance(QStringLiteral("zentrop-") +
                             qEnvironmentVariable("USER", QStringLiteral("user")));
    if (!instance.Acquire()) {
        BigMessageBox(
            nullptr,
            TranslateText(QStringLiteral("Одновременно может быть запущена только одна копия программы")),
            TranslateText(QStringLiteral("Программа уже запущена")), nullptr, mbIconInformation);
        // A second copy leaves before any login or database connection; the running copy may be
        // brought forward through ActivationRequested.
        return 0;
    }

    TdmMaster session;
    TChannelSession channel(session);
    TLoginAndConnect login(session);
    // The program name is dropped; the remaining command-line arguments go to the login.
    const bool registered = login.Run(app.arguments().mid(1));
    login.ReleaseWindow();
    // A signal during the start-up may have ended the start-up's own event loop instead.
    if (const int signo = TShutdownSignals::Received())
        return TShutdownSignals::ExitCode(signo);
    // A cancelled or failed login ends quietly with code 0.
    if (!registered)
        return 0;
    channel.ReportStartError();

    // The page settings of table prints and the workstation's print choices, for the whole run.
    TPrinterInfo selectionPrinter;
    // The page settings are program-wide, but the chosen printer lives in this local, which every
    // print lambda below captures by reference for the whole run.
    PageSetup().LoadFromIni(settings, selectionPrinter);

    TfmMainForm::TEnvironment environment;
    environment.Database = &session.IBD();
    environment.Settings = &settings;
    environment.Operator = session.Operator();
    environment.ReportBegin = [&session](TFbStatement& statement) { session.ReportBegin(statement); };
    environment.ReportEnd = [&session](TFbStatement& statement) { session.ReportEnd(statement); };
    // Null until the form exists; the lambdas capture the variable itself, so they see the form
    // once it is assigned, and a page opened before that gets no tree refresh.
    TfmMainForm* mainForm = nullptr;
    environment.EditConfirms = [&mainForm] {
        if (EditConfirms(Confirms(), mainForm))
            Confirms().SaveToINI();
    };
    environment.ChooseTheme = [&settings, &mainForm](const std::function<void()>& resetTabs) {
        ChooseTheme(settings, mainForm, resetTabs);
    };
    environment.PageSetup = [&settings, &selectionPrinter](QWidget* owner) {
        if (EditPageSetup(PageSetup(), selectionPrinter, owner))
            PageSetup().SaveToIni(settings, selectionPrinter);
    };
    environment.PrinterSetup = [&settings, &selectionPrinter](QWidget* owner) {
        if (SetupPrinter(selectionPrinter, PageSetup(), owner))
            PageSetup().SaveToIni(settings, selectionPrinter);
    };
    TReportServices reportServices;
    reportServices.Settings = &settings;
    reportServices.PageSetup = &PageSetup();
    reportServices.Printer = &selectionPrinter;
    // The pages are built before the form, which needs their registry, so their tree-refresh
    // callback must check for a missing form.
    const TProgramPages pages(reportServices, [&mainForm] {
        if (mainForm)
            mainForm->UpdateWorkGroupsTree();
    });
    environment.LockDeviationsByDate = [&pages](QWidget* owner, TFbStatement& statement) {
        pages.LockDeviationsByDate(owner, statement);
    };
    environment.Pages = &pages.Registry;
    TfmMainForm form(environment);
    mainForm = &form;
    session.SetReloadCallback([&form] { form.UpdateWorkGroupsTree(); });
    // A copy started later asks this one to show itself: the form is restored from minimised and
    // raised.
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, &form, [&form] {
        form.showNormal();
        form.raise();
        form.activateWindow();
    });
    form.show();
    // Every callback captures locals of main() by reference, so the form and its pages must not
    // outlive this function.
    return app.exec();
}
