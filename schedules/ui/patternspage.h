#pragma once

#include "helptopics.h"
#include "mainpage.h"
#include "patternlist.h"
#include "patternsql.h"
#include "phisicaltable.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QVBoxLayout;
class THeaderedTableGrid;

// The page of the schedule patterns: the grid "Имя шаблона", "Тип расписания", "Длина расписания"
// with range selection and the buttons that add, edit, copy and delete patterns through
// TPatternList and the pattern dialog. After every change the grid is read again and the pattern
// concerned made current.
class TfrPatternsPage : public QWidget, public TMainPage {
    Q_OBJECT
public:
    static constexpr int HelpContext = htPatternPage;

    // statement: the main window's read-write statement (ETemplateError "Требуется IBSQL" without
    // one); reload: the session's step after an update conflict.
    explicit TfrPatternsPage(TFbStatement* statement, QWidget* parent = nullptr,
                             TReloadAfterConflict reload = {});
    ~TfrPatternsPage() override;

    QWidget* Widget() override { return this; }
    bool CanRefresh() const override { return true; }
    bool Refresh() override;

    TPatternList& Patterns() { return fPatterns; }
    THeaderedTableGrid& Grid() const { return *fGrid; }

    // The buttons' actions, as the buttons and a double-click run them.
    void AddPattern();
    void EditPattern();
    void AddCopy();
    void DeletePatterns();

private:
    THeaderedTableGrid* BuildGrid();
    QWidget* BuildButtons();
    // Shows the list's rows and makes the pattern with patternId current.
    void ShowRows(int patternId);
    // Opens the dialog for the mode until the pattern is saved, the save ends in a conflict or the
    // operator cancels; a taken name opens it again with what was typed.
    void RunDialog(TTemplateEditMode mode);
    // The pattern the edit and copy act on: the single selected line, else the current line.
    int SourceId() const;
    // The patterns to delete: the selected lines, else the current one.
    std::vector<int> ChosenIds() const;
    int CurrentId() const;
    // Runs a change of the list (which reads its rows again however it ends) and shows the rows
    // with the pattern change returns current (-1: the one current before), also when it raised.
    void Change(const std::function<int()>& change);
    void UpdateButtons();

    TPatternList fPatterns;
    TPhisicalTable fTable;
    THeaderedTableGrid* fGrid = nullptr;
    QPushButton* fAdd = nullptr;
    QPushButton* fEdit = nullptr;
    QPushButton* fCopy = nullptr;
    QPushButton* fDelete = nullptr;
    QPushButton* fHelp = nullptr;
};

// The page of the schedule patterns; nullptr (the reason shown) when it cannot be opened.
std::unique_ptr<TMainPage> OpenPatternsPage(const TPageContext& context);
