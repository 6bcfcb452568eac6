#pragma once

#include "mainpage.h"
#include "reportoutput.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class TChINIFile;
class THeaderedTableGrid;
class TPageSetupData;
struct TPrinterInfo;
struct TReportKind;
class TTimePeopleInfo;

// What a report window works with besides its report: the program's settings (the text export's
// "Формат"), the page settings and the workstation's print choices, and the routine that shows a
// person's passes of a day (the caller brackets the report statement around it).
struct TReportServices {
    TChINIFile* Settings = nullptr;
    TPageSetupData* PageSetup = nullptr;
    TPrinterInfo* Printer = nullptr;
    std::function<void(const TTimePeopleInfo& person, QDate day, QWidget* owner)> ShowPasses;
};

// The page of a computed report of any kind in the main window: the grid, the buttons
// "Печать...", "Экспорт...", "Сортировать", "Легенда", "Помощь", "Закрыть" and the status bar.
// Everything it shows and does with the report goes through the report's presentation interface.
class TfmReportWindow : public QWidget, public TMainPage {
    Q_OBJECT
public:
    TfmReportWindow(const TReportKind& kind, TReportOutput output, TReportServices services,
                    std::function<void()> requestClose, QWidget* parent = nullptr);
    ~TfmReportWindow() override;

    QWidget* Widget() override { return this; }

    TReport& Report() const { return *fOutput.Report; }
    THeaderedTableGrid* Grid() const { return fGrid; }
    QLabel* Status() const { return fStatus; }

    // "Сортировать": the report's own order, under the wait cursor.
    void SortReport();
    void ShowLegend();
    void Print();
    void Export();
    // "Табель...": the printed timesheet form in the preview window.
    void PreviewForm();

private:
    QWidget* ButtonRow();
    void ShowRowStatus(int physicalRow);
    void HeaderClicking(int column, bool& allow);
    void CellDoubleClicked(int gridColumn, int line);

    const TReportKind& fKind;
    TReportOutput fOutput;
    TReportServices fServices;
    std::function<void()> fRequestClose;
    THeaderedTableGrid* fGrid = nullptr;
    QLabel* fStatus = nullptr;
};
