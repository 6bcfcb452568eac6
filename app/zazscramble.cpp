/*
 * Converts between text and the digit-triple form used in ZAZ.ini. Scramble encodes the text to
 * Windows-1251 bytes and chains each byte to the previous scrambled one, and Unscramble undoes
 * both steps.
 */
#include "zazscramble.h"

#include "win1251.h"

#include <stdexcept>
#include <string>

namespace ZazScramble {

QString Unscramble(const QString& stored) {
    const qsizetype count = stored.size() / 3;
    std::string e(static_cast<std::size_t>(count), '\0');
    for (qsizetype i = 0; i < count; ++i) {
        int value = 0;
        for (QChar c : QStringView(stored).mid(i * 3, 3))
            if (c >= u'0' && c <= u'9')
                value = value * 10 + (c.unicode() - u'0');
        e[static_cast<std::size_t>(i)] = static_cast<char>(value);
    }
    // Decoding reads only e, so each byte is undone against its still-scrambled neighbour;
    // "065014" gives e = 65, 14, then d[1] = (14 - 11) xor 65 = 66, so the bytes are 65, 66.
    std::string d = e;
    for (qsizetype k = count - 1; k >= 1; --k)
        d[k] = static_cast<char>((static_cast<unsigned char>(e[k]) - 11) ^ static_cast<unsigned char>(e[k - 1]));
    return Win1251::Decode(d);
}

QString Scramble(const QString& text) {
    const QByteArray bytes = Win1251::Encode(text);
    // The round trip catches characters that the encoder could only replace.
    if (Win1251::Decode(bytes.toStdString()) != text)
        throw std::invalid_argument("character outside Windows-1251");
    QString result;
    result.reserve(bytes.size() * 3);
    unsigned char previous = 0;
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const auto d = static_cast<unsigned char>(bytes[k]);
        // (d xor previous) + 11 wraps modulo 256 through the unsigned char cast, matching the
        // subtraction that Unscramble does.
        const unsigned char e = k == 0 ? d : static_cast<unsigned char>((d ^ previous) + 11);
        result += QStringLiteral("%1").arg(e, 3, 10, QLatin1Char('0'));
        previous = e;
    }
    return result;
}

} // namespace ZazScramble
