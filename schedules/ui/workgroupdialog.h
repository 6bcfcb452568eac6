#pragma once

#include "helptopics.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class TConfirms;
class TEnterCancelHelpButtons;
class TWorkGroupEditor;

// "Настройка рабочей группы": the name, the pattern, the start date and, with the extended work
// group schema, the flag "Игнорировать промежуточные входы-выходы" and the workplace zones. The
// dialog shows what the editor holds and writes the fields back into it on "ОК", where the editor's
// checks decide whether it may close; saving is the page's business. Without the extended schema
// the flag and the zone list are not built at all, so the dialog is as small as its fields.
//
//   auto editor = groups.OpenEditor(emAdd);
//   TfmWorkGroupDialog dialog(*editor, Confirms(), owner);
//   if (dialog.exec() == QDialog::Accepted)
//       groups.Save(*editor);
class TfmWorkGroupDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htWorkGroupDialog;

    TfmWorkGroupDialog(TWorkGroupEditor& editor, TConfirms& confirms, QWidget* parent = nullptr);

    // Takes the fields into the editor; closes only when its checks let it.
    void accept() override;

private:
    void BuildFields(QVBoxLayout* column);
    void BuildZones(QVBoxLayout* column);
    void BuildButtons(QVBoxLayout* column);
    void ShowEditor();
    void TakeFields();

    TWorkGroupEditor& fEditor;
    TConfirms& fConfirms;
    QLineEdit* fName = nullptr;
    QComboBox* fPattern = nullptr;
    QDateEdit* fStart = nullptr;
    QCheckBox* fIgnoreIntermediate = nullptr;
    QListWidget* fZones = nullptr;
    TEnterCancelHelpButtons* fButtons = nullptr;
};
