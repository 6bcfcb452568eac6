#pragma once

// What the tests of the export windows share: the message box that records and answers, a small
// report with its column groups, reading files back.

#include "columns.h"
#include "exportflow.h"
#include "phisicaltable.h"
#include "scriptedmessagebox.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

// Names, personnel numbers and a hidden key; the groups a report window offers for them, the key
// first and unchecked.
class TSmallReport {
public:
    TSmallReport() {
        AddColumn<TColumn>("ФИО");
        AddColumn<TIntegerColumn>("Таб. №");
        AddColumn<TIntegerColumn>("Ключ");
        Table.AddRow({QStringLiteral("Иванов & Сын"), 1234, 1});
        Table.AddRow({QStringLiteral("<Петров>"), QVariant(), 2});
        Table.AddRow({QStringLiteral("Сидорова; Анна"), 7, 3});
    }

    TExportRequest Request() {
        TExportRequest request;
        request.Table = &Table;
        request.Groups = {
            {QStringLiteral("Первичный ключ"), {&Table.Columns(2)}, false},
            {QStringLiteral("ФИО"), {&Table.Columns(0)}},
            {QStringLiteral("Табельный номер"), {&Table.Columns(1)}},
        };
        request.Heading = ExportHeadingLines(QStringLiteral("За октябрь 2026 г."), QStringLiteral("Цех"));
        return request;
    }

    TPhisicalTable Table;

private:
    template <typename T> void AddColumn(const char* name) {
        Table.AddColumn(std::make_unique<T>())->Name = QString::fromUtf8(name);
    }
};

// The bytes of a file, empty when it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
