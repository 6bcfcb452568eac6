#pragma once

#include "helptopics.h"
#include "persondeviations.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QAbstractTableModel;
class QPushButton;
class QTableView;
class TfrDeviationFields;

// "Ввод отклонений": the deviations of one person. The person's card on top, the entry fields
// ("Тип отклонения:", "Начало:", "Конец:", "Действует только в рабочее время"), the list of the
// person's deviations (several rows may be selected; moving to a row copies it into the fields)
// and the buttons "Добавить", "Заменить", "Удалить", "Заблокировать", "Разблокировать", "Закрыть",
// "Помощь". The buttons' states and every write come from TPersonDeviations; after a write the row
// that was current is current again (by OD_ID), else the first. A refused input or write is shown
// and the dialog stays.
class TfmEditDeviations : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = htWorkGroupPage;

    // Reads the person's card, the deviation types and the person's deviations through statement
    // (the page's, kept while the dialog lives); raises the error of a failed read.
    TfmEditDeviations(TFbStatement& statement, int personId, const TDeviationOperator& op,
                      TReloadAfterConflict reload = {}, QWidget* parent = nullptr);
    ~TfmEditDeviations() override;

    const TPersonDeviations& Deviations() const { return fDeviations; }
    QTableView* Grid() const { return fGrid; }
    TfrDeviationFields* Fields() const { return fFields; }

    // The buttons' actions.
    void Add();
    void Replace();
    void Delete();
    void Lock();
    void Unlock();

    // The OD_IDs the row buttons act on: the selected rows, the current one alone when none is
    // selected.
    std::vector<int> ChosenIds() const;

private:
    QWidget* BuildPersonPanel(const TPersonCard& card);
    QWidget* BuildEntryFields();
    QWidget* BuildGrid();
    QWidget* BuildButtons();
    // Shows the list as the domain holds it now, with the row of OD_ID id current (else the first).
    void ShowRows(int id);
    void CurrentChanged();
    void UpdateButtons();
    int CurrentId() const;
    // Runs a write; the list is shown again afterwards however it ended, then a refusal
    // is shown.
    void Write(const std::function<void()>& write);

    TPersonDeviations fDeviations;
    QAbstractTableModel* fModel = nullptr;
    TfrDeviationFields* fFields = nullptr;
    QTableView* fGrid = nullptr;
    QPushButton* fAdd = nullptr;
    QPushButton* fReplace = nullptr;
    QPushButton* fDelete = nullptr;
    QPushButton* fLock = nullptr;
    QPushButton* fUnlock = nullptr;
    QPushButton* fClose = nullptr;
    QPushButton* fHelp = nullptr;
};
