#pragma once

#include "mainpage.h"
#include "reportrequest.h"
#include "reportwindow.h"

#include <QStringList>

#include <memory>

class TFbStatement;
struct TReportKind;

// What a report node of the main window runs: the kind's setup dialog, the calculation on a worker
// behind the progress dialog "Создание отчета", the offer of the error list, and the report's page.
// nullptr when the operator cancelled or the selection was refused. Runs inside the report bracket
// on the context's statement.
std::unique_ptr<TMainPage> OpenReportPage(const TReportKind& kind, const TPageContext& context,
                                          const TReportServices& services);

// The calculation of a set-up report on a worker behind the progress window "Создание отчета",
// which "Прервать" stops between people; the lines of people who could not be computed go to
// errors. Failures of the calculation as a whole pass on once the worker has ended.
TReportOutput ComputeReport(const TReportKind& kind, TFbStatement& statement, TReportRequest request,
                            QStringList& errors, QWidget* owner);

// Registers a page for every report kind under its name.
void RegisterReportPages(TPageRegistry& registry, const TReportServices& services);
