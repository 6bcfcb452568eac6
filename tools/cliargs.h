#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A wrong command line: the tool prints the message with the usage text and exits with code 2.
class EUsageError : public std::runtime_error {
public:
    explicit EUsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Arguments of one command: positionals, "--flag" switches and "--option value" (or
// "--option=value") pairs.
class TCliArgs {
public:
    // The first year a date option takes: the access-control records begin later.
    static constexpr int kFirstYear = 2000;

    // Unknown options and a missing value are usage errors.
    TCliArgs(const QStringList& args, const QStringList& flags, const QStringList& valueOptions);

    const QStringList& Positionals() const { return fPositionals; }
    bool Flag(const QString& name) const { return fFlags.contains(name); }
    bool Has(const QString& name) const { return fValues.contains(name); }
    QString Value(const QString& name, const QString& fallback = {}) const {
        return fValues.value(name, fallback);
    }
    // A whole number within [minimum, maximum]; otherwise a usage error naming the option.
    int IntValue(const QString& name, int fallback, int minimum, int maximum) const;
    // A required date in the form ДД.ММ.ГГГГ; a missing or wrong one is a usage error naming the
    // option.
    QDate DateValue(const QString& name) const;

private:
    QStringList fPositionals;
    QStringList fFlags;
    QMap<QString, QString> fValues;
};
