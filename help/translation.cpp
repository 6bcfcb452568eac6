/*
 * Keeps the interface in its built-in Russian: every text comes back as given, the window and
 * language calls change nothing and report tsNoDictionary, and the current language is always
 * "RUS".
 */
#include "translation.h"

QString TranslateText(const QString& text, int context) {
    return text;
}

int TranslateWindow(QObject* window, bool refresh) {
    return tsNoDictionary;
}

int TranslateChildren(QObject* component) {
    return tsNoDictionary;
}

int TranslateApplication() {
    return tsNoDictionary;
}

bool DictionaryBound() {
    return false;
}

QString CurrentLanguage() {
    return QStringLiteral("RUS");
}

int SetLanguage(const QString& languageID) {
    return tsNoDictionary;
}

int GetLanguagesCount(int& count) {
    count = 0;
    return tsNoDictionary;
}

void ReleaseDictionary() {}

// GetLanguagesCount returns tsNoDictionary here, so the first refusal, the dictionary error, is
// the one this returns.
QString LanguageChoiceRefusal() {
    int count = 0;
    if (GetLanguagesCount(count) != tsOk)
        return TranslateText(QStringLiteral("Ошибка работы со словарями!"));
    if (count <= 1)
        return TranslateText(QStringLiteral("Нет словарей - перевод невозможен!"));
    return {};
}

QString LanguageErrorCaption() {
    return TranslateText(QStringLiteral("Ошибка!"));
}

QString LanguageRestartText() {
    return TranslateText(QStringLiteral("Для смены языка следует рестартовать программу!"));
}
