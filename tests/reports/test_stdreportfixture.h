#pragma once

// The small organisation the standard report's tests compute: four people over the first two days
// of March 2027, in two work sites (one with a department) and outside any, with the passes that
// make each kind of day cell.

#include "calcfixture.h"
#include "reportcalculation.h"
#include "win1251.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline const TReportPeriod kTwoDays(kMarch, kMarch.addDays(2));

struct TStdPeople {
    int Workshop = 0, Office = 0; // WS_ID of "Цех" and "Администрация"
    int Assembly = 0;             // SDV_ID of "Сборка" in "Цех"
    int Petrov = 0;               // Цех / Сборка: 08:01–17:05 on day 0
    int Yolkin = 0;               // Администрация: 09:00–18:00, 09:00–17:00
    int Alekseev = 0;             // Администрация: no passes
    int Borisov = 0;              // no work site, no work group: 10:00–12:00 on day 1
    // Still inside: entered at 08:00 on day 1 and never left.
    int Inside = 0;
};

// Fills the database; the people of the first four fields only, unless withInside.
inline TStdPeople FillStdPeople(TCalcDatabase& db, bool withInside = false) {
    const int workshop = db.WorkSite(QStringLiteral("Цех"));
    const int office = db.WorkSite(QStringLiteral("Администрация"));
    const int assembly = db.Department(QStringLiteral("Сборка"), workshop);
    const int group = db.Group(QStringLiteral("09-18"));
    db.DailySchedule(group, 0, 2, {{9 * 60, 9 * 60}});
    const TReaders& r = db.Readers();
    TStdPeople people{workshop, office, assembly};
    people.Petrov = db.Person({QStringLiteral("Петров"), QStringLiteral("Петр"), QStringLiteral("Петрович"),
                               QStringLiteral("7"), group, workshop, assembly});
    people.Yolkin = db.Person({QStringLiteral("Ёлкин"), QStringLiteral("Егор"), QStringLiteral("Ефимович"),
                               QStringLiteral("12"), group, office});
    people.Alekseev = db.Person({QStringLiteral("Алексеев"), QStringLiteral("Антон"),
                                 QStringLiteral("Андреевич"), QStringLiteral("3"), group, office});
    people.Borisov =
        db.Person({QStringLiteral("Борисов"), QStringLiteral("Борис"), QString(), QStringLiteral("5")});
    db.Pass(people.Petrov, At(0, 8, 1), r.In);
    db.Pass(people.Petrov, At(0, 17, 5), r.Out);
    db.Pass(people.Yolkin, At(0, 9), r.In);
    db.Pass(people.Yolkin, At(0, 18), r.Out);
    db.Pass(people.Yolkin, At(1, 9), r.In);
    db.Pass(people.Yolkin, At(1, 17), r.Out);
    db.Pass(people.Borisov, At(1, 10), r.In);
    db.Pass(people.Borisov, At(1, 12), r.Out);
    if (withInside) {
        people.Inside = db.Person({QStringLiteral("Внутри"), QStringLiteral("Иван"), QString(),
                                   QStringLiteral("9"), group, office});
        db.Pass(people.Inside, At(1, 8), r.In);
    }
    return people;
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An expected file of tests/reports/data.
inline QByteArray ExpectedStdFile(const char* name) {
    return ReadBytes(QStringLiteral(STDREPORT_TEST_DATA "/") + QString::fromUtf8(name));
}

// Windows-1251 bytes compared; a difference shows as readable text first.
inline void ExpectSameBytes(const QByteArray& actual, const QByteArray& expected) {
    EXPECT_EQ(Win1251::Decode(actual.toStdString()).toStdString(),
              Win1251::Decode(expected.toStdString()).toStdString());
    EXPECT_EQ(actual, expected);
}
