#pragma once

#include "exportsettings.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QSpinBox;
class TfrmParseEditor;

// The "Формат" page of the export dialog: for delimited text the row and the column delimiter in
// the code notation with where they are placed, and the time format of durations ("Часы:Минуты",
// "Часы" with its decimals, "Минуты"); for a spreadsheet the time format alone. It shows and gives
// back TTextExportSettings; the rules are the settings' own.
class TfmTxtExportSetup : public QWidget {
    Q_OBJECT
public:
    // Shows the default settings.
    explicit TfmTxtExportSetup(QWidget* parent = nullptr);

    // The settings as the controls hold them; an empty digits field gives kNoDigits.
    TTextExportSettings Settings() const;
    // The delimiters are shown as read from the settings: code names in upper case.
    void SetSettings(const TTextExportSettings& settings);

    // Whether the delimiter groups are shown (delimited text) or only the time format (a
    // spreadsheet). Shown by default.
    void SetDelimitersShown(bool shown);
    bool DelimitersShown() const { return fDelimitersShown; }

    // The check of "Экспорт" (TTextExportSettings::Check, or CheckTimeFormat alone without the
    // delimiters): raises its EExportError after moving the focus to the field at fault.
    void TestInput();

    TfrmParseEditor* RowDelimiter() const { return fRowDelimiter; }
    QCheckBox* LastRowDelimit() const { return fLastRowDelimit; }
    TfrmParseEditor* ColDelimiter() const { return fColDelimiter; }
    QCheckBox* FirstColumnDelimit() const { return fFirstColumnDelimit; }
    QCheckBox* LastColumnDelimit() const { return fLastColumnDelimit; }
    QGroupBox* RowDelimiterGroup() const { return fRowDelimiterBox; }
    QGroupBox* ColumnDelimiterGroup() const { return fColumnDelimiterBox; }
    QGroupBox* TimeFormatBox() const { return fTimeFormatBox; }
    QListWidget* TimeFormats() const { return fTimeFormats; }
    QSpinBox* Digits() const { return fDigits; }

private:
    QGroupBox* RowDelimiterBox();
    QGroupBox* ColumnDelimiterBox();
    QGroupBox* TimeFormatGroup();
    TfrmParseEditor* DelimiterEditor(QWidget* parent, const char* name, const QString& caption,
                                     const QStringList& history);
    void UpdateDigitsEnabled();
    // The control whose value fails the check first.
    QWidget* FaultyField(const TTextExportSettings& settings) const;

    QGroupBox* fRowDelimiterBox = nullptr;
    QGroupBox* fColumnDelimiterBox = nullptr;
    TfrmParseEditor* fRowDelimiter = nullptr;
    QCheckBox* fLastRowDelimit = nullptr;
    TfrmParseEditor* fColDelimiter = nullptr;
    QCheckBox* fFirstColumnDelimit = nullptr;
    QCheckBox* fLastColumnDelimit = nullptr;
    QGroupBox* fTimeFormatBox = nullptr;
    QListWidget* fTimeFormats = nullptr;
    QSpinBox* fDigits = nullptr;
    bool fDelimitersShown = true;
};
