// Zentrop: the working-time accounting workstation.
#include "appmessageboxhost.h"
#include "apptheme.h"
#include "bigmessagebox.h"
#include "chinifile.h"
#include "confirms.h"
#include "confirmsdialog.h"
#include "deviationspage.h"
#include "dmmaster.h"
#include "enterprisepage.h"
#include "holidayspage.h"
#include "intervaleditor.h"
#include "lockbydatedialog.h"
#include "loginandconnect.h"
#include "mainform.h"
#include "pagesetup.h"
#include "pagesetupdialog.h"
#include "patternspage.h"
#include "peoplegroups.h"
#include "peoplepage.h"
#include "printersetup.h"
#include "programfolder.h"
#include "reactionspage.h"
#include "reportentry.h"
#include "schedulepage.h"
#include "singleinstance.h"
#include "themedialog.h"
#include "translation.h"
#include "updateconflict.h"
#include "windowplacement.h"
#include "workgroupspage.h"
#include "zentropapplication.h"

int main(int argc, char* argv[]) {
    TZentropApplication app(argc, argv);
    QApplication::setApplicationDisplayName(TranslateText(QStringLiteral("Рабочее время")));
    InstallAppMessageBoxHost();
    RegisterProgramConfirms(Confirms());

    TChINIFile settings(ProgramFile(QStringLiteral("Zentrop.ini")));
    SetPlacementSettings(&settings);
    ApplyThemeAtStart(settings);

    TSingleInstance instance(QStringLiteral("zentrop-") +
                             qEnvironmentVariable("USER", QStringLiteral("user")));
    if (!instance.Acquire()) {
        BigMessageBox(
            nullptr,
            TranslateText(QStringLiteral("Одновременно может быть запущена только одна копия программы")),
            TranslateText(QStringLiteral("Программа уже запущена")), nullptr, mbIconInformation);
        return 0;
    }

    TdmMaster session;
    TLoginAndConnect login(session);
    const bool registered = login.Run(app.arguments().mid(1));
    login.ReleaseWindow();
    if (!registered)
        return 0;

    // The page settings of table prints and the workstation's print choices, for the whole run.
    TPrinterInfo selectionPrinter;
    PageSetup().LoadFromIni(settings, selectionPrinter);

    TfmMainForm::TEnvironment environment;
    environment.Database = &session.IBD();
    environment.Settings = &settings;
    environment.Operator = session.Operator();
    environment.ReportBegin = [&session](TFbStatement& statement) { session.ReportBegin(statement); };
    environment.ReportEnd = [&session](TFbStatement& statement) { session.ReportEnd(statement); };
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
    TPageRegistry pages;
    RegisterReportPages(pages, reportServices);
    const auto updateWorkGroupsTree = [&mainForm] {
        if (mainForm)
            mainForm->UpdateWorkGroupsTree();
    };
    pages.Register(QStringLiteral("workgroups"), [updateWorkGroupsTree](const TPageContext& context) {
        return OpenWorkGroupsPage(context, updateWorkGroupsTree,
                                  {PeopleTableGroupRenamed, PeopleTableGroupDeleted});
    });
    pages.Register(QStringLiteral("deviations"), [updateWorkGroupsTree](const TPageContext& context) {
        return OpenDeviationsPage(context, updateWorkGroupsTree);
    });
    environment.LockDeviationsByDate = [updateWorkGroupsTree](QWidget* owner, TFbStatement& statement) {
        RunLockByDate(owner, statement, [updateWorkGroupsTree](TFbStatement& conflicted) {
            RestartStatementTransaction(conflicted);
            updateWorkGroupsTree();
        });
    };
    pages.Register(QStringLiteral("workgroup"), [](const TPageContext& context) {
        return OpenSchedulePage(context, EditScheduleInteractively);
    });
    // "Предприятие" and its children: one page of tabs, opened on the child's own tab.
    const std::vector<TEnterpriseTab> enterpriseTabs = {
        {TranslateText(QStringLiteral("Люди")),
         [updateWorkGroupsTree](const TPageContext& context) {
             return OpenPeoplePage(context, updateWorkGroupsTree);
         }},
        {TranslateText(QStringLiteral("Праздники")), OpenHolidaysPage},
        {TranslateText(QStringLiteral("Реакции на праздничные дни")), OpenReactionsPage},
        {TranslateText(QStringLiteral("Шаблоны расписаний")), OpenPatternsPage},
    };
    const QStringList enterpriseKeys{QStringLiteral("people"), QStringLiteral("holidays"),
                                     QStringLiteral("reactions"), QStringLiteral("patterns")};
    pages.Register(QStringLiteral("enterprise"), [enterpriseTabs](const TPageContext& context) {
        return OpenEnterprisePage(context, enterpriseTabs, 0);
    });
    for (int tab = 0; tab < static_cast<int>(enterpriseTabs.size()); ++tab)
        pages.Register(enterpriseKeys[tab], [enterpriseTabs, tab](const TPageContext& context) {
            return OpenEnterprisePage(context, enterpriseTabs, tab);
        });
    environment.Pages = &pages;
    TfmMainForm form(environment);
    mainForm = &form;
    session.SetReloadCallback([&form] { form.UpdateWorkGroupsTree(); });
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, &form, [&form] {
        form.showNormal();
        form.raise();
        form.activateWindow();
    });
    form.show();
    return app.exec();
}
