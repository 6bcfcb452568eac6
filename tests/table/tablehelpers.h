#pragma once

#include "phisicaltable.h"
#include "zentroperror.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDateTime& value, std::ostream* os) {
    *os << value.toString(Qt::ISODateWithMs).toStdString();
}

inline const QString kRangeMessage = QStringLiteral("Недопустимый индекс массива");
inline const QString kSizeMessage = QStringLiteral("Неверный размер массива");

// The message of the Error that action raises; "<no error>" when it raises none.
template <typename Error, typename Action> QString ErrorText(Action&& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.Message();
    }
    return QStringLiteral("<no error>");
}

// Appends a column of type T with a caption.
template <typename T> T* AddNamedColumn(TCustomPhisicalTable& table, const char* name) {
    T* column = table.AddColumn(std::make_unique<T>());
    column->Name = QString::fromUtf8(name);
    return column;
}

// The texts of one column, row by row.
inline std::vector<QString> Texts(const TColumn& column) {
    std::vector<QString> texts;
    for (int row = 0; row < column.Count(); ++row)
        texts.push_back(column.GetString(row));
    return texts;
}
