#pragma once

// The program's "about" window, a library of its own (lib_About.so) that the main program loads
// when the user asks for it and unloads afterwards. Two C functions are exported, nothing else.
//
// The window shows the program's name "Zentrop", the comment given by set_comment, the version,
// the copyright line, the Qt version and the version of the Firebird client the program runs
// with (asked of the client library already loaded in the process), and the database named by the
// environment variable ZENTROP_ABOUT_DATABASE when the program sets it.

#if defined(ZENTROP_ABOUT_LIBRARY)
#define ZENTROP_ABOUT_EXPORT __attribute__((visibility("default")))
#else
#define ZENTROP_ABOUT_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Keeps a copy of a zero-terminated UTF-16 text for the next window; nullptr clears it.
ZENTROP_ABOUT_EXPORT void set_comment(const char16_t* comment);
// Shows the modal window over the active one and returns when it is closed. Needs the program's
// QApplication.
ZENTROP_ABOUT_EXPORT void show_about(void);

#ifdef __cplusplus
}
#endif
