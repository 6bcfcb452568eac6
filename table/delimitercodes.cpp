/*
 * Turns the bracketed delimiter notation into the characters it stands for, and supplies the
 * tables behind it: the 32 control-character names, the menu built from them and the characters
 * refused as delimiters. Each table is built once, on first call, and returned by reference.
 * ParseDelimiterCodes walks the text once, as a scanner with two states (outside or inside a
 * code). It stops at the first fault by throwing EDelimiterCodeError with a translated message.
 * UpperCaseDelimiterCodes uses the same bracket rule to show names in upper case.
 */
#include "delimitercodes.h"

#include "translation.h"

#include <array>

namespace {

// The names of characters 0..31, in code order, spelt as the settings files hold them.
constexpr std::array<const char*, 32> kControlNames = {"NUL", "SOH", "SIX", "EIX", "EOI", "ENQ", "ACK", "BEL",
                                                       "BS",  "HT",  "LF",  "VI",  "FF",  "CR",  "SO",  "SI",
                                                       "SLE", "CS1", "DC2", "DC3", "DC4", "NAK", "SYN", "EIB",
                                                       "CAN", "EM",  "SIB", "ESC", "FS",  "GS",  "RS",  "US"};

[[noreturn]] void Fail(const char* message, QStringView detail, QStringView tail = {}) {
    // Only the fixed message is translated; the detail and tail quote the user's text and are
    // appended as they are.
    QString text = TranslateText(QString::fromUtf8(message));
    text.append(detail);
    text.append(tail);
    throw EDelimiterCodeError(text);
}

} // namespace

const std::vector<TDelimiterCode>& DelimiterCodeBindings() {
    static const std::vector<TDelimiterCode> bindings = [] {
        std::vector<TDelimiterCode> result;
        result.reserve(kControlNames.size());
        for (std::size_t code = 0; code < kControlNames.size(); ++code)
            result.push_back({QString::fromLatin1(kControlNames[code]), QChar(char16_t(code))});
        return result;
    }();
    return bindings;
}

const std::vector<TDelimiterMenuItem>& DelimiterCodeMenu() {
    static const std::vector<TDelimiterMenuItem> menu = [] {
        std::vector<TDelimiterMenuItem> result;
        for (std::size_t code = 0; code < kControlNames.size(); ++code) {
            const QString name = QString::fromLatin1(kControlNames[code]);
            // The hexadecimal code is written as two digits in lower case, so code 13 gives the
            // caption "CR (0dh)" and inserts "<CR>".
            result.push_back({QStringLiteral("%1 (%2h)").arg(name).arg(code, 2, 16, QLatin1Char('0')),
                              u'<' + name + u'>'});
        }
        // The brackets come last and insert their bracketed forms, because a bare "<" or ">" would
        // start or break a code.
        result.push_back({QStringLiteral("<"), QStringLiteral("<<>")});
        result.push_back({QStringLiteral(">"), QStringLiteral("<>>")});
        return result;
    }();
    return menu;
}

const TForbiddenChars& DelimiterForbiddenChars() {
    static const TForbiddenChars forbidden = [] {
        TForbiddenChars result;
        for (char c = '0'; c <= '9'; ++c)
            result.set(static_cast<unsigned char>(c));
        for (char c = 'A'; c <= 'Z'; ++c) {
            result.set(static_cast<unsigned char>(c));
            result.set(static_cast<unsigned char>(c - 'A' + 'a'));
        }
        for (int c = 192; c <= 255; ++c)
            result.set(static_cast<std::size_t>(c));
        return result;
    }();
    return forbidden;
}

QString ParseDelimiterCodes(QStringView text, std::span<const TDelimiterCode> binds,
                            const TForbiddenChars& forbidden) {
    QString result;
    bool inCode = false;
    qsizetype nameStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!inCode) {
            if (c == u'<') {
                inCode = true;
                nameStart = i + 1;
            } else if (c.unicode() < forbidden.size() && forbidden.test(c.unicode())) {
                Fail("Запрещенный символ: \"", QStringView(&c, 1), u"\"");
            } else if (c == u'>') {
                // A ">" outside a code has nothing to close; the message quotes the text up to and
                // including it.
                Fail("Неоткрытый код: ", text.left(i + 1));
            } else {
                result += c;
            }
            continue;
        }
        // Inside a code: "<" and ">" may only be the whole name ("<<>", "<>>").
        const QStringView nameSoFar = text.mid(nameStart, i - nameStart);
        const QStringView nameWithThis = text.mid(nameStart, i - nameStart + 1);
        // A ">" followed by another ">" does not close. That lets "<>>" work: at the first ">" the
        // name is still empty, so it passes, and the second ">" closes with the name ">".
        const bool closes = c == u'>' && !(i + 1 < text.size() && text[i + 1] == u'>');
        if (c == u'<') {
            if (!nameSoFar.isEmpty())
                Fail("Запрещено использовать < как часть кода: <", nameWithThis);
        } else if (closes) {
            inCode = false;
            if (nameSoFar.isEmpty())
                continue;
            // The one-character names "<" and ">" stand for themselves, so "<<>" gives "<".
            if (nameSoFar[0] == u'<' || nameSoFar[0] == u'>') {
                result += nameSoFar[0];
                continue;
            }
            const TDelimiterCode* found = nullptr;
            for (const TDelimiterCode& bind : binds)
                if (nameSoFar.compare(bind.Name, Qt::CaseInsensitive) == 0) {
                    found = &bind;
                    break;
                }
            if (!found)
                Fail("Неизвестный код: <", nameSoFar, u">");
            result += found->Char;
        } else if (c == u'>') {
            // A ">" that does not close but follows a name is refused, so "<CR>>" fails rather
            // than giving CR followed by ">".
            if (!nameSoFar.isEmpty())
                Fail("Запрещено использовать > как часть кода: <", nameWithThis);
        } else if (!nameSoFar.isEmpty() && nameSoFar[0] == u'<') {
            Fail("Запрещено использовать < как часть кода: <", nameWithThis);
        }
    }
    // Reaching the end inside a code quotes everything from the name on; "<CR" reports "CR".
    if (inCode)
        Fail("Незакрытый код: <", text.mid(nameStart));
    return result;
}

QString ParseDelimiterCodes(QStringView text) {
    return ParseDelimiterCodes(text, DelimiterCodeBindings(), DelimiterForbiddenChars());
}

QString UpperCaseDelimiterCodes(QStringView text) {
    QString result = text.toString();
    bool inCode = false;
    for (QChar& c : result) {
        // The state changes only on "<" and ">". In "<cr>x<lf>", the x outside stays as typed
        // while "cr" and "lf" become upper case.
        if (!inCode)
            inCode = c == u'<';
        else if (c == u'>')
            inCode = false;
        else
            c = c.toUpper();
    }
    return result;
}
