#pragma once

// The library's message boxes, captioned "Помощь" and owned by the host's active window.
//
// Where no box can be shown (the host has no QApplication, or calls from another thread) the text
// goes to stderr and a question counts as not answered.
//
// For tests: when the environment variable VIRELO_TEST_MESSAGES names a file, no box is shown; each
// message is appended to that file as one UTF-8 line "error<TAB>text" or "question<TAB>text", with
// line breaks inside the text written as the two characters "\n". A question is then answered by
// VIRELO_TEST_ANSWER: "yes" answers Yes, anything else No.

#include <QString>

enum class THelpAnswer { Yes, No, NotAsked };

void ShowHelpError(const QString& text);
THelpAnswer AskHelpQuestion(const QString& text);
