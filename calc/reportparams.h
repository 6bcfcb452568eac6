#pragma once

#include "typedlists.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// The progress a calculation reports, bound to the progress dialog. Both are called on the worker
// thread; either may be left empty.
struct TProgressWaitProcs {
    // One more item done.
    std::function<void()> Step;
    // A new stage: its title, the counter's title, where the counter starts and its maximum (both
    // 0: no counter).
    std::function<void(const QString& stepTitle, const QString& counterTitle, int position, int maxPosition)>
        SuperStep;
};

// What a report's setup hands to the worker thread; each report reads the fields it needs.
struct TCreatingReportParams {
    QDate StartDate;        // the first day
    QDate FinishDate;       // the day after the last day
    bool FirstEnter = true; // repeated entries count from the first (else from the last)
    bool FirstExit = false; // repeated exits count until the first (else until the last)
    int LastTime = 0;       // minutes entered in the late-arrival and early-departure setups
    TIntegerList IDs;       // OW_IDs of the selected people
    QString FieldName;      // the departments text of the selection
    QString FieldCaption;
    TProgressWaitProcs UpdateBar;
    QStringList* Errors = nullptr; // receives a line per person that failed; owned by the caller
    const void* param = nullptr;   // free for a report's own use
    bool MustBeInOut = false;      // a stay counts only when its entry and its exit were registered
    // A stop asked for from outside (the progress dialog's "Прервать"), read between people; the
    // caller keeps it alive while the calculation runs.
    const std::atomic<bool>* StopRequest = nullptr;
    // At most kMaxReportPeople people, as the program's windows allow; the command line may lift it
    // (the people go to the engine through a table, not an IN list, so any number works).
    bool PersonLimit = true;
};
