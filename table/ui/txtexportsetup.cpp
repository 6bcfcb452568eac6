/*
 * Builds the text-export format page and moves values between its controls and
 * TTextExportSettings. The constructor stacks the row-delimiter group, the column-delimiter group
 * and the time-format group, then loads default settings through SetSettings. Settings reads the
 * controls back, and SetSettings writes them. TestInput picks the check that matches whether the
 * delimiter groups are shown. When the check fails, it brings the failing control's tab page
 * forward and focuses the control before the exception goes on. UpdateDigitsEnabled keeps the
 * digits field enabled only while the hours format is selected.
 */
#include "txtexportsetup.h"

#include "parseeditor.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The accessible name is the translated caption as shown, set after construction so it matches the
// box's text.
QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(Tr(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(box->text());
    return box;
}

QGroupBox* GroupBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QGroupBox(Tr(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(box->title());
    return box;
}

// Brings the tab page holding field to the front, wherever the page was put, and focuses field.
void ShowAndFocus(QWidget* field) {
    // Walks every ancestor, so each enclosing QTabWidget, nested ones included, switches to the
    // page that contains field.
    for (QWidget* ancestor = field->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(ancestor))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(field))
                    tabs->setCurrentIndex(i);
    field->setFocus(Qt::OtherFocusReason);
}

} // namespace

// The groups are created first because SetSettings dereferences every control field; calling it
// earlier would use null pointers. The stretch keeps the groups packed at the top.
TfmTxtExportSetup::TfmTxtExportSetup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fmTxtExportSetup"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(RowDelimiterBox());
    column->addWidget(ColumnDelimiterBox());
    column->addWidget(TimeFormatGroup());
    column->addStretch(1);
    SetSettings(TTextExportSettings());
}

// The field name is the group caption without its trailing colon, so "Разделитель между строками:"
// gives "Разделитель между строками". It serves as both the editor's field name and its accessible
// name.
TfrmParseEditor* TfmTxtExportSetup::DelimiterEditor(QWidget* parent, const char* name, const QString& caption,
                                                    const QStringList& history) {
    auto* editor = new TfrmParseEditor(parent);
    editor->setObjectName(QString::fromLatin1(name));
    QString fieldName = caption;
    if (fieldName.endsWith(u':'))
        fieldName.chop(1);
    editor->SetFieldName(fieldName);
    editor->setAccessibleName(fieldName);
    editor->SetHistoryList(history);
    return editor;
}

QGroupBox* TfmTxtExportSetup::RowDelimiterBox() {
    // The group is kept in a field so SetDelimitersShown can hide it later.
    QGroupBox* box = fRowDelimiterBox = GroupBox(this, "gbRowDelimiter", "Разделитель между строками:");
    auto* column = new QVBoxLayout(box);
    fRowDelimiter =
        DelimiterEditor(box, "cbRowDelimiter", box->title(), TTextExportSettings::RowDelimiterHistory());
    fLastRowDelimit = CheckBox(box, "cbLastRowDelimit", "Ставить после последней строки");
    column->addWidget(fRowDelimiter);
    column->addWidget(fLastRowDelimit);
    return box;
}

QGroupBox* TfmTxtExportSetup::ColumnDelimiterBox() {
    QGroupBox* box = fColumnDelimiterBox =
        GroupBox(this, "gbColumnDelimiter", "Разделитель между столбцами:");
    auto* column = new QVBoxLayout(box);
    fColDelimiter =
        DelimiterEditor(box, "cbColumnDelimiter", box->title(), TTextExportSettings::ColDelimiterHistory());
    fFirstColumnDelimit = CheckBox(box, "cbFirstColumnDelimit", "Ставить перед первым столбцом");
    fLastColumnDelimit = CheckBox(box, "cbLastColumnDelimit", "Ставить после последнего столбца");
    column->addWidget(fColDelimiter);
    column->addWidget(fFirstColumnDelimit);
    column->addWidget(fLastColumnDelimit);
    return box;
}

QGroupBox* TfmTxtExportSetup::TimeFormatGroup() {
    fTimeFormatBox = GroupBox(this, "gbTimeFormat", "Формат времени:");
    auto* row = new QHBoxLayout(fTimeFormatBox);
    fTimeFormats = new QListWidget(fTimeFormatBox);
    fTimeFormats->setObjectName(QStringLiteral("lbTimeFormat"));
    fTimeFormats->setAccessibleName(Tr("Формат времени"));
    // In the order of TTimeFormat.
    fTimeFormats->addItems({Tr("Часы:Минуты"), Tr("Часы"), Tr("Минуты")});
    // The three items and no empty room below them.
    fTimeFormats->setFixedHeight(fTimeFormats->sizeHintForRow(0) * fTimeFormats->count() +
                                 2 * fTimeFormats->frameWidth());
    // The allowed range comes from the settings' own constants, so the spin box cannot hold a
    // value those bounds reject.
    fDigits = new QSpinBox(fTimeFormatBox);
    fDigits->setObjectName(QStringLiteral("edDigits"));
    fDigits->setRange(TTextExportSettings::kMinDigits, TTextExportSettings::kMaxDigits);
    auto* label = new QLabel(Tr("Знаков после запятой:"), fTimeFormatBox);
    label->setBuddy(fDigits);
    fDigits->setAccessibleName(Tr("Знаков после запятой"));
    auto* digits = new QVBoxLayout;
    digits->addWidget(label);
    digits->addWidget(fDigits);
    digits->addStretch(1);
    row->addWidget(fTimeFormats, 1);
    row->addLayout(digits);
    // Re-enables or disables the digits field whenever the user picks another format row.
    connect(fTimeFormats, &QListWidget::currentRowChanged, this, &TfmTxtExportSetup::UpdateDigitsEnabled);
    return fTimeFormatBox;
}

// Only hides the groups; their controls keep their values, and Settings still returns them. The
// flag decides which check TestInput runs.
void TfmTxtExportSetup::SetDelimitersShown(bool shown) {
    fDelimitersShown = shown;
    fRowDelimiterBox->setHidden(!shown);
    fColumnDelimiterBox->setHidden(!shown);
}

void TfmTxtExportSetup::UpdateDigitsEnabled() {
    // The list row is compared with tfHours directly, which depends on the items being added in
    // TTimeFormat order. Decimals matter only for hours.
    fDigits->setEnabled(fTimeFormats->currentRow() == tfHours);
}

TTextExportSettings TfmTxtExportSetup::Settings() const {
    TTextExportSettings settings;
    settings.RowDelimiter = fRowDelimiter->Text();
    settings.ColDelimiter = fColDelimiter->Text();
    settings.DelimitLastRow = fLastRowDelimit->isChecked();
    settings.DelimitFirstCol = fFirstColumnDelimit->isChecked();
    settings.DelimitLastCol = fLastColumnDelimit->isChecked();
    settings.TimeFormat = static_cast<TTimeFormat>(fTimeFormats->currentRow());
    // An emptied spin box is told apart from a number by its text, so a cleared field round-trips
    // as kNoDigits.
    settings.Digits = fDigits->cleanText().isEmpty() ? TTextExportSettings::kNoDigits : fDigits->value();
    return settings;
}

void TfmTxtExportSetup::SetSettings(const TTextExportSettings& settings) {
    fRowDelimiter->SetTextFromSettings(settings.RowDelimiter);
    fColDelimiter->SetTextFromSettings(settings.ColDelimiter);
    fLastRowDelimit->setChecked(settings.DelimitLastRow);
    fFirstColumnDelimit->setChecked(settings.DelimitFirstCol);
    fLastColumnDelimit->setChecked(settings.DelimitLastCol);
    // setCurrentRow emits currentRowChanged only when the row actually changes. That is why
    // UpdateDigitsEnabled is also called explicitly below.
    fTimeFormats->setCurrentRow(settings.TimeFormat);
    if (settings.Digits == TTextExportSettings::kNoDigits)
        fDigits->clear();
    else
        fDigits->setValue(settings.Digits);
    UpdateDigitsEnabled();
}

// Mirrors the order of the checks. First come the digits when hours are chosen with a negative
// count. Then a re-parse of the row delimiter decides between the two delimiter editors. When the
// row delimiter parses, the column delimiter is blamed by elimination.
QWidget* TfmTxtExportSetup::FaultyField(const TTextExportSettings& settings) const {
    if (settings.TimeFormat == tfHours && settings.Digits < 0)
        return fDigits;
    try {
        settings.ParsedRowDelimiter();
    } catch (const EZentropError&) {
        return fRowDelimiter;
    }
    return fColDelimiter;
}

// Settings are read once, so the check and the fault search see the same values.
void TfmTxtExportSetup::TestInput() {
    const TTextExportSettings settings = Settings();
    try {
        if (fDelimitersShown)
            settings.Check();
        else
            settings.CheckTimeFormat();
    } catch (const EZentropError&) {
        // Focus moves before the rethrow, so the caller's report appears with the faulty field
        // already active. The original exception is passed on unchanged.
        ShowAndFocus(FaultyField(settings));
        throw;
    }
}
