#pragma once

#include "zentroperror.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <bitset>
#include <span>
#include <vector>

// The notation of the delimiters of delimited-text exports: characters as typed, control
// characters as codes in angle brackets ("<CR><LF>", "<HT>"), "<<>" and "<>>" for the brackets.

// A delimiter text that does not parse; the message names what is wrong.
class EDelimiterCodeError : public EZentropError {
public:
    using EZentropError::EZentropError;
};

// One code name and the character it stands for.
struct TDelimiterCode {
    QString Name;
    QChar Char;
};

// One entry of the code-entry control's menu: the caption and the code text it inserts.
struct TDelimiterMenuItem {
    QString Caption;
    QString Code;
};

// Characters refused outside a code; only codes 0..255 can be refused.
using TForbiddenChars = std::bitset<256>;

// The 32 control characters by name, in code order ("NUL" = 0 … "US" = 31).
const std::vector<TDelimiterCode>& DelimiterCodeBindings();
// "HT (09h)" inserting "<HT>" for each control character, then "<" and ">" inserting "<<>" and "<>>".
const std::vector<TDelimiterMenuItem>& DelimiterCodeMenu();
// Digits, Latin letters and codes 192..255: a delimiter holding them would be taken for data.
const TForbiddenChars& DelimiterForbiddenChars();

// The delimiter that text stands for. Names are looked up in binds regardless of letter case.
// Raises EDelimiterCodeError with the translated message of the first fault found.
QString ParseDelimiterCodes(QStringView text, std::span<const TDelimiterCode> binds,
                            const TForbiddenChars& forbidden);
// With the standard bindings and forbidden characters.
QString ParseDelimiterCodes(QStringView text);

// The text with the names inside its codes in upper case, the characters outside them as they are:
// how a delimiter read from the settings is shown ("<cr><lf>" becomes "<CR><LF>").
QString UpperCaseDelimiterCodes(QStringView text);
