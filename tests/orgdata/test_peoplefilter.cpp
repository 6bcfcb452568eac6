// The people table's filter goes into the statement text, so only a column name and whole numbers
// get through; anything else is refused before the database is asked.
#include "peopletable.h"
#include "zentroperror.h"

#include <gtest/gtest.h>

namespace {

// The text of the error the call raises, empty when it raises none.
QString RefusalOf(const char* field, const char* values) {
    try {
        GetPeopleTableWhere(nullptr, QString::fromUtf8(field), QString::fromUtf8(values));
    } catch (const EZentropError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

TEST(PeopleFilter, OnlyAColumnAndWholeNumbersReachTheStatement) {
    const struct {
        const char* Field;
        const char* Values;
        bool Refused;
    } cases[] = {
        {"OW_ID", "1,5", false},
        {"OWNER.OW_ID", " 2 , -3 ", false},
        {"", "anything", false}, // no field: no condition at all
        {"OW_ID", "1) or (1=1", true},
        {"OW_ID", "1,", true},
        {"OW_ID", "", true},
        {"OW_ID", "1;delete from OWNER", true},
        {"OW_ID in (1)) or (OW_ID", "1", true},
        {"OWNER.OW_ID.X", "1", true},
        {"OW_ID--", "1", true},
        {"OW_'ID", "1", true},
        {"1OW", "1", true},
        {"ФИО", "1", true},
    };
    for (const auto& c : cases) {
        const QString refusal = RefusalOf(c.Field, c.Values);
        // A filter that passes the check meets the missing statement next.
        EXPECT_EQ(refusal.startsWith(QStringLiteral("Недопустимое условие отбора людей")), c.Refused)
            << c.Field << " in " << c.Values << ": " << refusal.toStdString();
        if (!c.Refused)
            EXPECT_EQ(refusal, QStringLiteral("Требуется IBSQL")) << c.Field << " in " << c.Values;
    }
}
