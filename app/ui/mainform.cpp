#include "mainform.h"

#include "chinifile.h"
#include "confirms.h"
#include "fbdatabase.h"
#include "globaloptions.h"
#include "messagebox.h"
#include "programsetupdialog.h"
#include "translation.h"
#include "uihelpers.h"
#include "treenodehandlers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kPlacementSection = QStringLiteral("ZENTROP_MAIN");

TNodeItem* Node(QTreeWidgetItem* item) { return static_cast<TNodeItem*>(item); }

QIcon Picture(QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); }

TNodeItem* AddNode(QTreeWidget* tree, QTreeWidgetItem* parent, const char* caption, QStyle::StandardPixmap picture,
                   std::uint8_t kind, int id = 0) {
    TreeNodeHandlers handlers;
    handlers.ID = id;
    handlers.Kind = kind;
    auto* node = new TNodeItem(Tr(caption), std::move(handlers));
    node->setIcon(0, Picture(picture));
    if (parent)
        parent->addChild(node);
    else
        tree->addTopLevelItem(node);
    return node;
}

QTreeWidget* NewTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->header()->setStretchLastSection(true);
    return tree;
}

} // namespace

TfmMainForm::TfmMainForm(TEnvironment environment, QWidget* parent)
    : QMainWindow(parent), fEnv(std::move(environment)), fIBTransaction(*fEnv.Database),
      fIBSQL(*fEnv.Database, &fIBTransaction), fReportTransaction(*fEnv.Database, {QStringLiteral("read")}),
      fReportsSQL(*fEnv.Database, &fReportTransaction) {
    setWindowTitle(QApplication::applicationDisplayName());
    fTabs = new QTabWidget(this);
    setCentralWidget(fTabs);

    auto buildTab = [this](const char* caption, QTreeWidget*& tree, QStackedWidget*& area, QLabel*& status) {
        auto* tab = new QWidget(fTabs);
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* splitter = new QSplitter(Qt::Horizontal, tab);
        tree = NewTree(splitter);
        area = new QStackedWidget(splitter);
        area->addWidget(new QWidget(area)); // the empty page
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({260, 740});
        status = new QLabel(tab);
        layout->addWidget(splitter, 1);
        layout->addWidget(status);
        fTabs->addTab(tab, Tr(caption));
    };
    buildTab("Расписание", fMainTree, fPageArea, fStatus);
    buildTab("Отчеты", fReportsTree, fReportArea, fReportStatus);

    connect(fMainTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { OpenNode(item); });
    connect(fReportsTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenReportNode(item); });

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
    if (fActiveNode && fActiveNode->Handlers.Close)
        fActiveNode->Handlers.Close(fActiveNode->Handlers.ID);
    if (fActiveTreeNode && fActiveTreeNode->Handlers.Close)
        fActiveTreeNode->Handlers.Close(fActiveTreeNode->Handlers.ID);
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

void TfmMainForm::BuildMenu() {
    QMenu* file = menuBar()->addMenu(Tr("&Файл"));
    file->addAction(Tr("Параметры &печати таблиц..."))->setEnabled(false);
    file->addAction(Tr("Настройки печати..."))->setEnabled(false);
    QAction* theme = file->addAction(Tr("Установить тему..."));
    theme->setEnabled(bool(fEnv.ChooseTheme));
    connect(theme, &QAction::triggered, this, [this] { fEnv.ChooseTheme([this] { ResetTabs(); }); });
    file->addSeparator();
    connect(file->addAction(Tr("&Выход")), &QAction::triggered, this, &QWidget::close);

    QMenu* actions = menuBar()->addMenu(Tr("&Действия"));
    actions->addAction(Tr("Заблокировать отклонения..."))->setEnabled(false);
    fRefreshAction = actions->addAction(Tr("Обновить &открытую страницу (на вкладке \"Расписание\")"));
    fRefreshAction->setShortcut(Qt::Key_F5);
    fRefreshAction->setEnabled(false);
    connect(fRefreshAction, &QAction::triggered, this, &TfmMainForm::RefreshActivePage);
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
    help->addAction(Tr("&Помощь"))->setEnabled(false);
    help->addAction(Tr("&Содержание"))->setEnabled(false);
    help->addAction(Tr("&О программе..."))->setEnabled(false);
}

void TfmMainForm::BuildMainTree() {
    TNodeItem* enterprise = AddNode(fMainTree, nullptr, "Предприятие", QStyle::SP_ComputerIcon, nkEnterprise);
    AddNode(fMainTree, enterprise, "Люди", QStyle::SP_DirHomeIcon, nkPage);
    AddNode(fMainTree, enterprise, "Праздники", QStyle::SP_FileDialogInfoView, nkPage);
    AddNode(fMainTree, enterprise, "Реакции на праздники", QStyle::SP_FileDialogDetailedView, nkPage);
    AddNode(fMainTree, enterprise, "Шаблоны расписаний", QStyle::SP_FileDialogListView, nkPage);
    if (GlobalOptions().HasDeviations)
        AddNode(fMainTree, nullptr, "Отклонения", QStyle::SP_MessageBoxWarning, nkDeviations);
    fWorkGroupsNode = AddNode(fMainTree, nullptr, "Рабочие группы", QStyle::SP_DirIcon, nkWorkGroups);
    UpdateWorkGroupsTree();
}

void TfmMainForm::BuildReportsTree() {
    TNodeItem* root = AddNode(fReportsTree, nullptr, "Отчеты", QStyle::SP_DirOpenIcon, nkPage);
    if (GlobalOptions().HasDeviations) {
        TNodeItem* standard = AddNode(fReportsTree, root, "Стандартные отчеты", QStyle::SP_DirIcon, nkPage);
        AddNode(fReportsTree, standard, "Рабочее время с учетом отклонений", QStyle::SP_FileIcon, nkPage);
        AddNode(fReportsTree, standard, "Стандартный табель с учетом отклонений", QStyle::SP_FileIcon, nkPage);
    }
    TNodeItem* plain = AddNode(fReportsTree, root, "Отчеты без учета отклонений", QStyle::SP_DirIcon, nkPage);
    for (const char* report : {"Рабочее время", "Опоздавшие", "Ушедшие раньше", "Неявившиеся", "Стандартный табель"})
        AddNode(fReportsTree, plain, report, QStyle::SP_FileIcon, nkPage);
}

TNodeItem* TfmMainForm::FindWorkGroupNode(int id) const {
    for (int i = 0; i < fWorkGroupsNode->childCount(); ++i) {
        auto* node = Node(fWorkGroupsNode->child(i));
        if (node->Handlers.ID == id)
            return node;
    }
    return nullptr;
}

void TfmMainForm::UpdateWorkGroupsTree() {
    const bool expanded = fWorkGroupsNode->isExpanded() || fWorkGroupsNode->childCount() == 0;
    QTreeWidgetItem* selected = fMainTree->currentItem();
    fOLDID = selected && selected->parent() == fWorkGroupsNode ? Node(selected)->Handlers.ID : -1;
    const int openGroup =
        fActiveNode && fActiveNode->Handlers.Kind == nkWorkGroup ? fActiveNode->Handlers.ID : -1;
    if (openGroup >= 0)
        fActiveNode = nullptr; // its node is rebuilt below

    qDeleteAll(fWorkGroupsNode->takeChildren());
    if (!fIBTransaction.InTransaction())
        fIBTransaction.StartTransaction();
    fIBSQL.SetSQL(QStringLiteral("select WG_ID,WG_NAME from WORKGROUPS order by 2"));
    for (fIBSQL.ExecQuery(); !fIBSQL.Eof(); fIBSQL.Next()) {
        TNodeItem* node = AddNode(fMainTree, fWorkGroupsNode, "", QStyle::SP_DirHomeIcon, nkWorkGroup,
                                  fIBSQL.Field(0).AsInteger());
        QString name = fIBSQL.Field(1).AsString();
        while (name.endsWith(u' '))
            name.chop(1);
        node->setText(0, name);
    }
    fIBSQL.Close();
    fWorkGroupsNode->setExpanded(expanded);

    TNodeItem* reselect = fOLDID >= 0 ? FindWorkGroupNode(fOLDID) : nullptr;
    if (fOLDID >= 0)
        fMainTree->setCurrentItem(reselect ? reselect : fWorkGroupsNode);
    if (openGroup >= 0) {
        fActiveNode = FindWorkGroupNode(openGroup);
        if (fActiveNode)
            MarkActive(fActiveNode, true);
        ShowPath(fActiveNode, true);
    }
}

void TfmMainForm::RestartTransaction() {
    fIBSQL.Close();
    if (fIBTransaction.InTransaction())
        fIBTransaction.Rollback();
    fIBTransaction.StartTransaction();
}

void TfmMainForm::MarkActive(TNodeItem* node, bool active) {
    if (!node)
        return;
    QFont font = node->font(0);
    font.setBold(active);
    node->setFont(0, font);
}

void TfmMainForm::ShowPath(TNodeItem* node, bool withRoot) {
    QStringList captions;
    for (QTreeWidgetItem* item = node; item; item = item->parent())
        captions.prepend(item->text(0));
    if (!withRoot && !captions.isEmpty())
        captions.removeFirst();
    (withRoot ? fStatus : fReportStatus)->setText(node ? captions.join(u'\\') : QString());
}

QTreeWidgetItem* TfmMainForm::ActiveNode() const { return fActiveNode; }
QTreeWidgetItem* TfmMainForm::ActiveReportNode() const { return fActiveTreeNode; }

bool TfmMainForm::CloseActiveNode() {
    if (!fActiveNode)
        return true;
    if (fActiveNode->Handlers.Close) {
        TWaitCursor wait;
        if (!fActiveNode->Handlers.Close(fActiveNode->Handlers.ID))
            return false;
    }
    MarkActive(fActiveNode, false);
    fActiveNode = nullptr;
    fStatus->clear();
    fPageArea->setCurrentIndex(0);
    fRefreshAction->setEnabled(false);
    return true;
}

bool TfmMainForm::CloseReportsNode() {
    if (!fActiveTreeNode)
        return true;
    QApplication::processEvents();
    if (fActiveTreeNode->Handlers.Close && !fActiveTreeNode->Handlers.Close(fActiveTreeNode->Handlers.ID))
        return false;
    MarkActive(fActiveTreeNode, false);
    fActiveTreeNode = nullptr;
    fReportStatus->clear();
    fReportArea->setCurrentIndex(0);
    return true;
}

void TfmMainForm::OpenNode(QTreeWidgetItem* item) {
    auto* node = Node(item);
    if (!node || node == fActiveNode || !CloseActiveNode())
        return;
    RestartTransaction();
    const int id = node->Handlers.ID;
    const bool workGroup = node->Handlers.Kind == nkWorkGroup;
    UpdateWorkGroupsTree(); // may replace the work-group nodes
    if (workGroup) {
        node = FindWorkGroupNode(id);
        if (!node) {
            AppMessageBox(Tr("Выбранная рабочая группа в базе данных уже не существует. Скорее всего, она была "
                             "удалена другим пользователем."),
                          mbIconInformation);
            return;
        }
    }
    TWaitCursor wait;
    QApplication::processEvents();
    if (node->Handlers.Open && !node->Handlers.Open(id, fPageArea, fIBSQL))
        return;
    fActiveNode = node;
    MarkActive(node, true);
    ShowPath(node, true);
    fRefreshAction->setEnabled(bool(node->Handlers.Refresh));
}

void TfmMainForm::RefreshActivePage() {
    if (!fActiveNode)
        return;
    TWaitCursor wait;
    RestartTransaction();
    if (fActiveNode->Handlers.Refresh && !fActiveNode->Handlers.Refresh(fActiveNode->Handlers.ID)) {
        AppMessageBox(Tr("Информация на открытой странице устарела. Страница будет закрыта."), mbIconInformation);
        if (fActiveNode->Handlers.Close)
            fActiveNode->Handlers.Close(fActiveNode->Handlers.ID);
        MarkActive(fActiveNode, false);
        fActiveNode = nullptr;
        fStatus->clear();
        fRefreshAction->setEnabled(false);
    }
    UpdateWorkGroupsTree();
}

void TfmMainForm::OpenReportNode(QTreeWidgetItem* item) {
    auto* node = Node(item);
    if (!node || fReportOpened || !CloseReportsNode())
        return;
    fReportOpened = true;
    fReportsSQL.Close();
    if (fReportTransaction.InTransaction())
        fReportTransaction.Rollback();
    bool opened = false;
    if (node->Handlers.Open) {
        try {
            if (fEnv.ReportBegin)
                fEnv.ReportBegin(fReportsSQL);
            QApplication::processEvents();
            opened = node->Handlers.Open(node->Handlers.ID, fReportArea, fReportsSQL);
        } catch (...) {
            if (fEnv.ReportEnd)
                fEnv.ReportEnd(fReportsSQL);
            fReportOpened = false;
            throw;
        }
        if (fEnv.ReportEnd)
            fEnv.ReportEnd(fReportsSQL);
    }
    fReportOpened = false;
    if (!opened)
        return;
    fActiveTreeNode = node;
    MarkActive(node, true);
    ShowPath(node, false);
}

void TfmMainForm::ResetTabs() {
    fMainTree->collapseAll();
    fReportsTree->collapseAll();
    CloseActiveNode();
    CloseReportsNode();
    fTabs->setCurrentIndex(0);
}

void TfmMainForm::closeEvent(QCloseEvent* event) {
    bool close = true;
    try {
        close = Confirms().ConfirmAppMessageBox(CONFIRM_EXIT, mrYes, Tr("Вы действительно хотите закрыть программу?"),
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

void TfmMainForm::SavePlacement() {
    if (fEnv.Settings)
        fEnv.Settings->WriteString(kPlacementSection, QStringLiteral("Geometry"),
                                   QString::fromLatin1(saveGeometry().toBase64()));
}

void TfmMainForm::RestorePlacement() {
    const QString geometry =
        fEnv.Settings ? fEnv.Settings->ReadString(kPlacementSection, QStringLiteral("Geometry"), {}) : QString();
    if (geometry.isEmpty() || !restoreGeometry(QByteArray::fromBase64(geometry.toLatin1())))
        resize(1000, 700);
}
