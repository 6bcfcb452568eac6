/*
 * Fills the page registry that the main window opens pages through: report pages, the work-groups,
 * schedule and deviations pages, and the enterprise pages with their tabs. The tree-refresh
 * callback given at construction is kept and copied into every opener that changes work groups or
 * people, and into the lock-by-date run. The enterprise tabs are registered both together under
 * "enterprise" and each alone under its own key.
 */
#include "programpages.h"

#include "deviationspage.h"
#include "holidayspage.h"
#include "intervaleditor.h"
#include "lockbydatedialog.h"
#include "patternspage.h"
#include "peoplegroups.h"
#include "peoplepage.h"
#include "reactionspage.h"
#include "reportentry.h"
#include "schedulepage.h"
#include "translation.h"
#include "updateconflict.h"
#include "workgroupspage.h"

#include <QStringList>

TProgramPages::TProgramPages(const TReportServices& reportServices,
                             std::function<void()> updateWorkGroupsTree)
    : fUpdateWorkGroupsTree(std::move(updateWorkGroupsTree)) {
    // The openers hold their own copy of the callback, not a pointer to this object, so they stay
    // usable wherever the registry hands them.
    const std::function<void()> updateTree = fUpdateWorkGroupsTree;
    RegisterReportPages(Registry, reportServices);
    Registry.Register(QStringLiteral("workgroups"), [updateTree](const TPageContext& context) {
        return OpenWorkGroupsPage(context, updateTree, {PeopleTableGroupRenamed, PeopleTableGroupDeleted});
    });
    Registry.Register(QStringLiteral("workgroup"), [](const TPageContext& context) {
        return OpenSchedulePage(context, EditScheduleInteractively);
    });
    Registry.Register(QStringLiteral("deviations"), [updateTree](const TPageContext& context) {
        return OpenDeviationsPage(context, updateTree);
    });

    EnterpriseTabs = {
        {TranslateText(QStringLiteral("Люди")),
         [updateTree](const TPageContext& context) { return OpenPeoplePage(context, updateTree); }},
        {TranslateText(QStringLiteral("Праздники")), OpenHolidaysPage},
        {TranslateText(QStringLiteral("Реакции на праздничные дни")), OpenReactionsPage},
        {TranslateText(QStringLiteral("Шаблоны расписаний")), OpenPatternsPage},
    };
    const QStringList keys{QStringLiteral("people"), QStringLiteral("holidays"), QStringLiteral("reactions"),
                           QStringLiteral("patterns")};
    // Each opener captures its own copy of the tab list, independent of later changes to
    // EnterpriseTabs.
    const std::vector<TEnterpriseTab> tabs = EnterpriseTabs;
    Registry.Register(QStringLiteral("enterprise"),
                      [tabs](const TPageContext& context) { return OpenEnterprisePage(context, tabs, 0); });
    // The keys follow the order of EnterpriseTabs: "people" opens tab 0, "patterns" tab 3; a tab
    // added without a key would read past the key list.
    for (int tab = 0; tab < static_cast<int>(tabs.size()); ++tab)
        Registry.Register(keys[tab], [tabs, tab](const TPageContext& context) {
            return OpenEnterprisePage(context, tabs, tab);
        });
}

void TProgramPages::LockDeviationsByDate(QWidget* owner, TFbStatement& statement) const {
    const std::function<void()> updateTree = fUpdateWorkGroupsTree;
    // When the run meets an update conflict, the statement's transaction is restarted and the tree
    // refreshed; an empty callback is skipped.
    RunLockByDate(owner, statement, [updateTree](TFbStatement& conflicted) {
        RestartStatementTransaction(conflicted);
        if (updateTree)
            updateTree();
    });
}
