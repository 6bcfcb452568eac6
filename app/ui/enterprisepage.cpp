/*
 * Shows the enterprise node's pages as tabs of one tab widget. OpenTabs builds each page from its
 * factory with this widget as the page area and keeps the pages in fPages in tab order. Refresh
 * and CanClose run over that list, and OpenEnterprisePage builds the whole page and then picks the
 * starting tab.
 */
#include "enterprisepage.h"

#include "dialogbuttons.h"
#include "helptopics.h"
#include "uihelpers.h"

TfrEnterprisePage::TfrEnterprisePage(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("EnterprisePage"));
    SetHelpTopic(this, htOrganisation); // each tab's page carries its own topic
    setAccessibleName(Tr("Предприятие"));
}

TfrEnterprisePage::~TfrEnterprisePage() {
    // The pages own their widgets; the tabs must not delete them a second time.
    while (count() > 0)
        removeTab(0);
    for (auto& page : fPages)
        if (page->Widget())
            page->Widget()->setParent(nullptr);
    fPages.clear();
}

bool TfrEnterprisePage::OpenTabs(const TPageContext& context, const std::vector<TEnterpriseTab>& tabs) {
    TPageContext inTab = context;
    inTab.Area = this;
    for (const TEnterpriseTab& tab : tabs) {
        // A tab without a factory counts as a failed page. The pages opened before it stay in
        // fPages and go when the caller drops this page.
        std::unique_ptr<TMainPage> page = tab.Open ? tab.Open(inTab) : nullptr;
        if (!page)
            return false;
        addTab(page->Widget(), tab.Caption);
        fPages.push_back(std::move(page));
    }
    return true;
}

bool TfrEnterprisePage::Refresh() {
    bool all = true;
    for (auto& page : fPages)
        if (page->CanRefresh())
            all = page->Refresh() && all;
    return all;
}

bool TfrEnterprisePage::CanClose() {
    for (auto& page : fPages)
        if (!page->CanClose())
            return false;
    return true;
}

std::unique_ptr<TMainPage> OpenEnterprisePage(const TPageContext& context,
                                              const std::vector<TEnterpriseTab>& tabs, int current) {
    auto page = std::make_unique<TfrEnterprisePage>(context.Area);
    if (!page->OpenTabs(context, tabs))
        return nullptr;
    page->setCurrentIndex(current);
    return page;
}
