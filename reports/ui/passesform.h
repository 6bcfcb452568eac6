#pragma once

#include "daypasses.h"
#include "helptopics.h"
#include "table.h"

#include <QDate>
#include <QDialog>

class QGroupBox;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDayPicture;
class TEnterCancelHelpButtons;
class TFbStatement;
class TPeopleInfo;
class TTableModel;

// "События проходов на <день>": the raw events of one person on one day, the check behind every
// computed number of a report. Modal and read-only: the person's data, the event list and, behind
// "Графика", the day as a picture of stays, scheduled work and passes.
class TfmPasses : public QDialog {
    Q_OBJECT
public:
    // The report windows' help topic.
    static constexpr int HelpContext = htReportWindow;

    // Reads the person's events of day with statement, under the wait cursor; without a statement
    // the window shows the person and no events. options and rules as for TDayPasses. Database
    // errors pass on to the caller.
    TfmPasses(const TPeopleInfo& person, TFbStatement* statement, QDate day, const TDayPassesOptions& options,
              const TStayRules& rules, QWidget* owner = nullptr);
    ~TfmPasses() override;

    const TDayPasses& Passes() const { return fPasses; }
    QGroupBox* PersonBox() const { return fPersonBox; }
    QTableView* Grid() const { return fGrid; }
    TTableModel* Model() const { return fModel; }
    TDayPicture* Picture() const { return fPicture; }
    // "Графика": checked shows the picture, up shows the event list.
    QPushButton* GraphicsButton() const { return fGraphics; }
    QPushButton* CloseButton() const;
    QPushButton* HelpButton() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* BuildPersonBox(const TPeopleInfo& person);
    QStackedWidget* BuildEventsArea();
    QWidget* BuildButtons();
    // "OW_ID= " and the person's ID, for the one who looks into the database.
    void ShowOwnerID();

    const int fOwnerID;
    TDayPasses fPasses;
    TTable fView;
    QGroupBox* fPersonBox = nullptr;
    QStackedWidget* fStack = nullptr;
    QTableView* fGrid = nullptr;
    TTableModel* fModel = nullptr;
    TDayPicture* fPicture = nullptr;
    QPushButton* fGraphics = nullptr;
    TEnterCancelHelpButtons* fButtons = nullptr;
};

// Shows the passes of person on day modally and frees the window when it closes. Called by the
// report windows on a double click on a day cell, inside the report bracket on their statement:
//
//   TStatementBracket bracket(session, statement, TStatementBracket::bkReport);
//   ShowPersonPasses(*report.RowPerson(row), &statement, this, report.DateOfGridColumn(column),
//                    TDayPassesOptions::FromGlobalOptions(GlobalOptions()),
//                    {{report.StartDate(), report.FinishDate()}, firstEnter, firstExit, mustBeInOut});
//
// person: the report's computed person; its WorkGroup (the report's group or its empty group, null
// when unknown: then no "Тип" column) must stay alive meanwhile. rules: the report's period (first
// day, day after the last) and the pass options the report was made with, so that the picture
// shows the stays the report counted. Database errors pass on to the caller.
void ShowPersonPasses(const TPeopleInfo& person, TFbStatement* statement, QWidget* owner, QDate day,
                      const TDayPassesOptions& options, const TStayRules& rules);
