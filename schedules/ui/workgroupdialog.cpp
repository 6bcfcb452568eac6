/*
 * Edits a work group's name, schedule pattern and start date through a TWorkGroupEditor. When the
 * editor has work-group flags, it also edits the option to ignore intermediate entries and exits,
 * and a list of zones checked as workplaces. ShowEditor fills the controls from the editor once,
 * at construction. accept copies them back with TakeFields and closes only when the editor's
 * CheckCanClose agrees, moving focus to the field at fault otherwise. Whether the zone controls
 * exist is tested through fZones or fIgnoreIntermediate.
 */
#include "workgroupdialog.h"

#include "dialogbuttons.h"
#include "uihelpers.h"
#include "workgroupeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// WG_NAME holds 30 characters.
constexpr int kMaxNameLength = 30;

// Gives a control an object name, for finding it by name, and the name a screen reader speaks, and
// returns it for chaining.
template <class TControl>
TControl* Named(TControl* control, const char* name, const QString& accessibleName) {
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(accessibleName);
    return control;
}

// A field label without its colon, as a screen reader says it.
QString Spoken(const char* caption) {
    // The translated caption without its trailing colon; a caption with no colon is returned as
    // is.
    QString text = Tr(caption);
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

} // namespace

TfmWorkGroupDialog::TfmWorkGroupDialog(TWorkGroupEditor& editor, TConfirms& confirms, QWidget* parent)
    : QDialog(parent), fEditor(editor), fConfirms(confirms) {
    setObjectName(QStringLiteral("WorkGroupDialog"));
    setWindowTitle(editor.Caption());
    setAccessibleName(editor.Caption());
    auto* column = new QVBoxLayout(this);
    BuildFields(column);
    // The checkbox and zone list are built only when the editor has work-group flags; otherwise
    // both stay null.
    if (editor.HasWorkGroupFlags())
        BuildZones(column);
    BuildButtons(column);
    ShowEditor();
    fName->setFocus();
}

void TfmWorkGroupDialog::BuildFields(QVBoxLayout* column) {
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    fName = Named(new QLineEdit(this), "NameEdit", Spoken("Название рабочей группы:"));
    // Input stops at the column length, so a longer name can never reach the editor.
    fName->setMaxLength(kMaxNameLength);
    form->addRow(Tr("Название рабочей группы:"), fName);

    fPattern = Named(new QComboBox(this), "PatternCombo", Spoken("Шаблон расписания:"));
    form->addRow(Tr("Шаблон расписания:"), fPattern);

    // Dates use the Russian long format regardless of the system locale, so the width below is
    // measured in the same locale.
    const QLocale russian(QLocale::Russian);
    fStart = Named(new QDateEdit(this), "StartDateEdit", Spoken("Начало действия расписания:"));
    fStart->setLocale(russian);
    fStart->setDisplayFormat(russian.dateFormat(QLocale::LongFormat));
    fStart->setCalendarPopup(true);
    // The long form with the weekday is wide: room for the longest day and month names and the arrow.
    fStart->setMinimumWidth(
        fStart->fontMetrics().horizontalAdvance(russian.toString(QDate(2026, 9, 30), QLocale::LongFormat)) +
        fStart->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 24);
    form->addRow(Tr("Начало действия расписания:"), fStart);
    column->addLayout(form);
}

void TfmWorkGroupDialog::BuildZones(QVBoxLayout* column) {
    fIgnoreIntermediate = new QCheckBox(Tr("Игнорировать промежуточные входы-выходы"), this);
    Named(fIgnoreIntermediate, "IgnoreIntermediateCheck", fIgnoreIntermediate->text());
    column->addWidget(fIgnoreIntermediate);

    auto* box = Named(new QGroupBox(Tr("Зоны, являющиеся рабочим местом"), this), "ZonesBox",
                      Tr("Зоны, являющиеся рабочим местом"));
    auto* boxColumn = new QVBoxLayout(box);
    fZones = Named(new QListWidget(box), "ZoneList", Tr("Зоны, являющиеся рабочим местом"));
    boxColumn->addWidget(fZones);
    column->addWidget(box, 1);
}

void TfmWorkGroupDialog::BuildButtons(QVBoxLayout* column) {
    fButtons = new TEnterCancelHelpButtons(*this, HelpContext);
    fButtons->setObjectName(QStringLiteral("DialogButtons"));
    fButtons->Enter()->setText(Tr("ОК"));
    Named(fButtons->Enter(), "OkButton", Tr("ОК"));
    Named(fButtons->Cancel(), "CancelButton", Tr("Отмена"));
    Named(fButtons->Help(), "HelpButton", Tr("Помощь"));
    column->addWidget(fButtons);

    setTabOrder(fName, fPattern);
    setTabOrder(fPattern, fStart);
    QWidget* last = fStart;
    // A non-null checkbox means the zone controls exist, so tab moves through them between the
    // date and the buttons.
    if (fIgnoreIntermediate) {
        setTabOrder(fStart, fIgnoreIntermediate);
        setTabOrder(fIgnoreIntermediate, fZones);
        last = fZones;
    }
    setTabOrder(last, fButtons->Enter());
    setTabOrder(fButtons->Enter(), fButtons->Cancel());
    setTabOrder(fButtons->Cancel(), fButtons->Help());
}

void TfmWorkGroupDialog::ShowEditor() {
    fName->setText(fEditor.Name());
    // Row 0 is the no-pattern entry and the choices follow, so the editor's pattern index is taken
    // and returned as the combo row itself; a negative index shows row 0.
    fPattern->addItem(TWorkGroupEditor::NoPatternText());
    for (const TPatternChoice& choice : fEditor.PatternChoices())
        fPattern->addItem(choice.Name);
    fPattern->setCurrentIndex(std::max(fEditor.PatternIndex(), 0));
    fStart->setDate(fEditor.Start());
    if (!fZones)
        return;
    fIgnoreIntermediate->setChecked(fEditor.IgnoreIntermediate());
    int firstCheckable = 0;
    for (const TWorkZone& zone : fEditor.Zones().Items()) {
        auto* item = new QListWidgetItem(zone.Text, fZones);
        // The zone number rides on each row, while TakeFields matches rows to zones by position.
        item->setData(Qt::UserRole, zone.Number);
        if (zone.Enabled()) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(zone.Checked ? Qt::Checked : Qt::Unchecked);
        } else {
            // Zone 0 is never a workplace: shown greyed and unchecked, out of reach of the menu.
            item->setFlags(Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // When the disabled zone is the first row, the check menu starts at row 1 so it never
            // touches it.
            if (fZones->count() == 1)
                firstCheckable = 1;
        }
    }
    AddCheckListMenu(*fZones, Tr("Выделить все"), Tr("Убрать выделение"), Tr("Инвертировать выделение"),
                     firstCheckable);
}

void TfmWorkGroupDialog::TakeFields() {
    fEditor.SetName(fName->text());
    fEditor.SetPatternIndex(fPattern->currentIndex());
    fEditor.SetStart(fStart->date());
    if (!fZones)
        return;
    fEditor.SetIgnoreIntermediate(fIgnoreIntermediate->isChecked());
    for (int i = 0; i < fZones->count(); ++i)
        fEditor.Zones().SetChecked(i, fZones->item(i)->checkState() == Qt::Checked);
}

void TfmWorkGroupDialog::accept() {
    // The fields are copied before the check, so CheckCanClose judges what is on screen.
    TakeFields();
    // On refusal the dialog stays open and focus goes to the first field that still fails: an
    // empty name, then an unaccepted start date, otherwise the zone list when there is one.
    if (!fEditor.CheckCanClose(fConfirms)) {
        // The refusals concern the name and the start date; the zone question keeps the dialog
        // open on the list.
        if (fEditor.Name().isEmpty())
            fName->setFocus();
        else if (!fEditor.StartAccepted())
            fStart->setFocus();
        else if (fZones)
            fZones->setFocus();
        return;
    }
    QDialog::accept();
}
