#pragma once

// The help topic of every window: the number the "Помощь" button, F1 and the window's own help
// requests ask the help library for. The user guide's cross-reference file (doc/zentrop.crf) maps
// each of these numbers to a page.
enum THelpTopicNumber : int {
    htLanguageChoice = 20,     // interface language choice
    htTablePrintSettings = 22, // "Параметры печати таблиц"
    htThemeChoice = 23,        // "Выбор темы оформления программы"
    htMainTrees = 30,          // the main window's two navigation trees
    htProgramSetup = 40,       // "Настройка программы"
    htConfirmations = 41,      // "Подтверждения"
    htDeviationTypes = 50,     // deviation types page
    htOrganisation = 60,       // organisation (enterprise) page
    htDeviationGroup = 61,     // "Ввод отклонения для группы сотрудников"
    htPeoplePicker = 62,       // "Выбор людей для отчета"
    htReactionEditor = 70,     // holiday reaction editor
    htPatternEditor = 80,      // schedule pattern editor
    htReportSetupFirst = 90,   // setup dialogs of the seven report kinds, 90 … 96 in the order
    htReportSetupLast = 96,    //   work time with deviations, timesheet with deviations, work
                               //   time, late, left early, absent, timesheet
    htReportWindow = 100,      // report result windows; the clear question of a schedule
    htScheduleCreation = 110,  // schedule creation dialog, the schedule page's create button
    htPatternEditorTabs = 120, // the pattern editor's tab pages
    htLockByDate = 130,        // "Блокирование отклонений по дате"
    htWorkGroupPage = 150, // work group page; also "Ввод отклонений", "Настройка отчета",
                           //   "Создание стандартного табеля"
    htWorkGroupDialog = 151,  // work group dialog
    htSchedulePage = 152,     // a work group's schedule page
    htIntervalEditor = 153,   // day interval editor and schedule interval editor
    htLateReportWindow = 160, // late-arrival report result window
    htPeoplePage = 161,       // people page
    htHolidayPage = 162,      // holiday page
    htReactionPage = 163,     // holiday reaction page
    htPatternPage = 164,      // schedule pattern page
};

// Every topic the program asks for, the report setup range spelled out; the guide must have a page
// for each.
inline constexpr int kHelpTopics[] = {20,  22,  23,  30,  40,  41,  50,  60,  61,  62,  70,
                                      80,  90,  91,  92,  93,  94,  95,  96,  100, 110, 120,
                                      130, 150, 151, 152, 153, 160, 161, 162, 163, 164};
