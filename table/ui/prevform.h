#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QSpinBox;
class QToolButton;
struct TPrinterInfo;

// Lays the pages of a document out on the printer given: the table print, the printed timesheet.
using TPaintPages = std::function<void(QPrinter& printer)>;

// "Просмотр": the pages of a document on screen, one after another, at 100 % first. Page buttons
// (first, previous, next, last) with the current page after "Страница №:", the zoom "Размер :" in
// percent, fit to width and fit to page, "Печатать" (the printer dialog, then every page), the
// printer setup (the printer dialog; its orientation and printer apply to the pages shown) and
// "Выход". The pages are laid out when the window is first shown and again after a printer change.
class TPrevForm : public QDialog {
    Q_OBJECT
public:
    // printerRecord (may be nullptr, not owned) records the printer chosen with the setup button.
    explicit TPrevForm(TPaintPages paintPages, QWidget* owner = nullptr,
                       TPrinterInfo* printerRecord = nullptr);
    ~TPrevForm() override;

    // The printer the pages are laid out for; set it up before the window is shown.
    QPrinter& Printer() const { return *fPrinter; }
    QPrintPreviewWidget* Preview() const { return fPreview; }
    int CurrentPage() const;
    int PageCount() const;
    // Zoom in percent, as "Размер :" shows it.
    int ZoomPercent() const;
    // Lays the pages out again.
    void UpdatePreview();

private:
    QWidget* BuildToolBar();
    QToolButton* ToolButton(const char* name, const char* text, QIcon icon);
    void Paint(QPrinter* printer);
    void ShowState();
    void GoTo(int page);
    void ZoomTo(int percent);
    void PrintAll();
    void SetupPrinter();

    // Declared before the preview, which paints onto it.
    std::unique_ptr<QPrinter> fPrinter;
    TPaintPages fPaintPages;
    TPrinterInfo* fPrinterRecord;
    QPrintPreviewWidget* fPreview;
    QLabel* fPageNumber = nullptr;
    QSpinBox* fZoom = nullptr;
    QToolButton* fFirst = nullptr;
    QToolButton* fPrevious = nullptr;
    QToolButton* fNext = nullptr;
    QToolButton* fLast = nullptr;
};
