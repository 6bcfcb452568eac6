#pragma once

#include "enterprisepage.h"
#include "mainpage.h"

#include <functional>
#include <vector>

class TFbStatement;
class QWidget;
struct TReportServices;

// The pages behind the program's tree nodes: every report kind, the work groups and a group's
// schedule, the deviations, and "Предприятие" with its four tabs, each child opening its own tab.
// updateWorkGroupsTree rebuilds the main window's work-group branch (after a conflict or a change
// of the groups).
struct TProgramPages {
    TProgramPages(const TReportServices& reportServices, std::function<void()> updateWorkGroupsTree);

    // "Заблокировать отклонения...": the lock by date, the tree rebuilt after a conflict.
    void LockDeviationsByDate(QWidget* owner, TFbStatement& statement) const;

    TPageRegistry Registry;
    std::vector<TEnterpriseTab> EnterpriseTabs;

private:
    std::function<void()> fUpdateWorkGroupsTree;
};
