#pragma once

#include <QString>

#include <exception>
#include <string>

// The program's own errors. Each carries the Russian text that the error box shows; what() gives
// the same text in UTF-8 for logs and test output. Catch EZentropError to take any of them.
class EZentropError : public std::exception {
public:
    explicit EZentropError(QString message);

    const QString& Message() const { return fMessage; }
    const char* what() const noexcept override { return fUtf8.c_str(); }

private:
    QString fMessage;
    std::string fUtf8;
};

// An index or value outside its range.
class ERangeError : public EZentropError {
public:
    using EZentropError::EZentropError;

    // "Недопустимый индекс массива", the text of every bad index.
    static ERangeError InvalidIndex();
    // The same with the index in brackets, for lists that name it.
    static ERangeError InvalidIndex(qsizetype index);
};

// A text that does not convert into the value asked for.
class EConvertError : public EZentropError {
public:
    using EZentropError::EZentropError;
};
