#pragma once

#include <QString>

// The user's text of a database error raised by a stored procedure or trigger: the server says
// "exception N", the exception's name and its message on separate lines; the user sees
// "ОшибкаN:", a line break and the Cyrillic message with a full stop. Any other text is
// returned unchanged.
QString FormatServerException(const QString& message);
