#pragma once

#include "mainpage.h"
#include "reportwindow.h"

#include <memory>

struct TReportKind;

// What a report node of the main window runs: the kind's setup dialog, the calculation on a worker
// behind the progress dialog "Создание отчета", the offer of the error list, and the report's page.
// nullptr when the operator cancelled or the selection was refused. Runs inside the report bracket
// on the context's statement.
std::unique_ptr<TMainPage> OpenReportPage(const TReportKind& kind, const TPageContext& context,
                                          const TReportServices& services);

// Registers a page for every report kind under its name.
void RegisterReportPages(TPageRegistry& registry, const TReportServices& services);
