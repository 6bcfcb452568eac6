/*
 * Turns the bytes of a cross-reference file into a TCrossRef through TIniFile, turning "\" into
 * "/" in page paths and picking one page per topic number.
 */
#include "crossref.h"

#include "inifile.h"

#include <optional>

namespace {

// The topic number of a [TOPICS] key, when the key has one.
std::optional<std::int32_t> TopicNumber(const QString& key) {
    // The first five characters are skipped without being checked; for example, "TOPIC120" gives
    // 120.
    constexpr qsizetype kPrefixLength = 5;
    if (key.size() <= kPrefixLength)
        return std::nullopt;
    const QStringView digits = QStringView(key).sliced(kPrefixLength);
    // Only digits pass, so signs and blanks are refused; toInt still fails on numbers too large
    // for 32 bits.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const std::int32_t number = digits.toInt(&ok, 10);
    return ok ? std::optional(number) : std::nullopt;
}

QString PagePath(QString value) {
    return value.replace(u'\\', u'/');
}

} // namespace

TCrossRef ParseCrossRef(QByteArrayView bytes) {
    const TIniFile ini(bytes);
    TCrossRef crossRef;
    crossRef.mainContents = PagePath(ini.Value(QStringLiteral("MAIN"), QStringLiteral("MainCrossRef")));
    crossRef.contents = PagePath(ini.Value(QStringLiteral("CRF"), QStringLiteral("CrossRef")));
    for (const auto& [key, value] : ini.Entries(QStringLiteral("TOPICS"))) {
        const std::optional<std::int32_t> number = TopicNumber(key);
        if (!number)
            continue;
        const QString page = PagePath(value);
        const auto [it, added] = crossRef.topics.try_emplace(*number, page);
        // A repeated number keeps the page that sorts first ignoring case: b.htm and then A.htm
        // for topic 20 leaves A.htm.
        if (!added && page.compare(it->second, Qt::CaseInsensitive) < 0)
            it->second = page;
    }
    return crossRef;
}
