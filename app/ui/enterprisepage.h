#pragma once

#include "mainpage.h"

#include <QTabWidget>

#include <memory>
#include <vector>

// One tab of the enterprise page: its caption and the page it holds.
struct TEnterpriseTab {
    QString Caption;
    TPageFactory Open;
};

// The page of the node "Предприятие": its pages in tabs ("Люди", "Праздники", "Реакции на
// праздничные дни", "Шаблоны расписаний"); refreshing and closing act on all of them. The child
// nodes open it on their own tab.
class TfrEnterprisePage : public QTabWidget, public TMainPage {
    Q_OBJECT
public:
    explicit TfrEnterprisePage(QWidget* parent = nullptr);
    ~TfrEnterprisePage() override;

    // Opens every tab's page; false when one of them could not be opened (it has said why).
    bool OpenTabs(const TPageContext& context, const std::vector<TEnterpriseTab>& tabs);

    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    // Every tab re-reads; false when one of them lost its data.
    bool Refresh() override;
    bool CanClose() override;

    TMainPage* Tab(int index) const { return fPages.at(static_cast<std::size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<TMainPage>> fPages;
};

// The enterprise page opened on tab current.
std::unique_ptr<TMainPage> OpenEnterprisePage(const TPageContext& context,
                                              const std::vector<TEnterpriseTab>& tabs, int current);
