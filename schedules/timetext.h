#pragma once

#include <QString>
#include <QStringView>

// Small text functions shared by the whole program: durations and times of day as 'hh:mm',
// month names, a person's short name and the text order used for sorting.

// "hh:mm" of a number of minutes: hours are not wrapped at 24 and print with all their digits
// ("108:30"); a negative number gets a leading minus ("-01:05"). The duration text of every report.
QString MinutesToStr(int minutes);

// The minutes of an 'h:mm' or 'hh:mm' text, hours × 60 + minutes. Both parts are decimal digits,
// leading blanks allowed; the hours are everything before the first colon, the minutes the one or
// two characters after it (anything further is ignored). Raises EConvertError "Строку "…"
// невозможно перевести в минуты" when there is no colon after the first character, nothing after
// it, minutes of 60 or more, or a part that is not a number.
int StrToMinutes(QStringView text);

// "Январь" … "Декабрь" for month 1 … 12; ERangeError for any other number. The caller passes
// the name through the interface translation, like any text it shows.
QString MonthName(int month);
// "Января" … "Декабря", as in "1 - 15 Января".
QString MonthNameGenitive(int month);

// "Иванов И.П.": the surname, then a blank and the first name's initial when a first name is
// given, then the patronymic's initial when both are. Blanks around the parts are ignored (names
// come from fixed-width columns). The surname's first letter and the initials are upper-cased when
// they are Latin a–z; other letters are left as they are.
QString ShortPersonName(const QString& surname, const QString& firstName, const QString& patronymic);

// Compares two texts in the Russian sort order (case and punctuation count): negative, zero or
// positive. Safe to call from any thread.
int CompareLocaleText(const QString& a, const QString& b);
