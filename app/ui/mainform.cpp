/*
 * Builds and runs the main window: two tabs, "Расписание" and "Отчеты", each a tree beside a
 * stacked page area with a status line below. Activating a node looks up the factory for the
 * node's page key in the environment's registry and shows the page it builds. At most one page per
 * tab is open, held in fActivePage or fActiveReportPage, with its node marked bold. Schedule pages
 * read through fIBSQL in fIBTransaction, which is restarted before each open or refresh. Report
 * pages are built through fReportsSQL inside a begin/end bracket.
 */
#include "mainform.h"

#include "aboutlibrary.h"
#include "chinifile.h"
#include "confirms.h"
#include "dialogbuttons.h"
#include "fbdatabase.h"
#include "globaloptions.h"
#include "helpsystem.h"
#include "helptopics.h"
#include "messagebox.h"
#include "programsetupdialog.h"
#include "reportkinds.h"
#include "translation.h"
#include "treenode.h"
#include "uihelpers.h"
#include "windowplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Settings section under which the window geometry is stored as Base64 text.
const QString kPlacementSection = QStringLiteral("ZENTROP_MAIN");

// Every item in both trees is created by AddNode, so the downcast only meets TNodeItem objects. A
// null item stays null, which the callers test.
TNodeItem* Node(QTreeWidgetItem* item) {
    return static_cast<TNodeItem*>(item);
}

QIcon Picture(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
}

// Creates a node with a standard style icon and hangs it under parent, or at the top level when
// parent is null. pageKey selects the page factory, and id is passed to the page as its context
// ID.
TNodeItem* AddNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& caption,
                   QStyle::StandardPixmap picture, TNodeKind kind, const QString& pageKey = {}, int id = 0) {
    auto* node = new TNodeItem(caption, kind, pageKey, id);
    node->setIcon(0, Picture(picture));
    if (parent)
        parent->addChild(node);
    else
        tree->addTopLevelItem(node);
    return node;
}

// The custom context-menu policy makes the tree emit customContextMenuRequested, which the
// constructor connects to ShowNodeMenu.
QTreeWidget* NewTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->header()->setStretchLastSection(true);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    return tree;
}

} // namespace

TfmMainForm::TfmMainForm(TEnvironment environment, QWidget* parent)
    : QMainWindow(parent), fEnv(std::move(environment)), fIBTransaction(*fEnv.Database),
      fIBSQL(*fEnv.Database, &fIBTransaction), fReportTransaction(*fEnv.Database, {QStringLiteral("read")}),
      fReportsSQL(*fEnv.Database, &fReportTransaction) {
    setWindowTitle(QApplication::applicationDisplayName());
    // Creating the help system here installs the help handler and the F1 filter before any command
    // of this window can ask for help.
    fHelpSystem = std::make_unique<THelpSystem>();
    SetHelpTopic(this, htMainTrees); // what the trees and an empty page area ask for
    fTabs = new QTabWidget(this);
    setCentralWidget(fTabs);

    // Builds one tab and hands back its tree, page area and status label through the reference
    // parameters. Index 0 of each area is the empty page that DropPage falls back to.
    auto buildTab = [this](const char* caption, const char* name, QTreeWidget*& tree, QStackedWidget*& area,
                           QLabel*& status) {
        auto* tab = new QWidget(fTabs);
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* splitter = new QSplitter(Qt::Horizontal, tab);
        tree = NewTree(splitter);
        area = new QStackedWidget(splitter);
        area->addWidget(new QWidget(area)); // the empty page
        splitter->setStretchFactor(1, 1);
        // A wide page takes the room it needs from the tree, but the tree stays readable.
        tree->setMinimumWidth(180);
        splitter->setCollapsible(0, false);
        splitter->setSizes({320, 880});
        RememberSplitter(*splitter, QString::fromLatin1(name));
        tree->setObjectName(QString::fromLatin1(name) + QStringLiteral("Tree"));
        tree->setAccessibleName(Tr(caption));
        status = new QLabel(tab);
        layout->addWidget(splitter, 1);
        layout->addWidget(status);
        fTabs->addTab(tab, Tr(caption));
    };
    // Tab 0 is the schedule tab with fPageArea and fStatus; CurrentHelpTopic relies on that index.
    buildTab("Расписание", "Main", fMainTree, fPageArea, fStatus);
    buildTab("Отчеты", "Reports", fReportsTree, fReportArea, fReportStatus);

    connect(fMainTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { OpenNode(item); });
    connect(fReportsTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenReportNode(item); });
    // The lambda captures the tree, so one handler serves both trees and ShowNodeMenu can tell
    // which one asked.
    for (QTreeWidget* tree : {fMainTree, fReportsTree})
        connect(tree, &QTreeWidget::customContextMenuRequested, this,
                [this, tree](const QPoint& position) { ShowNodeMenu(tree, position); });

    // Order matters here. The probe runs its own report bracket first. The options are read before
    // the menu and trees are built, because both consult GlobalOptions().HasDeviations. Placement
    // is restored once the contents exist.
    ProbeIntSys();
    fIBTransaction.StartTransaction();
    InitOptions();
    BuildMenu();
    BuildMainTree();
    BuildReportsTree();
    fMainTree->expandAll();
    fReportsTree->expandAll();
    fMainTree->setFocus();
    RestorePlacement();
    TranslateWindow(this);
}

TfmMainForm::~TfmMainForm() {
    // Pages are closed whatever they answer: the window goes away.
    DropPage(fActivePage, fPageArea);
    DropPage(fActiveReportPage, fReportArea);
    // Statements are closed before their transactions end. A report transaction still open is
    // ended through ReportEnd when the environment supplies it, the same way OpenReportNode ends
    // it, and is rolled back otherwise.
    try {
        fIBSQL.Close();
        fReportsSQL.Close();
        if (fIBTransaction.InTransaction())
            fIBTransaction.Rollback();
        if (fReportTransaction.InTransaction() && fEnv.ReportEnd)
            fEnv.ReportEnd(fReportsSQL);
        else if (fReportTransaction.InTransaction())
            fReportTransaction.Rollback();
    } catch (const std::exception&) {
        // The session ends next; nothing can be reported any more.
    }
}

// Stores ProbeIntSysPresent's answer in GlobalOptions().IntSysPresent, reading it inside a short
// report bracket. The bracket uses the environment's ReportBegin and ReportEnd when present, and
// otherwise a plain start and rollback of the report transaction.
void TfmMainForm::ProbeIntSys() {
    if (fEnv.ReportBegin)
        fEnv.ReportBegin(fReportsSQL);
    else
        fReportTransaction.StartTransaction();
    GlobalOptions().IntSysPresent = ProbeIntSysPresent(fReportsSQL);
    if (fEnv.ReportEnd)
        fEnv.ReportEnd(fReportsSQL);
    else
        fReportTransaction.Rollback();
}

// Without settings neither the global options nor the confirmations are loaded. A failed option
// load is reported but does not stop the start, and the confirmations are loaded either way.
void TfmMainForm::InitOptions() {
    if (!fEnv.Settings)
        return;
    TWaitCursor wait;
    if (!InitGlobalOptions(fIBSQL, *fEnv.Settings, fEnv.Operator))
        AppMessageBox(Tr("Возникли проблемы при инициализации глобальных настроек программы. Обратитесь к "
                         "разработчикам."),
                      mbIconError | mbOK);
    Confirms().LoadFromINI();
}

// Each command backed by an optional environment callback is disabled when that callback is empty.
void TfmMainForm::BuildMenu() {
    QMenu* file = menuBar()->addMenu(Tr("&Файл"));
    QAction* pageSetup = file->addAction(Tr("Параметры &печати таблиц..."));
    pageSetup->setEnabled(bool(fEnv.PageSetup));
    connect(pageSetup, &QAction::triggered, this, [this] { fEnv.PageSetup(this); });
    QAction* printerSetup = file->addAction(Tr("Настройки печати..."));
    printerSetup->setEnabled(bool(fEnv.PrinterSetup));
    connect(printerSetup, &QAction::triggered, this, [this] { fEnv.PrinterSetup(this); });
    QAction* theme = file->addAction(Tr("Установить тему..."));
    theme->setEnabled(bool(fEnv.ChooseTheme));
    // After a theme change, ResetTabs collapses the trees and closes both open pages.
    connect(theme, &QAction::triggered, this, [this] { fEnv.ChooseTheme([this] { ResetTabs(); }); });
    file->addSeparator();
    connect(file->addAction(Tr("&Выход")), &QAction::triggered, this, &QWidget::close);

    QMenu* actions = menuBar()->addMenu(Tr("&Действия"));
    QAction* lockByDate = actions->addAction(Tr("Заблокировать отклонения..."));
    lockByDate->setObjectName(QStringLiteral("LockDeviationsByDate"));
    // Locking deviations needs both the deviations option and the environment's routine.
    lockByDate->setEnabled(GlobalOptions().HasDeviations && fEnv.LockDeviationsByDate);
    connect(lockByDate, &QAction::triggered, this, [this] { fEnv.LockDeviationsByDate(this, fIBSQL); });
    fRefreshAction = actions->addAction(Tr("Обновить &открытую страницу (на вкладке \"Расписание\")"));
    fRefreshAction->setShortcut(Qt::Key_F5);
    fRefreshAction->setEnabled(false);
    connect(fRefreshAction, &QAction::triggered, this, &TfmMainForm::RefreshActivePage);
    // With a schedule node open, the list is re-read through RefreshActivePage, which also
    // refreshes the page. Otherwise the transaction is restarted and only the list is re-read.
    connect(actions->addAction(Tr("Обновить список рабочих групп")), &QAction::triggered, this, [this] {
        if (fActiveNode) {
            RefreshActivePage();
            return;
        }
        RestartTransaction();
        UpdateWorkGroupsTree();
    });

    QMenu* service = menuBar()->addMenu(Tr("&Сервис"));
    QAction* setup = service->addAction(Tr("&Настройка программы..."));
    setup->setEnabled(fEnv.Settings != nullptr);
    connect(setup, &QAction::triggered, this,
            [this] { EditProgramSettings(fIBSQL, *fEnv.Settings, fActiveTreeNode != nullptr, this); });
    QAction* confirms = service->addAction(Tr("&Подтверждения..."));
    confirms->setEnabled(bool(fEnv.EditConfirms));
    connect(confirms, &QAction::triggered, this, [this] { fEnv.EditConfirms(); });

    QMenu* help = menuBar()->addMenu(Tr("&Помощь"));
    QAction* topic = help->addAction(Tr("&Помощь"));
    topic->setObjectName(QStringLiteral("HelpTopicAction"));
    // The topic comes from the page shown on the current tab. For the empty page it is that of the
    // nearest ancestor carrying one, such as this window's htMainTrees.
    connect(topic, &QAction::triggered, this, [this] { RequestHelp(this, CurrentHelpTopic()); });
    QAction* contents = help->addAction(Tr("&Содержание"));
    contents->setObjectName(QStringLiteral("HelpContentsAction"));
    connect(contents, &QAction::triggered, this, [this] { fHelpSystem->ShowContents(); });
    QAction* about = help->addAction(Tr("&О программе..."));
    about->setObjectName(QStringLiteral("AboutAction"));
    connect(about, &QAction::triggered, this, &TfmMainForm::ShowAbout);
}

int TfmMainForm::CurrentHelpTopic() const {
    const QStackedWidget* area = fTabs->currentIndex() == 0 ? fPageArea : fReportArea;
    return HelpTopicOf(area->currentWidget());
}

void TfmMainForm::ShowAbout() {
    // The about window names the database the session works on.
    qputenv("ZENTROP_ABOUT_DATABASE", fEnv.Database->DatabaseName().toUtf8());
    ShowAboutBox(Tr("Рабочее время"));
}

// The enterprise node and its four children each name a page key. The deviations node exists only
// with deviations enabled, and the work-group children are filled from the database by
// UpdateWorkGroupsTree.
void TfmMainForm::BuildMainTree() {
    TNodeItem* enterprise = AddNode(fMainTree, nullptr, Tr("Предприятие"), QStyle::SP_ComputerIcon,
                                    nkEnterprise, QStringLiteral("enterprise"));
    AddNode(fMainTree, enterprise, Tr("Люди"), QStyle::SP_DirHomeIcon, nkPage, QStringLiteral("people"));
    AddNode(fMainTree, enterprise, Tr("Праздники"), QStyle::SP_FileDialogInfoView, nkPage,
            QStringLiteral("holidays"));
    AddNode(fMainTree, enterprise, Tr("Реакции на праздники"), QStyle::SP_FileDialogDetailedView, nkPage,
            QStringLiteral("reactions"));
    AddNode(fMainTree, enterprise, Tr("Шаблоны расписаний"), QStyle::SP_FileDialogListView, nkPage,
            QStringLiteral("patterns"));
    if (GlobalOptions().HasDeviations)
        AddNode(fMainTree, nullptr, Tr("Отклонения"), QStyle::SP_MessageBoxWarning, nkDeviations,
                QStringLiteral("deviations"));
    fWorkGroupsNode = AddNode(fMainTree, nullptr, Tr("Рабочие группы"), QStyle::SP_DirIcon, nkWorkGroups,
                              QStringLiteral("workgroups"));
    UpdateWorkGroupsTree();
}

void TfmMainForm::BuildReportsTree() {
    // Each leaf opens its kind's report page under the kind's name.
    const auto addReports = [this](TNodeItem* folder, std::initializer_list<TReportKindID> kinds) {
        for (TReportKindID id : kinds) {
            const TReportKind& kind = ReportKindOf(id);
            AddNode(fReportsTree, folder, Tr(kind.Caption), QStyle::SP_FileIcon, nkPage, kind.Name);
        }
    };
    TNodeItem* root = AddNode(fReportsTree, nullptr, Tr("Отчеты"), QStyle::SP_DirOpenIcon, nkPage);
    if (GlobalOptions().HasDeviations)
        addReports(AddNode(fReportsTree, root, Tr("Стандартные отчеты"), QStyle::SP_DirIcon, nkPage),
                   {rkWorkTimeDev, rkTimesheetDev});
    addReports(AddNode(fReportsTree, root, Tr("Отчеты без учета отклонений"), QStyle::SP_DirIcon, nkPage),
               {rkWorkTime, rkLate, rkEarly, rkAbsent, rkTimesheet});
}

// Linear search of the work-group node's direct children by database ID; it returns null when the
// group is no longer listed.
TNodeItem* TfmMainForm::FindWorkGroupNode(int id) const {
    for (int i = 0; i < fWorkGroupsNode->childCount(); ++i) {
        auto* node = Node(fWorkGroupsNode->child(i));
        if (node->ID == id)
            return node;
    }
    return nullptr;
}

void TfmMainForm::UpdateWorkGroupsTree() {
    // A list that is still empty counts as expanded, so the first fill shows the groups opened.
    const bool expanded = fWorkGroupsNode->isExpanded() || fWorkGroupsNode->childCount() == 0;
    QTreeWidgetItem* selected = fMainTree->currentItem();
    // The selected group's ID, or -1 when the selection is not a work group, lets the same group
    // be reselected after its node is replaced.
    fOLDID = selected && selected->parent() == fWorkGroupsNode ? Node(selected)->ID : -1;
    // The open group's ID is kept, and fActiveNode is cleared because its node is deleted below;
    // it is pointed at the new node at the end.
    const int openGroup = fActiveNode && fActiveNode->Kind == nkWorkGroup ? fActiveNode->ID : -1;
    if (openGroup >= 0)
        fActiveNode = nullptr; // its node is rebuilt below

    // takeChildren detaches the items and qDeleteAll frees them, so every pointer to an old group
    // node is dangling from here on.
    qDeleteAll(fWorkGroupsNode->takeChildren());
    if (!fIBTransaction.InTransaction())
        fIBTransaction.StartTransaction();
    fIBSQL.SetSQL(QStringLiteral("select WG_ID,WG_NAME from WORKGROUPS order by 2"));
    // Each row yields one node, ordered by name. WG_ID becomes the node's ID, and WG_NAME with
    // trailing spaces cut becomes its caption, e.g. "Group A   " shows as "Group A".
    for (fIBSQL.ExecQuery(); !fIBSQL.Eof(); fIBSQL.Next()) {
        TNodeItem* node = AddNode(fMainTree, fWorkGroupsNode, {}, QStyle::SP_DirHomeIcon, nkWorkGroup,
                                  QStringLiteral("workgroup"), fIBSQL.Field(0).AsInteger());
        QString name = fIBSQL.Field(1).AsString();
        while (name.endsWith(u' '))
            name.chop(1);
        node->setText(0, name);
    }
    fIBSQL.Close();
    fWorkGroupsNode->setExpanded(expanded);

    TNodeItem* reselect = fOLDID >= 0 ? FindWorkGroupNode(fOLDID) : nullptr;
    // If the selected group has disappeared, the selection falls back to the work-group node
    // itself.
    if (fOLDID >= 0)
        fMainTree->setCurrentItem(reselect ? reselect : fWorkGroupsNode);
    // When the open group has gone, fActiveNode stays null and ShowPath with a null node clears
    // the status line.
    if (openGroup >= 0) {
        fActiveNode = FindWorkGroupNode(openGroup);
        if (fActiveNode)
            MarkActive(fActiveNode, true);
        ShowPath(fActiveNode, true);
    }
}

// The statement is closed first, then the schedule transaction is rolled back and started anew, so
// the next reads run in a new transaction.
void TfmMainForm::RestartTransaction() {
    fIBSQL.Close();
    if (fIBTransaction.InTransaction())
        fIBTransaction.Rollback();
    fIBTransaction.StartTransaction();
}

// Bold marks the node whose page is open; a null node is ignored.
void TfmMainForm::MarkActive(TNodeItem* node, bool active) {
    if (!node)
        return;
    QFont font = node->font(0);
    font.setBold(active);
    node->setFont(0, font);
}

// Builds the status text by walking from node up to its top-level item. On the schedule tab,
// "Люди" shows as "Предприятие\Люди". Without the root, as for reports, the top folder is dropped,
// so a report shows as "folder\report". withRoot also picks which status label is written.
void TfmMainForm::ShowPath(TNodeItem* node, bool withRoot) {
    QStringList captions;
    for (QTreeWidgetItem* item = node; item; item = item->parent())
        captions.prepend(item->text(0));
    if (!withRoot && !captions.isEmpty())
        captions.removeFirst();
    (withRoot ? fStatus : fReportStatus)->setText(node ? captions.join(u'\\') : QString());
}

QTreeWidgetItem* TfmMainForm::ActiveNode() const {
    return fActiveNode;
}
QTreeWidgetItem* TfmMainForm::ActiveReportNode() const {
    return fActiveTreeNode;
}

void TfmMainForm::DropPage(std::unique_ptr<TMainPage>& page, QStackedWidget* area) {
    if (!page)
        return;
    // A page asks to be closed through RequestClose, which runs after its own handler has
    // returned, so the page can go at once.
    if (QWidget* widget = page->Widget())
        area->removeWidget(widget);
    page.reset();
    // Index 0 is the empty page built with each tab.
    area->setCurrentIndex(0);
}

// Every page gets the statement it reads with and the area it lives in. The report flag decides
// which tab's close routine RequestClose ends in.
TPageContext TfmMainForm::PageContext(int id, QWidget* area, TFbStatement& statement, bool report) {
    TPageContext context;
    context.ID = id;
    context.Area = area;
    context.Statement = &statement;
    context.MainWindow = this;
    context.ReportBegin = fEnv.ReportBegin;
    context.ReportEnd = fEnv.ReportEnd;
    // Queued: a page asks from inside its own button's handler.
    context.RequestClose = [this, report] {
        QTimer::singleShot(0, this, [this, report] { report ? CloseReportsNode() : CloseActiveNode(); });
    };
    return context;
}

// Returns false, keeping everything open, when the page refuses to close. It also returns true
// when nothing is open.
bool TfmMainForm::CloseActiveNode() {
    if (!fActiveNode)
        return true;
    if (fActivePage) {
        TWaitCursor wait;
        if (!fActivePage->CanClose())
            return false;
    }
    DropPage(fActivePage, fPageArea);
    MarkActive(fActiveNode, false);
    fActiveNode = nullptr;
    fStatus->clear();
    fRefreshAction->setEnabled(false);
    return true;
}

// Same as CloseActiveNode for the report tab, without the wait cursor.
bool TfmMainForm::CloseReportsNode() {
    if (!fActiveTreeNode)
        return true;
    if (fActiveReportPage && !fActiveReportPage->CanClose())
        return false;
    DropPage(fActiveReportPage, fReportArea);
    MarkActive(fActiveTreeNode, false);
    fActiveTreeNode = nullptr;
    fReportStatus->clear();
    return true;
}

// Opening the node already open does nothing, and a page that refuses to close cancels the open.
void TfmMainForm::OpenNode(QTreeWidgetItem* item) {
    auto* node = Node(item);
    if (!node || node == fActiveNode || !CloseActiveNode())
        return;
    // The fresh transaction and the re-read of the groups come before the page, so a group deleted
    // by another user is caught before its page is built.
    RestartTransaction();
    const int id = node->ID;
    const bool workGroup = node->Kind == nkWorkGroup;
    // UpdateWorkGroupsTree may delete item, so the ID and kind are read first and a group node is
    // looked up again by ID.
    UpdateWorkGroupsTree(); // may replace the work-group nodes
    if (workGroup) {
        node = FindWorkGroupNode(id);
        if (!node) {
            AppMessageBox(
                Tr("Выбранная рабочая группа в базе данных уже не существует. Скорее всего, она была "
                   "удалена другим пользователем."),
                mbIconInformation);
            return;
        }
    }
    TWaitCursor wait;
    // A node without a factory still becomes active and shows its path, with the empty page left
    // in place.
    const TPageFactory* factory = fEnv.Pages ? fEnv.Pages->Find(node->PageKey) : nullptr;
    if (factory) {
        fActivePage = (*factory)(PageContext(id, fPageArea, fIBSQL, false));
        // A factory returning null leaves no node active and the node unmarked.
        if (!fActivePage)
            return;
        fPageArea->addWidget(fActivePage->Widget());
        fPageArea->setCurrentWidget(fActivePage->Widget());
    }
    fActiveNode = node;
    MarkActive(node, true);
    ShowPath(node, true);
    // F5 is enabled only for a page that can refresh.
    fRefreshAction->setEnabled(fActivePage && fActivePage->CanRefresh());
}

// A page that fails to refresh is reported and closed without asking CanClose. The group list is
// re-read in every case.
void TfmMainForm::RefreshActivePage() {
    if (!fActiveNode)
        return;
    TWaitCursor wait;
    RestartTransaction();
    if (fActivePage && fActivePage->CanRefresh() && !fActivePage->Refresh()) {
        AppMessageBox(Tr("Информация на открытой странице устарела. Страница будет закрыта."),
                      mbIconInformation);
        DropPage(fActivePage, fPageArea);
        MarkActive(fActiveNode, false);
        fActiveNode = nullptr;
        fStatus->clear();
        fRefreshAction->setEnabled(false);
    }
    UpdateWorkGroupsTree();
}

void TfmMainForm::OpenReportNode(QTreeWidgetItem* item) {
    auto* node = Node(item);
    // fReportOpened is true only while a report page is being built, so an activation arriving
    // during the build is ignored.
    if (!node || fReportOpened || !CloseReportsNode())
        return;
    const TPageFactory* factory = fEnv.Pages ? fEnv.Pages->Find(node->PageKey) : nullptr;
    if (!factory)
        return;
    fReportOpened = true;
    // Whatever was left from an earlier report is ended, so the bracket starts a fresh
    // transaction.
    fReportsSQL.Close();
    if (fReportTransaction.InTransaction())
        fReportTransaction.Rollback();
    // The report is built inside the report bracket, which ends whatever happens.
    struct TBracket {
        TfmMainForm& Form;
        TBracket(TfmMainForm& form) : Form(form) {
            if (Form.fEnv.ReportBegin)
                Form.fEnv.ReportBegin(Form.fReportsSQL);
            else
                Form.fReportTransaction.StartTransaction();
        }
        // The destructor ends the bracket and clears fReportOpened even when the factory throws,
        // and an exception while ending it is swallowed.
        ~TBracket() {
            Form.fReportOpened = false;
            try {
                if (Form.fEnv.ReportEnd)
                    Form.fEnv.ReportEnd(Form.fReportsSQL);
                else if (Form.fReportTransaction.InTransaction())
                    Form.fReportTransaction.Rollback();
            } catch (const std::exception&) {
                // A read-only transaction that cannot be rolled back is dropped with the attachment.
            }
        }
    };
    {
        // The bracket lasts only for the factory call, so the transaction ends as soon as the
        // factory returns.
        TBracket bracket(*this);
        fActiveReportPage = (*factory)(PageContext(node->ID, fReportArea, fReportsSQL, true));
    }
    if (!fActiveReportPage)
        return;
    fReportArea->addWidget(fActiveReportPage->Widget());
    fReportArea->setCurrentWidget(fActiveReportPage->Widget());
    // Unlike the schedule tab, a report node becomes active only when its page was built.
    fActiveTreeNode = node;
    MarkActive(node, true);
    ShowPath(node, false);
}

// The menu offers Open on any node. Refresh and Close are enabled only on the node whose page is
// open in that tree.
void TfmMainForm::ShowNodeMenu(QTreeWidget* tree, const QPoint& position) {
    auto* node = Node(tree->itemAt(position));
    if (!node)
        return;
    const bool reports = tree == fReportsTree;
    TNodeItem* open = reports ? fActiveTreeNode : fActiveNode;
    TMainPage* page = reports ? fActiveReportPage.get() : fActivePage.get();
    QMenu menu(tree);
    connect(menu.addAction(Tr("&Открыть")), &QAction::triggered, this,
            [this, node, reports] { reports ? OpenReportNode(node) : OpenNode(node); });
    QAction* refresh = menu.addAction(Tr("&Обновить"));
    refresh->setEnabled(node == open && page && page->CanRefresh());
    connect(refresh, &QAction::triggered, this, &TfmMainForm::RefreshActivePage);
    QAction* close = menu.addAction(Tr("&Закрыть"));
    close->setEnabled(node == open && page);
    connect(close, &QAction::triggered, this, [this, reports] {
        if (reports) {
            CloseReportsNode();
            return;
        }
        // Closing a schedule page from the menu also restarts the transaction and re-reads the
        // groups. A refused close changes nothing.
        if (CloseActiveNode()) {
            RestartTransaction();
            UpdateWorkGroupsTree();
        }
    });
    // exec blocks until the menu closes, so the QMenu on the stack outlives the triggered handlers
    // it runs.
    menu.exec(tree->viewport()->mapToGlobal(position));
}

// The trees are collapsed and both pages closed; a page that refuses to close stays open.
void TfmMainForm::ResetTabs() {
    fMainTree->collapseAll();
    fReportsTree->collapseAll();
    CloseActiveNode();
    CloseReportsNode();
    fTabs->setCurrentIndex(0);
}

// A refusal ignores the event and the window stays open. Otherwise confirmations and placement are
// saved and the dictionary released before the window closes.
void TfmMainForm::closeEvent(QCloseEvent* event) {
    bool close = true;
    try {
        close = Confirms().ConfirmAppMessageBox(CONFIRM_EXIT, mrYes,
                                                Tr("Вы действительно хотите закрыть программу?"),
                                                mbIconQuestion | mbYesNo) == mrYes;
    } catch (const std::exception&) {
        close = true; // a failure while asking must not keep the program open
    }
    if (!close) {
        event->ignore();
        return;
    }
    try {
        Confirms().SaveToINI();
        SavePlacement();
    } catch (const std::exception&) {
        // Settings that cannot be written do not stop the exit.
    }
    ReleaseDictionary();
    event->accept();
}

// The geometry is written as Base64 in Latin-1, so the binary state fits a string setting.
void TfmMainForm::SavePlacement() {
    if (fEnv.Settings)
        fEnv.Settings->WriteString(kPlacementSection, QStringLiteral("Geometry"),
                                   QString::fromLatin1(saveGeometry().toBase64()));
}

void TfmMainForm::RestorePlacement() {
    const QString geometry =
        fEnv.Settings ? fEnv.Settings->ReadString(kPlacementSection, QStringLiteral("Geometry"), {})
                      : QString();
    // A missing or unreadable saved geometry falls back to a window of 1000 by 700.
    if (geometry.isEmpty() || !restoreGeometry(QByteArray::fromBase64(geometry.toLatin1())))
        resize(1000, 700);
}
