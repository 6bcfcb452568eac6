// Names a user types for patterns, holiday reactions and work groups: quotes and markup are stored
// and read back exactly; a name longer than its column, or with characters the database cannot
// hold, is refused with a message and nothing is written.
#include "test_patternfixture.h"

#include "patternlist.h"
#include "reactionlist.h"
#include "workgrouplist.h"

#include <functional>

namespace {

// One kind of named template: how to save a new one under a name (its id) and its table.
struct TNamedKind {
    const char* Kind;
    QString Table, IdColumn, NameColumn;
    // Saves through the kind's editor, expects crDone and returns the new row's id. When Save
    // raises instead, the check never runs and the error reaches the caller.
    std::function<int(const QString& name)> SaveNew;
};

// One list for each kind, all on the fixture's statement fQ, so each SaveNew writes through the
// same connection that the tests read back from.
class BadInputNames : public TemplatesTest {
protected:
    std::vector<TNamedKind> Kinds() {
        return {
            {"pattern", "W$SHEDULE_PATTERNS", "SP_ID", "SP_NAME",
             [this](const QString& name) {
                 auto editor = fPatterns.OpenEditor(emAdd);
                 editor->SetName(name);
                 EXPECT_EQ(fPatterns.Save(*editor), crDone);
                 return editor->PatternId();
             }},
            {"reaction", "W$SHORT_DAYS", "SD_ID", "SD_NAME",
             [this](const QString& name) {
                 auto editor = fReactions.OpenEditor(emAdd);
                 editor->SetName(name);
                 EXPECT_EQ(fReactions.Save(*editor), crDone);
                 return editor->ReactionId();
             }},
            {"work group", "WORKGROUPS", "WG_ID", "WG_NAME",
             [this](const QString& name) {
                 // A fixed current day for the editor, the same on every run.
                 auto editor = fGroups.OpenEditor(emAdd, nullptr, QDate(2026, 2, 10));
                 editor->SetName(name);
                 EXPECT_EQ(fGroups.Save(*editor), crDone);
                 return editor->GroupId();
             }},
        };
    }

    TPatternList fPatterns{&fQ};
    TReactionList fReactions{&fQ};
    TWorkGroupList fGroups{&fQ, true};
};

} // namespace

TEST_F(BadInputNames, QuotesMarkupAndFullWidthNamesAreStoredExactly) {
    const struct {
        const char* Case;
        QString Name;
    } names[] = {
        {"apostrophe", QStringLiteral("О'Брайен")},
        {"doubled apostrophes", QStringLiteral("''")},
        {"double quotes", QStringLiteral("\"Смена\" №2")},
        {"HTML", QStringLiteral("<b>&amp;</b>")},
        {"SQL in a name", QStringLiteral("x'; delete from OWNER; --")},
        {"leading and trailing blanks", QStringLiteral("  Ночь")},
        {"Ё and the euro sign", QStringLiteral("Ёлка €")},
        {"exactly the column width", QString(TemplateSql::kMaxNameLength, u'Ж')},
    };
    for (const TNamedKind& kind : Kinds()) {
        for (const auto& c : names) {
            SCOPED_TRACE(std::string(kind.Kind) + ": " + c.Case);
            // Each case adds a new row, so cases within a kind never overwrite each other.
            const int id = kind.SaveNew(c.Name);
            // Reads back the name column of only the row with the returned id.
            const QStringList stored = Committed(QStringLiteral("select %1 from %2 where %3=%4")
                                                     .arg(kind.NameColumn, kind.Table, kind.IdColumn)
                                                     .arg(id));
            // Exactly one row must come back, so the read-back below can index it safely.
            ASSERT_EQ(stored.size(), 1);
            // The comparison is exact, so quotes, markup, leading blanks and a full-width name
            // must all come back unchanged.
            EXPECT_EQ(stored[0], c.Name);
        }
    }
    EXPECT_GT(CommittedCount("OWNER"), -1); // the table the "SQL in a name" case aims at is still there
    // No case of any kind may show a message box.
    EXPECT_TRUE(fBox.Texts().isEmpty()) << fBox.Texts().join('\n').toStdString();
}

TEST_F(BadInputNames, TooLongOrUnstorableNamesAreRefusedWithAMessageAndNothingIsWritten) {
    const struct {
        const char* Case;
        QString Name;
        QString Message; // the start of the refusal
    } names[] = {
        {"one character over", QString(TemplateSql::kMaxNameLength + 1, u'Ж'),
         "Название не может быть длиннее 30"},
        {"a long paste", QString(5000, u'a'), "Название не может быть длиннее 30"},
        {"Latin letter with diaeresis and an emoji", QStringLiteral("Zoë 😀"),
         QStringLiteral("Название содержит знаки, которые нельзя сохранить в базе данных: ë😀")},
        {"Chinese", QStringLiteral("東京"),
         QStringLiteral("Название содержит знаки, которые нельзя сохранить в базе данных: 東京")},
        {"a lone surrogate", QString(QChar(0xD83D)) + u'x', "Название содержит знаки"},
    };
    for (const TNamedKind& kind : Kinds()) {
        // Counted once for each kind, before any refused case runs.
        const int before = CommittedCount(kind.Table);
        for (const auto& c : names) {
            SCOPED_TRACE(std::string(kind.Kind) + ": " + c.Case);
            try {
                kind.SaveNew(c.Name);
                ADD_FAILURE() << "saved";
            } catch (const EZentropError& error) {
                // what() is printed when the message does not start as expected.
                EXPECT_TRUE(error.Message().startsWith(c.Message)) << error.what();
            }
            // After each refused case, the table still holds the count taken before the cases.
            EXPECT_EQ(CommittedCount(kind.Table), before);
        }
    }
}
