/*
 * Virelo, the help library: opens pages of the installed HTML documentation in the web browser.
 *
 * The program loads libvirelo.so at run time (dlopen), looks up VIRELO_EXPORT_LIST_NAME (dlsym),
 * calls it with a THELP_EXPORT_LIST and then uses the six functions it filled in:
 *
 *   void* lib = dlopen(VIRELO_LIBRARY_NAME, RTLD_NOW);
 *   THelpGetExportList get = (THelpGetExportList)dlsym(lib, VIRELO_EXPORT_LIST_NAME);
 *   THELP_EXPORT_LIST list; get(&list);
 *   list.helpInit("zentrop.crf", 0);
 *   list.helpTopic(152);
 *
 * Texts crossing this interface are zero-terminated and encoded in Windows-1251, both ways (file
 * names passed in and error texts returned). Every function returns an error code (VIRELO_OK on
 * success); helpGetErrorDesc turns one into its Russian text. The display functions show their own
 * message boxes; the caller does not need to show the code again.
 *
 * Plain C, so that a C or C++ caller can include it.
 */
#ifndef VIRELO_H
#define VIRELO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The library's file name and the name of its only exported function. */
#define VIRELO_LIBRARY_NAME "libvirelo.so"
#define VIRELO_EXPORT_LIST_NAME "help_get_export_list"

/* Error codes. 1..32 are failures to start the browser (VIRELO_NO_BROWSER: no browser command
 * found; VIRELO_ACCESS_DENIED: the command exists but could not be started). */
#define VIRELO_OK 0
#define VIRELO_FILE_NOT_FOUND 2
#define VIRELO_ACCESS_DENIED 5
#define VIRELO_NO_BROWSER 31
#define VIRELO_NOT_INITIALISED 100
#define VIRELO_INIT_FAILED 101
#define VIRELO_NOT_INSTALLED 102
#define VIRELO_CRF_NOT_FOUND 103
#define VIRELO_CRF_ERROR 104
#define VIRELO_PAGE_NOT_FOUND 105
#define VIRELO_TOPIC_NOT_FOUND 106
#define VIRELO_CALL_FAILED 107

/* Reads the documentation directory from virelo.ini beside the program ([HELP] Doc) and loads the
 * cross-reference file CrfFileName (".crf" appended when the name has no extension; a relative name
 * is taken from the program's directory). Mode is accepted and ignored. Returns the new state:
 * 0, 102 (no documentation directory), 103 (no such file), 104 (unreadable file) or 101. */
typedef int32_t (*THelpInit)(const char* CrfFileName, uint8_t Mode);
/* As THelpInit, with the documentation directory given as ABaseDir. */
typedef int32_t (*THelpDirInit)(const char* ABaseDir, const char* CrfFileName, uint8_t Mode);
/* Opens the page of a help topic. A topic without a page asks whether to open the table of
 * contents instead: Yes opens it and returns that result, No returns 0. When nobody can be asked
 * (no QApplication in the host, or a call from another thread) it returns 106. */
typedef int32_t (*THelpTopic)(int32_t TopicNumber);
/* Opens the table of contents page. */
typedef int32_t (*THelpContents)(void);
/* Opens the main contents page. */
typedef int32_t (*THelpMainContents)(void);
/* The text of an error code as a newly malloc'ed zero-terminated Windows-1251 string; the caller
 * owns it and releases it with free(). Lines inside the text are separated by "\n". NULL only when
 * memory ran out. */
typedef char* (*THelpGetErrorDesc)(int32_t ErrorCode);

/* The export table, in this order. */
typedef struct THELP_EXPORT_LIST {
    THelpInit helpInit;
    THelpDirInit helpDirInit;
    THelpTopic helpTopic;
    THelpContents helpContents;
    THelpMainContents helpMainContents;
    THelpGetErrorDesc helpGetErrorDesc;
} THELP_EXPORT_LIST;

/* Fills all six pointers of List (nothing happens when List is NULL). */
typedef void (*THelpGetExportList)(THELP_EXPORT_LIST* List);

#if defined(VIRELO_BUILDING)
__attribute__((visibility("default"))) void help_get_export_list(THELP_EXPORT_LIST* List);
#endif

#ifdef __cplusplus
}
#endif

#endif /* VIRELO_H */
