// One workstation of the concurrency soak: attached through the server, it edits the same work
// group's schedule, the same person's deviations and the same people's groups as the other
// workstation, in an order drawn from its seed, the way the pages do — one long read-write
// transaction per page, committed retaining after each write, reloaded after an update conflict.
//
//   soak_worker DATABASE USER PASSWORD SEED STEPS GROUP PERSON
//
// Every committed change and every conflict is printed, one per line, for the test to account for:
//   S MONTH done|conflict                     a month of the group's schedule created
//   D add ID START FINISH | D add conflict    a deviation of the person added
//   D replace ID FINISH | D replace conflict  a deviation's end changed
//   D delete ID | D delete conflict
//   G GROUP ID,ID,... | G conflict            people put into a group (0: none)
//   M TEXT                                     a message the page would show (one line)
// Any other message or error ends the run with exit code 3.
#include "deviationinput.h"
#include "deviationoperator.h"
#include "deviationtypes.h"
#include "fbdatabase.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "messagebox.h"
#include "peoplegroups.h"
#include "peopletable.h"
#include "persondeviations.h"
#include "phisicaltable.h"
#include "schedulecreation.h"
#include "workgroupschedule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <exception>
#include <optional>
#include <random>

namespace {

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

// Shows nothing: records the text and answers "Да" to a question, as an operator going on would.
class TRecordingBox : public TMessageBoxHost {
public:
    int AppMessageBox(const QString& text, TMsgBoxFlags flags, bool*) override {
        Out() << "M " << QString(text).replace(u'\r', u' ').replace(u'\n', u' ') << Qt::endl;
        return (flags & mbButtonsMask) == mbYesNo || (flags & mbButtonsMask) == mbYesNoCancel ? mrYes : mrOK;
    }
};

struct TArguments {
    QString Database, User, Password;
    unsigned Seed = 0;
    int Steps = 0, Group = 0, Person = 0;
};

TArguments Parse(const QStringList& args) {
    if (args.size() != 8)
        throw std::runtime_error("usage: soak_worker DATABASE USER PASSWORD SEED STEPS GROUP PERSON");
    return {args[1], args[2], args[3], args[4].toUInt(), args[5].toInt(), args[6].toInt(), args[7].toInt()};
}

// The three pages of one workstation, each on its own transaction as in the program.
class TWorkstation {
public:
    explicit TWorkstation(const TArguments& a) : fArgs(a), fRandom(a.Seed) {
        fDatabase.Connect(a.Database, a.User, a.Password);
        fSchedule.Load(a.Group);
        fDeviationT.StartTransaction();
        fPeopleT.StartTransaction();
        fOperator = LoadDeviationOperator(fDeviationQ, QStringLiteral("ADMIN"), true);
        fType = LoadDeviationTypes(fDeviationQ).front().Id;
        fDeviations.emplace(fDeviationQ, a.Person, fOperator);
        fDeviations->Load();
        fPeople = GetPeopleTable(&fPeopleQ);
        fGroups = LoadWorkGroupChoices(fPeopleQ);
        fAssignment.emplace(*fPeople);
    }

    void Step(int step) {
        switch (Draw(3)) {
        case 0:
            CreateMonth();
            break;
        case 1:
            ChangeDeviation(step);
            break;
        default:
            AssignGroup();
        }
        // A pause of up to 20 ms lets the other workstation's steps fall in between.
        QThread::usleep(Draw(20000));
    }

private:
    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(fRandom); }

    void CreateMonth() {
        const QDate first(2027, 1 + Draw(3), 1);
        const TSchedulePeriod month(first, first.addDays(first.daysInMonth() - 1));
        const TScheduleChangeResult result = CreateSchedule(fSchedule, month, std::nullopt);
        if (result != scDone && result != scReloaded)
            throw std::runtime_error("schedule creation neither written nor reloaded");
        Out() << "S " << first.toString(QStringLiteral("MM.yyyy")) << (result == scDone ? " done" : " conflict")
              << Qt::endl;
    }

    void ChangeDeviation(int step) {
        const std::vector<TPersonDeviation>& rows = fDeviations->Rows();
        const int op = rows.empty() ? 0 : Draw(3);
        if (op == 0) {
            // A start no other add of either workstation uses: the seed's day and the step's minute.
            TDeviationInput input;
            input.TypeId = fType;
            input.Start = QDateTime(QDate(2027, 5, 1).addDays(int(fArgs.Seed % 1000)), QTime(0, 0)).addSecs(step * 60);
            input.Finish = input.Start.addSecs(3600);
            const bool done = fDeviations->Add(input);
            if (!done) {
                Out() << "D add conflict" << Qt::endl;
                return;
            }
            for (const TPersonDeviation& row : fDeviations->Rows())
                if (row.Start == input.Start)
                    Out() << "D add " << row.Id << ' ' << Moment(row.Start) << ' ' << Moment(row.Finish) << Qt::endl;
            return;
        }
        const TPersonDeviation row = rows[std::size_t(Draw(int(rows.size())))];
        if (op == 1) {
            TDeviationInput input;
            input.TypeId = row.TypeId;
            input.Start = row.Start;
            input.Finish = row.Start.addSecs(60 * (61 + Draw(100000)));
            const bool done = fDeviations->Replace(row.Id, input);
            Out() << "D replace " << (done ? QString::number(row.Id) + u' ' + Moment(input.Finish) : QStringLiteral("conflict"))
                  << Qt::endl;
            return;
        }
        const int ids[] = {row.Id};
        const bool done = fDeviations->Delete(ids);
        Out() << "D delete " << (done ? QString::number(row.Id) : QStringLiteral("conflict")) << Qt::endl;
    }

    void AssignGroup() {
        std::vector<int> rows;
        QStringList owners;
        for (int row = 0; row < fPeople->RowCount(); ++row)
            if (Draw(4) == 0) {
                rows.push_back(row);
                owners << QString::number(fAssignment->OwnerID(row));
            }
        const int choice = Draw(int(fGroups.size()) + 1);
        std::optional<TWorkGroupChoice> group;
        if (choice < int(fGroups.size()))
            group = fGroups[std::size_t(choice)];
        const bool done = fAssignment->Assign(fPeopleQ, rows, group);
        if (done)
            Out() << "G " << (group ? group->ID : 0) << ' ' << owners.join(u',') << Qt::endl;
        else
            Out() << "G conflict" << Qt::endl;
    }

    static QString Moment(const QDateTime& moment) { return moment.toString(Qt::ISODate); }

    TArguments fArgs;
    std::mt19937 fRandom;
    TFbDatabase fDatabase;
    TFbTransaction fScheduleT{fDatabase}, fDeviationT{fDatabase}, fPeopleT{fDatabase};
    TFbStatement fScheduleQ{fDatabase, &fScheduleT}, fDeviationQ{fDatabase, &fDeviationT},
        fPeopleQ{fDatabase, &fPeopleT};
    TWorkGroupSchedule fSchedule{&fScheduleQ};
    TDeviationOperator fOperator;
    int fType = 0;
    std::optional<TPersonDeviations> fDeviations;
    TPhisicalTable* fPeople = nullptr;
    std::vector<TWorkGroupChoice> fGroups;
    std::optional<TPeopleGroupAssignment> fAssignment;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TRecordingBox box;
    TMessageBoxHostScope scope(box);
    try {
        const TArguments args = Parse(app.arguments());
        TWorkstation workstation(args);
        for (int step = 0; step < args.Steps; ++step)
            workstation.Step(step);
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "soak_worker: " << e.what() << Qt::endl;
        return 3;
    }
}
