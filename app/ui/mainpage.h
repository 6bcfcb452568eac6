#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;
class TFbStatement;

// A page of the main window, opened from a node of one of its trees and shown in that tab's page
// area. The main window owns it from opening to closing.
class TMainPage {
public:
    virtual ~TMainPage() = default;

    // The page's widget, placed into the page area by the main window; the page owns it (often the
    // page is the widget itself).
    virtual QWidget* Widget() = 0;
    // Whether the page can re-read its data (enables "Обновить" and F5).
    virtual bool CanRefresh() const { return false; }
    // Re-reads the page; false when its data no longer exist (the main window then closes it).
    virtual bool Refresh() { return true; }
    // Asked before the page is closed; false keeps it open.
    virtual bool CanClose() { return true; }
    // No page of the program offers these yet; they do nothing unless a page says otherwise.
    virtual void Rename(const QString& newText) {}
    virtual void Delete() {}
    virtual void Properties() {}
};

// What a page is opened with.
struct TPageContext {
    int ID = 0;                        // the WG_ID of a work-group node, 0 otherwise
    QWidget* Area = nullptr;           // the page area; the page's widget becomes its child
    TFbStatement* Statement = nullptr; // the tab's statement (read-write, or the report statement)
    QWidget* MainWindow = nullptr;
    // Asks the main window to close this page (a report's "Закрыть"); runs after the current event.
    std::function<void()> RequestClose;
    // The report bracket around later work on the report statement (the passes of a day).
    std::function<void(TFbStatement&)> ReportBegin;
    std::function<void(TFbStatement&)> ReportEnd;
};

// Opens a page; nullptr when it could not be opened (the page has told the user why).
using TPageFactory = std::function<std::unique_ptr<TMainPage>(const TPageContext& context)>;

// The pages of the program by the key of their tree node: "people", "holidays", "reactions",
// "patterns", "deviations", "workgroups", "workgroup", and each report kind's name ("work-time").
// A node whose key has no page opens nothing.
class TPageRegistry {
public:
    void Register(const QString& key, TPageFactory factory) { fFactories[key] = std::move(factory); }
    const TPageFactory* Find(const QString& key) const {
        const auto found = fFactories.find(key);
        return found == fFactories.end() ? nullptr : &found->second;
    }

private:
    std::map<QString, TPageFactory> fFactories;
};
