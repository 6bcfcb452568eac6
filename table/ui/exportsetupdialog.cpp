/*
 * Builds the export setup dialog: a tab widget whose first page, "Общие", holds the comment field
 * and the check list, plus a row of buttons. Callers fill the list with AddItem and may add pages.
 * Each added page is wrapped in a holder widget that takes the first page's margins, and its
 * fields are put before the buttons in the tab order. accept runs the export callback and then
 * needs at least one checked item before the dialog closes.
 */
#include "exportsetupdialog.h"

#include "dialogbuttons.h"
#include "messagebox.h"
#include "translation.h"
#include "uihelpers.h"
#include "windowplacement.h"
#include "zentroperror.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

TfmExportSetup::TfmExportSetup(QWidget* owner) : QDialog(owner), fPages(new QTabWidget(this)) {
    setObjectName(QStringLiteral("fmExportSetup"));
    setWindowTitle(Tr("Экспорт отчета"));
    fPages->setObjectName(QStringLiteral("PageControl1"));
    fPages->setAccessibleName(Tr("Страницы"));
    // GeneralPage must run first: it creates fComment, focused below, and page 0, whose margins
    // AddPage copies.
    fPages->addTab(GeneralPage(), Tr("Общие"));

    fButtons = new TEnterCancelHelpButtons(*this, HelpContext);
    fButtons->Enter()->setText(Tr("Экспорт"));
    fButtons->Enter()->setObjectName(QStringLiteral("btExport"));
    fButtons->Cancel()->setObjectName(QStringLiteral("btCancel"));
    fButtons->Help()->setObjectName(QStringLiteral("btHelp"));
    // Accessible names copy the texts, so they are set after "Экспорт" replaces the Enter button's
    // text.
    for (QPushButton* button : {fButtons->Enter(), fButtons->Cancel(), fButtons->Help()})
        button->setAccessibleName(button->text());

    auto* column = new QVBoxLayout(this);
    column->addWidget(fPages, 1);
    column->addWidget(fButtons);
    const QFontMetrics metrics = fontMetrics();
    // About 70 average characters by 22 lines, but never smaller than the layout's size hint.
    resize(QSize(metrics.averageCharWidth() * 70, metrics.height() * 22).expandedTo(sizeHint()));
    RememberPlacement(*this, QStringLiteral("ExportSetup"));
    fComment->setFocus();
    TranslateWindow(this);
}

QWidget* TfmExportSetup::GeneralPage() {
    auto* page = new QWidget(fPages);
    page->setObjectName(QStringLiteral("tsGeneral"));
    auto* column = new QVBoxLayout(page);

    fComment = new QLineEdit(page);
    fComment->setObjectName(QStringLiteral("edComment"));
    fComment->setAccessibleName(Tr("Комментарий"));
    auto* label = new QLabel(Tr("Комментарий:"), page);
    label->setBuddy(fComment);
    column->addWidget(label);
    column->addWidget(fComment);

    auto* box = new QGroupBox(Tr("Данные для экспорта:"), page);
    box->setObjectName(QStringLiteral("gbDataToExport"));
    auto* boxColumn = new QVBoxLayout(box);
    fDataToExport = new QListWidget(box);
    fDataToExport->setObjectName(QStringLiteral("clbDataToExport"));
    fDataToExport->setAccessibleName(Tr("Данные для экспорта"));
    AddCheckListMenu(*fDataToExport, Tr("Выбрать все"), Tr("Убрать выделение"),
                     Tr("Инвертировать выделение"));
    boxColumn->addWidget(fDataToExport);
    column->addWidget(box, 1);
    return page;
}

QString TfmExportSetup::Comment() const {
    return fComment->text();
}

void TfmExportSetup::SetComment(const QString& comment) {
    fComment->setText(comment);
}

void TfmExportSetup::AddItem(const QString& caption, bool checked) {
    auto* item = new QListWidgetItem(caption, fDataToExport);
    // Checkable and selectable but not editable, so captions stay as given.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The first item takes the keyboard (Space ticks it) without looking selected.
    if (!fDataToExport->currentItem())
        fDataToExport->setCurrentItem(item, QItemSelectionModel::NoUpdate);
}

QStringList TfmExportSetup::Items() const {
    QStringList items;
    for (int i = 0; i < fDataToExport->count(); ++i)
        items << fDataToExport->item(i)->text();
    return items;
}

bool TfmExportSetup::Checked(int index) const {
    const QListWidgetItem* item = fDataToExport->item(index);
    // item() gives null for an index outside the list, which is raised as ERangeError.
    if (!item)
        throw ERangeError::InvalidIndex(index);
    return item->checkState() == Qt::Checked;
}

void TfmExportSetup::SetChecked(int index, bool checked) {
    QListWidgetItem* item = fDataToExport->item(index);
    if (!item)
        throw ERangeError::InvalidIndex(index);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int TfmExportSetup::CheckedCount() const {
    int count = 0;
    for (int i = 0; i < fDataToExport->count(); ++i)
        count += fDataToExport->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return count;
}

int TfmExportSetup::PageOf(const QWidget* control) const {
    for (int i = 0; i < fPages->count(); ++i)
        if (fPages->widget(i)->isAncestorOf(control))
            return i;
    return -1;
}

void TfmExportSetup::AddPage(QWidget* page, const QString& caption) {
    // An added page sits inside a holder on some tab, so adding it twice is caught here.
    if (PageOf(page) >= 0)
        throw EZentropError(Tr("Same page already present"));
    auto* holder = new QWidget(fPages);
    holder->setObjectName(page->objectName() + QStringLiteral("Page"));
    auto* column = new QVBoxLayout(holder);
    // The border of the first page.
    column->setContentsMargins(fPages->widget(0)->layout()->contentsMargins());
    column->addWidget(page);
    // Shown again, since RemovePage with noDelete hides it.
    page->show();
    fPages->addTab(holder, caption);
    KeepButtonsLast(page);
}

void TfmExportSetup::KeepButtonsLast(QWidget* page) {
    // The page's fields follow it in the focus chain; the last one Tab reaches goes before the buttons.
    QWidget* last = page->focusPolicy() & Qt::TabFocus ? page : nullptr;
    for (QWidget* next = page->nextInFocusChain(); page->isAncestorOf(next); next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus)
            last = next;
    // A page with nothing reachable by Tab leaves the tab order untouched.
    if (!last)
        return;
    // Chaining all three keeps "Экспорт", "Отмена", "Помощь" in order after the page's last field.
    QWidget::setTabOrder(last, fButtons->Enter());
    QWidget::setTabOrder(fButtons->Enter(), fButtons->Cancel());
    QWidget::setTabOrder(fButtons->Cancel(), fButtons->Help());
}

void TfmExportSetup::RemovePage(QWidget* page, bool noDelete) {
    // "Общие" is the dialog's own: only added pages go.
    const int index = PageOf(page);
    // Index 0 is the dialog's own page and -1 means no page, so both are rejected.
    if (index < 1)
        throw EZentropError(Tr("Unknown page"));
    // The holder is deleted when this scope ends, after its tab is removed, and its children go
    // with it.
    const std::unique_ptr<QWidget> holder(fPages->widget(index));
    fPages->removeTab(index);
    if (noDelete) {
        // Moving page to the dialog before the holder is deleted is what spares it.
        page->setParent(this);
        page->hide();
    }
}

void TfmExportSetup::accept() {
    if (fOnExportClick) {
        try {
            fOnExportClick();
        } catch (const EZentropError& error) {
            // Only EZentropError is caught; the message is shown and the dialog stays open. Other
            // exceptions pass on.
            AppMessageBox(error.Message(), mbIconError | mbOK);
            return;
        }
    }
    // Checked after the callback, so the callback runs even when nothing is checked.
    if (CheckedCount() == 0) {
        // Switches to the first page so the list is visible before it takes focus.
        fPages->setCurrentIndex(0);
        fDataToExport->setFocus();
        AppMessageBox(Tr("Необходимо отметить данные для экспорта."), mbIconWarning | mbOK);
        return;
    }
    QDialog::accept();
}
