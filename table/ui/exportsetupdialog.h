#pragma once

#include "helptopics.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QTabWidget;
class TEnterCancelHelpButtons;

// "Экспорт отчета": the page "Общие" with the comment and the check list "Данные для экспорта:" of
// the report's column groups, room for more pages (the "Формат" of delimited text), and "Экспорт",
// "Отмена", "Помощь". "Экспорт" runs the export callback first; an error it raises is shown and the
// dialog stays, as it does when no group is checked.
class TfmExportSetup : public QDialog {
    Q_OBJECT
public:
    // Opened from a report window, whose topic covers the export.
    static constexpr int HelpContext = htReportWindow;

    explicit TfmExportSetup(QWidget* owner = nullptr);

    QString Comment() const;
    void SetComment(const QString& comment);

    // The check list: captions in order, each checked or not.
    void AddItem(const QString& caption, bool checked);
    QStringList Items() const;
    // Raises ERangeError for an index outside the list.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    int CheckedCount() const;

    // Run by "Экспорт" before anything else; what it raises keeps the dialog open.
    void SetOnExportClick(std::function<void()> onExportClick) { fOnExportClick = std::move(onExportClick); }

    // Adds a page with that caption holding page, which the dialog takes over. Raises EZentropError
    // "Same page already present" when page already sits on a page of the dialog.
    void AddPage(QWidget* page, const QString& caption);
    // Removes the page holding page and deletes page with it, or, with noDelete, only hides it
    // (the dialog keeps it). Raises EZentropError "Unknown page" for a control on no added page.
    void RemovePage(QWidget* page, bool noDelete = false);

    QTabWidget* Pages() const { return fPages; }
    QLineEdit* CommentEdit() const { return fComment; }
    QListWidget* DataToExport() const { return fDataToExport; }
    TEnterCancelHelpButtons* Buttons() const { return fButtons; }

    // "Экспорт": the callback, then at least one checked group.
    void accept() override;

private:
    QWidget* GeneralPage();
    // Puts "Экспорт", "Отмена", "Помощь" after the fields of an added page in the tab order.
    void KeepButtonsLast(QWidget* page);
    // The index of the page holding control, -1 when there is none.
    int PageOf(const QWidget* control) const;

    QTabWidget* fPages;
    QLineEdit* fComment = nullptr;
    QListWidget* fDataToExport = nullptr;
    TEnterCancelHelpButtons* fButtons = nullptr;
    std::function<void()> fOnExportClick;
};
