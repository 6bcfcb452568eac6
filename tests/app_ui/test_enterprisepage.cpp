// The enterprise page: its tabs open together, refresh together and close only together.
#include "enterprisepage.h"
#include "uitesting.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A page that counts its refreshes and answers as told.
class TCountingPage : public QLabel, public TMainPage {
public:
    // The page is its own widget and is parented to the area it is given.
    explicit TCountingPage(QWidget* parent) : QLabel(parent) {}
    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    // Counts every refresh and returns DataLeft; false stands for a tab whose data has gone.
    bool Refresh() override {
        ++Refreshes;
        return DataLeft;
    }
    bool CanClose() override { return Closable; }

    int Refreshes = 0;
    bool DataLeft = true;
    bool Closable = true;
};

// Builds a tab whose factory creates a counting page inside the context's area.
TEnterpriseTab CountingTab(const char* caption) {
    return {QString::fromUtf8(caption),
            [](const TPageContext& context) { return std::make_unique<TCountingPage>(context.Area); }};
}

} // namespace

TEST(EnterprisePageTest, TabsOpenRefreshAndCloseTogether) {
    QWidget area;
    TPageContext context;
    context.Area = &area;
    // The last argument selects the current tab, checked below as index 1.
    auto opened = OpenEnterprisePage(context, {CountingTab("Люди"), CountingTab("Праздники")}, 1);
    ASSERT_NE(opened, nullptr);
    // The static_cast relies on OpenEnterprisePage returning a TfrEnterprisePage.
    auto& page = static_cast<TfrEnterprisePage&>(*opened);
    ASSERT_EQ(page.count(), 2);
    EXPECT_EQ(page.tabText(0), QStringLiteral("Люди"));
    EXPECT_EQ(page.currentIndex(), 1);

    // A reference dynamic_cast throws std::bad_cast if a tab is not the counting page.
    auto& people = dynamic_cast<TCountingPage&>(*page.Tab(0));
    auto& holidays = dynamic_cast<TCountingPage&>(*page.Tab(1));
    EXPECT_TRUE(page.Refresh());
    EXPECT_EQ(people.Refreshes, 1);
    EXPECT_EQ(holidays.Refreshes, 1);
    // One tab whose data vanished makes the page stale, the others are refreshed all the same.
    people.DataLeft = false;
    // Page-wide failure does not stop the loop: holidays is still refreshed, and its count goes
    // from 1 to 2.
    EXPECT_FALSE(page.Refresh());
    EXPECT_EQ(holidays.Refreshes, 2);

    holidays.Closable = false;
    // One tab that refuses is enough to keep the whole page open.
    EXPECT_FALSE(page.CanClose());
    holidays.Closable = true;
    EXPECT_TRUE(page.CanClose());
}

TEST(EnterprisePageTest, ATabThatCannotOpenOpensNothing) {
    QWidget area;
    TPageContext context;
    context.Area = &area;
    // A factory that returns an empty pointer stands for a tab that cannot open.
    const TEnterpriseTab refused{QStringLiteral("Шаблоны расписаний"),
                                 [](const TPageContext&) { return std::unique_ptr<TMainPage>(); }};
    // The failure of the second tab voids the whole page, even though the first tab opened.
    EXPECT_EQ(OpenEnterprisePage(context, {CountingTab("Люди"), refused}, 0), nullptr);
}
