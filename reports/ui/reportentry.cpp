/*
 * Connects the report kinds to main-window pages. Each registered page runs the setup dialog and
 * refuses too large a group. It then computes the report on the progress worker, offers the
 * collected errors and opens a report window. The window's ShowPasses service opens the passes
 * window for a person and day between the page context's ReportBegin and ReportEnd on the same
 * statement. It passes the period and pass options the report was built with.
 */
#include "reportentry.h"

#include "daypasses.h"
#include "errorlist.h"
#include "globaloptions.h"
#include "messagebox.h"
#include "passesform.h"
#include "progressdialog.h"
#include "reportkinds.h"
#include "reportschemes.h"
#include "reportsetupdialog.h"
#include "uihelpers.h"

#include <atomic>

namespace {

// The calculation's steps: preparing the data, the calculations, the table.
constexpr int kReportSteps = 3;

// The passes of a person's day from the report's page, inside the report bracket on its statement,
// with the pass options the report was made with.
TReportServices WithPasses(TReportServices services, const TPageContext& context,
                           const TCreatingReportParams& params) {
    // The period runs from StartDate to FinishDate, and the pass options are copied as the report
    // was requested.
    const TStayRules rules{
        {params.StartDate, params.FinishDate}, params.FirstEnter, params.FirstExit, params.MustBeInOut};
    // The context and rules are captured by value, so the service stays usable after
    // OpenReportPage returns.
    services.ShowPasses = [context, rules](const TTimePeopleInfo& person, QDate day, QWidget* owner) {
        TFbStatement& statement = *context.Statement;
        if (context.ReportBegin)
            context.ReportBegin(statement);
        try {
            ShowPersonPasses(person, &statement, owner, day,
                             TDayPassesOptions::FromGlobalOptions(GlobalOptions()), rules);
        } catch (...) {
            if (context.ReportEnd)
                context.ReportEnd(statement);
            throw;
        }
        if (context.ReportEnd)
            context.ReportEnd(statement);
    };
    return services;
}

void OfferErrorList(const QStringList& errors, QWidget* owner) {
    // With no errors collected, no question is asked.
    if (errors.isEmpty())
        return;
    if (AppMessageBox(
            Tr("Во время создания отчета произошли ошибки.\r\nВы хотите увидеть список произошедших "
               "ошибок?"),
            mbIconQuestion | mbYesNo) != mrYes)
        return;
    TfmErrorList list(Tr("Список произошедших ошибок"), errors, Tr("Ошибки создания отчета"), owner);
    list.exec();
}

} // namespace

TReportOutput ComputeReport(const TReportKind& kind, TFbStatement& statement, TReportRequest request,
                            QStringList& errors, QWidget* owner) {
    // The worker reads nothing of the program's globals: the options are taken here.
    const TCalcOptions options = TCalcOptions::Current();
    // The stop callback sets this flag and the calculation reads it through StopRequest. It lives
    // until RunWithProgress returns, which happens only after the worker ended.
    std::atomic<bool> stop = false;
    request.Params.Errors = &errors;
    request.Params.StopRequest = &stop;
    TReportOutput output;
    RunWithProgress(
        owner, Tr("Создание отчета"), kReportSteps,
        [&](const TProgressWaitProcs& progress) {
            // Each run uses a copy, so only the copy carries the progress callbacks; the error
            // list and stop flag pointers are shared with request.
            TReportRequest running = request;
            running.Params.UpdateBar = progress;
            // output is written on the worker and read only after RunWithProgress has waited for
            // that worker's end.
            output = kind.Build(statement, running, options);
        },
        [&stop] { stop = true; });
    // When the calculation threw, RunWithProgress rethrows it here and no output is returned.
    return output;
}

std::unique_ptr<TMainPage> OpenReportPage(const TReportKind& kind, const TPageContext& context,
                                          const TReportServices& services) {
    TFbStatement& statement = *context.Statement;
    QWidget* owner = context.MainWindow;

    TReportRequest request;
    {
        // The setup dialog is scoped so that it is closed and destroyed before the calculation
        // starts.
        TfmReportSetup setup(kind, statement, ReportSchemeFilePath(kind.SchemeFile), owner);
        if (setup.exec() != QDialog::Accepted)
            return nullptr;
        request = setup.Request();
    }
    // An oversized group is refused before any calculation, and no page opens.
    if (request.Params.IDs.Count() > kMaxReportPeople) {
        AppMessageBox(Tr("Программа не может выполнить вычисления для группы из более чем 1499 человек!\r\n"
                         "Пожалуйста, уменьшите объем выборки!"),
                      mbIconError);
        return nullptr;
    }

    QStringList errors;
    TReportOutput output = ComputeReport(kind, statement, request, errors, owner);
    // The error list is offered before the report window opens, even when the calculation was
    // interrupted.
    OfferErrorList(errors, owner);

    auto window = std::make_unique<TfmReportWindow>(kind, std::move(output),
                                                    WithPasses(services, context, request.Params),
                                                    context.RequestClose, context.Area);
    return window;
}

void RegisterReportPages(TPageRegistry& registry, const TReportServices& services) {
    for (const TReportKind& kind : ReportKinds())
        registry.Register(kind.Name, [&kind, services](const TPageContext& context) {
            return OpenReportPage(kind, context, services);
        });
}
