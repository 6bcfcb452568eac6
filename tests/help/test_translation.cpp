// The translation hook without dictionaries: texts unchanged, language "RUS", every language
// operation failing with status 2.
#include "translation.h"

#include <QObject>

#include <gtest/gtest.h>

TEST(Translation, HandsEveryTextBackUnchanged) {
    for (const QString& text : {QString(), QStringLiteral("Выход из программы"), QStringLiteral("&Help"),
                                QStringLiteral("Строка 1\r\nСтрока 2"), QStringLiteral("  ")}) {
        EXPECT_EQ(TranslateText(text), text);
        EXPECT_EQ(TranslateText(text, 41), text);
    }
}

TEST(Translation, LanguageOperationsReportNoDictionary) {
    QObject window;
    window.setObjectName("fmMainForm");
    QObject child(&window);
    EXPECT_EQ(TranslateWindow(&window, true), tsNoDictionary);
    EXPECT_EQ(TranslateChildren(&window), tsNoDictionary);
    EXPECT_EQ(TranslateApplication(), tsNoDictionary);
    EXPECT_EQ(window.objectName(), QStringLiteral("fmMainForm"));

    EXPECT_FALSE(DictionaryBound());
    EXPECT_EQ(SetLanguage("ENG"), tsNoDictionary);
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("RUS"));
    int count = -1;
    EXPECT_EQ(GetLanguagesCount(count), tsNoDictionary);
    ReleaseDictionary();

    // The language choice command therefore refuses with the dictionary error box.
    EXPECT_EQ(LanguageChoiceRefusal(), QStringLiteral("Ошибка работы со словарями!"));
    EXPECT_EQ(LanguageErrorCaption(), QStringLiteral("Ошибка!"));
}
