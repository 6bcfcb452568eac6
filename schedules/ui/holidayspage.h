#pragma once

#include "helptopics.h"
#include "holidaylist.h"
#include "mainpage.h"
#include "patternsql.h"
#include "phisicaltable.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class THeaderedTableGrid;

// The holidays page: the grid "Дата", "Тип" with range selection, a date field and a type spin box
// below it, the buttons "Добавить", "Заменить", "Удалить", "Заменить тип" and the information line
// about the holidays of the type in the spin box. Every action goes through THolidayList, which
// reads the rows again; the page then makes the affected date current again.
class TfrHolidaysPage : public QWidget, public TMainPage {
    Q_OBJECT
public:
    static constexpr int HelpContext = htHolidayPage;

    // statement: the main window's read-write statement (ETemplateError "Требуется IBSQL" without
    // one).
    explicit TfrHolidaysPage(TFbStatement* statement, QWidget* parent = nullptr,
                             TReloadAfterConflict reload = {});
    ~TfrHolidaysPage() override;

    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    bool Refresh() override;

    THolidayList& Holidays() { return fHolidays; }
    THeaderedTableGrid& Grid() const { return *fGrid; }

    // The buttons' actions.
    void AddHoliday();
    void ReplaceHoliday();
    void DeleteHolidays();
    void ReplaceType();

private:
    THeaderedTableGrid* BuildGrid();
    QWidget* BuildEditArea();
    QWidget* BuildButtons();
    // Shows the rows and makes the holiday on date current.
    void ShowRows(const QDate& date);
    void RowChanged();
    void UpdateButtons();
    void UpdateInformation();
    // The date of the current line, null when there is none.
    QDate CurrentDate() const;
    // The selected dates, else the current one.
    std::vector<QDate> ChosenDates() const;
    // Runs a change of the list (which reads its rows again however it ends) and shows the rows
    // with date current, also when the change raised.
    void Change(const std::function<void()>& change, const QDate& date);

    THolidayList fHolidays;
    TPhisicalTable fTable;
    THeaderedTableGrid* fGrid = nullptr;
    QDateEdit* fDate = nullptr;
    QSpinBox* fType = nullptr;
    QLabel* fInformation = nullptr;
    QPushButton* fAdd = nullptr;
    QPushButton* fReplace = nullptr;
    QPushButton* fDelete = nullptr;
    QPushButton* fReplaceType = nullptr;
    QPushButton* fHelp = nullptr;
};

// The page of the "holidays" node; nullptr (the reason shown) when it cannot be opened.
std::unique_ptr<TMainPage> OpenHolidaysPage(const TPageContext& context);
