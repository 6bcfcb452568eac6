#pragma once

#include <QString>

class QObject;

// The interface translation hook. Every user-visible text and every window passes through it
// before it is shown. The program ships with its Russian texts and no dictionary source, so the
// hook hands every text back unchanged and the language operations report tsNoDictionary; it
// keeps the shape a dictionary source would plug into.

enum TTranslateStatus : int { tsOk = 0, tsNoDictionary = 2 };

// The text as the current language has it; context numbers tell apart equal texts of different
// meaning in a dictionary.
QString TranslateText(const QString& text, int context = 0);
// A window's caption and the texts of all its components; refresh re-reads them after a change of
// language.
int TranslateWindow(QObject* window, bool refresh = false);
int TranslateChildren(QObject* component);
// The application title and every open window.
int TranslateApplication();

bool DictionaryBound();
QString CurrentLanguage();
int SetLanguage(const QString& languageID);
// The number of languages the dictionaries offer, in count when the status is tsOk.
int GetLanguagesCount(int& count);
// Lets the dictionary source go at the end of the program.
void ReleaseDictionary();

// What the language choice command shows instead of a list of languages: "Ошибка работы со
// словарями!" (in an error box captioned "Ошибка!") when the languages cannot be counted, "Нет
// словарей - перевод невозможен!" when there is one language only; empty when a choice can be made.
QString LanguageChoiceRefusal();
QString LanguageErrorCaption();
// Shown after a language has been chosen.
QString LanguageRestartText();
