// Two workstations — two processes on the test server — editing the same work group's schedule,
// the same person's deviations and the same people's groups at once, each in an order drawn from
// a fixed seed. Afterwards every change is accounted for: the schedule is exactly what one
// complete generation writes (nothing lost, doubled or half-written), every deviation on the
// database was added by a workstation and not deleted, with an end one of them wrote, every
// person's group is one a workstation gave them, and every conflict was reported to the loser with
// the update-conflict message. ZENTROP_SOAK_STEPS and ZENTROP_SOAK_SEED make a longer run by hand.
#include "serverfixture.h"

#include "schedulecreation.h"
#include "scriptedmessagebox.h"
#include "updateconflict.h"
#include "workgroupschedule.h"

#include <QMap>
#include <QSet>

#include <map>
#include <set>

namespace {

constexpr int kGroup = 1;

int EnvOr(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

struct TRunLog {
    QStringList Lines;
    int Code = -1;
    QString Err;
};

class Soak : public ServerTest {
protected:
    // Runs body on a statement of a fresh transaction on the demo database, and commits.
    void OnSoak(const std::function<void(TFbStatement&)>& body) const {
        TFbDatabase database;
        fServer->Connect(database, kDemoFile);
        TFbTransaction transaction(database);
        transaction.StartTransaction();
        TFbStatement q(database, &transaction);
        body(q);
        q.Close();
        transaction.Commit();
    }
    QStringList Rows(const QString& sql) const {
        QStringList rows;
        OnSoak([&](TFbStatement& q) {
            q.SetSQL(sql);
            for (q.ExecQuery(); !q.Eof(); q.Next()) {
                QStringList fields;
                for (int i = 0; i < q.FieldCount(); ++i)
                    fields << q.Field(i).AsString();
                rows << fields.join(u'|');
            }
        });
        return rows;
    }
    QStringList ScheduleRows() const {
        return Rows(QStringLiteral("select WT_DAY,WT_TIME,WT_TYPE from W$ZENTROPS where WT_WG_ID=%1 and "
                                   "WT_DAY>='01.01.2027' order by WT_DAY,WT_TYPE")
                        .arg(kGroup));
    }

    QProcess* StartWorker(unsigned seed, int steps, int person) {
        auto* worker = new QProcess;
        fWorkers.emplace_back(worker);
        worker->start(QStringLiteral(SOAK_WORKER),
                      {fServer->DatabaseName(kDemoFile), fServer->User(), fServer->Password(),
                       QString::number(seed), QString::number(steps), QString::number(kGroup),
                       QString::number(person)});
        return worker;
    }
    static TRunLog Finished(QProcess& worker) {
        worker.waitForFinished(600000);
        return {QString::fromUtf8(worker.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                worker.exitStatus() == QProcess::NormalExit ? worker.exitCode() : -1,
                QString::fromUtf8(worker.readAllStandardError())};
    }

    std::vector<std::unique_ptr<QProcess>> fWorkers;
};

// Every conflict line follows the message the loser was shown.
int CheckConflictsWereReported(const TRunLog& log) {
    const QString conflict = UpdateConflictText().section(QStringLiteral("\r\n"), 0, 0);
    int conflicts = 0;
    for (qsizetype i = 0; i < log.Lines.size(); ++i) {
        if (!log.Lines[i].endsWith(u" conflict"))
            continue;
        ++conflicts;
        EXPECT_TRUE(i > 0 && log.Lines[i - 1].startsWith(u"M ") && log.Lines[i - 1].contains(conflict))
            << "unreported conflict: " << log.Lines[i].toStdString();
    }
    return conflicts;
}

} // namespace

TEST_F(Soak, TwoWorkstationsEditingTheSameRowsLoseNothing) {
    const int steps = EnvOr("ZENTROP_SOAK_STEPS", 60);
    const unsigned seed = unsigned(EnvOr("ZENTROP_SOAK_SEED", 20261213));
    int person = 0;
    QMap<QString, QString> initialGroup; // OW_ID -> OW_WG_ID ("" for none)
    OnSoak([&](TFbStatement& q) {
        q.SetSQL(QStringLiteral("select min(OW_ID) from OWNER where OW_ARCHIVE=0"));
        q.ExecQuery();
        person = q.Field(0).AsInteger();
    });
    for (const QString& row : Rows(QStringLiteral("select OW_ID,OW_WG_ID from OWNER")))
        initialGroup.insert(row.section(u'|', 0, 0), row.section(u'|', 1, 1));
    const QStringList initialDeviations =
        Rows(QStringLiteral("select OD_ID from OWNERDEVIATIONS where OD_OW_ID=%1").arg(person));

    // What one complete generation of the three months writes; the group's pattern is the same
    // every day, so every generation of a month writes the same rows.
    TScriptedMessageBox box(mrYes);
    TMessageBoxHostScope scope(box);
    OnSoak([&](TFbStatement& q) {
        TWorkGroupSchedule schedule(&q);
        schedule.Load(kGroup);
        for (int month = 1; month <= 3; ++month) {
            const QDate first(2027, month, 1);
            ASSERT_EQ(CreateSchedule(schedule, TSchedulePeriod(first, first.addDays(first.daysInMonth() - 1)),
                                     std::nullopt),
                      scDone);
        }
    });
    const QStringList generated = ScheduleRows();
    ASSERT_FALSE(generated.isEmpty());

    QProcess* first = StartWorker(seed, steps, person);
    QProcess* second = StartWorker(seed + 1, steps, person);
    const TRunLog a = Finished(*first);
    const TRunLog b = Finished(*second);
    ASSERT_EQ(a.Code, 0) << a.Err.toStdString();
    ASSERT_EQ(b.Code, 0) << b.Err.toStdString();

    const int conflicts = CheckConflictsWereReported(a) + CheckConflictsWereReported(b);
    std::map<QChar, int> changes, lost;
    for (const TRunLog* log : {&a, &b})
        for (const QString& line : log->Lines)
            if (!line.startsWith(u'M'))
                ++(line.endsWith(u" conflict") ? lost : changes)[line[0]];
    std::cout << "soak: " << 2 * steps << " steps, " << conflicts << " conflicts reported (schedule "
              << lost[u'S'] << ", deviations " << lost[u'D'] << ", groups " << lost[u'G'] << "), committed: schedule "
              << changes[u'S'] << ", deviations " << changes[u'D'] << ", groups " << changes[u'G'] << std::endl;

    // The schedule: exactly one generation's rows.
    EXPECT_EQ(ScheduleRows(), generated);

    // The deviations: those added and not deleted, each once, with an end that was written.
    std::map<int, QSet<QString>> ends; // OD_ID -> the ends written for it
    std::set<int> deleted;
    for (const QString& id : initialDeviations)
        ends[id.toInt()];
    std::map<QString, QSet<QString>> groupsGiven; // OW_ID -> the groups given to them
    for (const TRunLog* log : {&a, &b})
        for (const QString& line : log->Lines) {
            const QStringList w = line.split(u' ');
            if (w[0] == u"D" && w[2] != u"conflict") {
                if (w[1] == u"add")
                    ends[w[2].toInt()].insert(w[4]);
                else if (w[1] == u"replace")
                    ends[w[2].toInt()].insert(w[3]);
                else
                    EXPECT_TRUE(deleted.insert(w[2].toInt()).second) << "deleted twice: " << line.toStdString();
            } else if (w[0] == u"G" && w[1] != u"conflict" && w.size() > 2) {
                for (const QString& owner : w[2].split(u','))
                    groupsGiven[owner].insert(w[1] == u"0" ? QString() : w[1]);
            }
        }
    std::set<int> present;
    OnSoak([&](TFbStatement& q) {
        q.SetSQL(QStringLiteral("select OD_ID,OD_FINISH from OWNERDEVIATIONS where OD_OW_ID=%1").arg(person));
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            const int id = q.Field(0).AsInteger();
            EXPECT_TRUE(present.insert(id).second) << "doubled deviation " << id;
            EXPECT_FALSE(deleted.count(id)) << "a deleted deviation is back: " << id;
            const auto written = ends.find(id);
            if (written == ends.end())
                ADD_FAILURE() << "a deviation no workstation added: " << id;
            else if (!written->second.isEmpty()) // the ones there before the soak have no end written
                EXPECT_TRUE(written->second.contains(q.Field(1).AsDateTime().toString(Qt::ISODate)))
                    << "deviation " << id << " ends at " << q.Field(1).AsString().toStdString();
        }
    });
    for (const auto& [id, written] : ends)
        if (!deleted.count(id))
            EXPECT_TRUE(present.count(id)) << "a deviation lost: " << id;
    std::cout << "soak: " << present.size() << " deviations checked, " << deleted.size() << " deleted"
              << std::endl;

    // The people's groups: each one a workstation gave them, or the one they had.
    int peopleChecked = 0;
    for (const QString& row : Rows(QStringLiteral("select OW_ID,OW_WG_ID from OWNER"))) {
        const QString owner = row.section(u'|', 0, 0);
        const QString group = row.section(u'|', 1, 1);
        ASSERT_TRUE(initialGroup.contains(owner)) << "a person appeared: " << owner.toStdString();
        const auto given = groupsGiven.find(owner);
        if (given == groupsGiven.end())
            EXPECT_EQ(group, initialGroup.value(owner)) << owner.toStdString();
        else
            EXPECT_TRUE(given->second.contains(group)) << owner.toStdString() << " in " << group.toStdString();
        ++peopleChecked;
    }
    EXPECT_EQ(peopleChecked, initialGroup.size());
}
