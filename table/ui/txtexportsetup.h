#pragma once

#include "exportsettings.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QSpinBox;
class TfrmParseEditor;

// The "Формат" page of the export dialog for delimited text: the row and the column delimiter in
// the code notation with where they are placed, and the (hidden) time format. It shows and gives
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

    // The check of "Экспорт" (TTextExportSettings::Check): raises its EExportError after moving the
    // focus to the field at fault.
    void TestInput();

    TfrmParseEditor* RowDelimiter() const { return fRowDelimiter; }
    QCheckBox* LastRowDelimit() const { return fLastRowDelimit; }
    TfrmParseEditor* ColDelimiter() const { return fColDelimiter; }
    QCheckBox* FirstColumnDelimit() const { return fFirstColumnDelimit; }
    QCheckBox* LastColumnDelimit() const { return fLastColumnDelimit; }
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

    TfrmParseEditor* fRowDelimiter = nullptr;
    QCheckBox* fLastRowDelimit = nullptr;
    TfrmParseEditor* fColDelimiter = nullptr;
    QCheckBox* fFirstColumnDelimit = nullptr;
    QCheckBox* fLastColumnDelimit = nullptr;
    QGroupBox* fTimeFormatBox = nullptr;
    QListWidget* fTimeFormats = nullptr;
    QSpinBox* fDigits = nullptr;
};
