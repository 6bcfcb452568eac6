#pragma once

#include "fbstatement.h"
#include "fbtransaction.h"
#include "ibnoperator.h"
#include "mainpage.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPoint;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TChINIFile;
class THelpSystem;
class TFbDatabase;
class TNodeItem;

// The program's frame: tab "Расписание" with the organisation and schedule pages, tab "Отчеты"
// with the reports; each tab a navigation tree, a page area and a status line. One page per tab
// is open at a time. The window owns the two transactions the pages work through.
class TfmMainForm : public QMainWindow {
    Q_OBJECT
public:
    // What the window needs from the program around it.
    struct TEnvironment {
        TFbDatabase* Database = nullptr;
        // Zentrop.ini beside the program. With it the window reads the global options and the
        // confirmations when it opens; without it (tests) it takes the global options as they are.
        TChINIFile* Settings = nullptr;
        TIBNOperator Operator; // the logged-in operator: the person and the rights of the options
        // Brackets of the session lock around report work (begin: roll back, start; end: roll back).
        std::function<void(TFbStatement&)> ReportBegin;
        std::function<void(TFbStatement&)> ReportEnd;
        // The theme choice dialog; it receives a function that resets both tabs before a switch.
        std::function<void(const std::function<void()>& resetTabs)> ChooseTheme;
        std::function<void()> EditConfirms;
        // The pages behind the tree nodes (not owned); without it no node opens a page.
        const TPageRegistry* Pages = nullptr;
        // "Параметры печати таблиц..." and "Настройки печати..."; each item is disabled without.
        std::function<void(QWidget* owner)> PageSetup;
        std::function<void(QWidget* owner)> PrinterSetup;
        // "Заблокировать отклонения...", run on the statement of tab "Расписание"; the item is
        // disabled without it or without deviations in the database.
        std::function<void(QWidget* owner, TFbStatement& statement)> LockDeviationsByDate;
    };

    explicit TfmMainForm(TEnvironment environment, QWidget* parent = nullptr);
    ~TfmMainForm() override;

    // Rebuilds the work-group branch from WORKGROUPS, keeping the selection and the open page.
    void UpdateWorkGroupsTree();
    // Close the open page of a tab; false when the page refused.
    bool CloseActiveNode();
    bool CloseReportsNode();

    // The read-write transaction and statement of tab "Расписание"; the report pair.
    TFbTransaction& IBTransaction() { return fIBTransaction; }
    TFbStatement& IBSQL() { return fIBSQL; }
    TFbTransaction& ReportTransaction() { return fReportTransaction; }
    TFbStatement& ReportsSQL() { return fReportsSQL; }

    QTreeWidget* MainTree() const { return fMainTree; }
    QTreeWidget* ReportsTree() const { return fReportsTree; }
    QTreeWidgetItem* ActiveNode() const;
    QTreeWidgetItem* ActiveReportNode() const;

    // Opens a node of either tree as a double-click does.
    void OpenNode(QTreeWidgetItem* node);
    void OpenReportNode(QTreeWidgetItem* node);
    // Re-reads the open page of tab "Расписание".
    void RefreshActivePage();

    // The open pages of the two tabs, nullptr when none.
    TMainPage* ActivePage() const { return fActivePage.get(); }
    TMainPage* ActiveReportPage() const { return fActiveReportPage.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Whether the integrated-subsystems table exists, probed on the report statement.
    void ProbeIntSys();
    // The global options, the schema probes and the confirmations, from the settings file.
    void InitOptions();
    void BuildMenu();
    void BuildMainTree();
    void BuildReportsTree();
    void RestartTransaction();
    // The context menu "Открыть", "Обновить", "Закрыть" of a tree, opened on node.
    void ShowNodeMenu(QTreeWidget* tree, const QPoint& position);
    TPageContext PageContext(int id, QWidget* area, TFbStatement& statement, bool report);
    // Takes the open page out of its area and frees it.
    static void DropPage(std::unique_ptr<TMainPage>& page, QStackedWidget* area);
    void MarkActive(TNodeItem* node, bool active);
    void ShowPath(TNodeItem* node, bool withRoot);
    void ResetTabs();
    void SavePlacement();
    void RestorePlacement();
    // The topic "&Помощь" of the menu asks for: the open page's of the current tab, else the trees'.
    int CurrentHelpTopic() const;
    void ShowAbout();
    TNodeItem* FindWorkGroupNode(int id) const;

    TEnvironment fEnv;
    TFbTransaction fIBTransaction;
    TFbStatement fIBSQL;
    TFbTransaction fReportTransaction;
    TFbStatement fReportsSQL;

    QTabWidget* fTabs = nullptr;
    QTreeWidget* fMainTree = nullptr;
    QTreeWidget* fReportsTree = nullptr;
    QStackedWidget* fPageArea = nullptr;
    QStackedWidget* fReportArea = nullptr;
    QLabel* fStatus = nullptr;
    QLabel* fReportStatus = nullptr;
    QAction* fRefreshAction = nullptr;

    std::unique_ptr<TMainPage> fActivePage;
    std::unique_ptr<TMainPage> fActiveReportPage;
    TNodeItem* fActiveNode = nullptr;
    TNodeItem* fActiveTreeNode = nullptr;
    TNodeItem* fWorkGroupsNode = nullptr;
    int fOLDID = -1;
    bool fReportOpened = false;
    // The help library and the handler behind every "Помощь" and F1, for the window's lifetime.
    std::unique_ptr<THelpSystem> fHelpSystem;
};
