#pragma once
// Every command the program knows, by the identifier its menus, keys, tool buttons, context menus
// and tray carry. One table: the same command from any of them runs the same code.

enum EOrgCommand : int {
    // File
    OrgCmdNewDatabase = 32804,
    OrgCmdOpenDatabase = 57601,
    OrgCmdDatabaseProperties = 32778,
    OrgCmdSaveNow = 32921,
    OrgCmdSubscriptions = 32925,
    OrgCmdImportCsv = 32809,
    OrgCmdImportDocument = 32906,
    OrgCmdExportCsv = 32813,
    OrgCmdExportHtml = 32817,
    OrgCmdExportDocument = 32904,
    OrgCmdImportIcal = 33001,
    OrgCmdExportIcal = 33002,
    OrgCmdImportVCard = 33003,
    OrgCmdExportVCard = 33004,
    OrgCmdPrint = 32819,
    OrgCmdExit = 32773,
    OrgCmdExitWithoutSaving = 32800,

    // Edit, and the commands on a selection of items
    OrgCmdUndo = 57643,
    OrgCmdCopy = 57634,
    OrgCmdPaste = 57637,
    OrgCmdOpen = 32791,
    OrgCmdProperties = 32801,
    OrgCmdRemove = 32792,
    OrgCmdDeleteCompletely = 32803,
    OrgCmdLocate = 32871,
    OrgCmdPriority0 = 32873,  // ... 32883 for 100%
    OrgCmdCompleted0 = 32885, // ... 32895 for 100%
    OrgCmdCompletedToggle = 32909,
    OrgCmdCopyTitle = 32898,
    OrgCmdCopyTitleContents = 32900,
    OrgCmdCopyEverything = 32902,
    OrgCmdConvertTask = 32853,
    OrgCmdConvertToDo = 32855,
    OrgCmdConvertNote = 32857,
    OrgCmdConvertContact = 32859,
    OrgCmdItemActionFirst = 50000, // "Item specific" entries, at most 200

    // View
    OrgCmdRefresh = 32783,
    OrgCmdAdvisor = 32786,
    OrgCmdLargeIcons = 32834,
    OrgCmdListMode = 59410,
    OrgCmdDetails = 32832,
    OrgCmdToggleLiveFilter = 32916,
    OrgCmdToggleCalendar = 32918,
    OrgCmdToggleDisplayPane = 32990, // not in the menus: the display pane's visibility

    // New items
    OrgCmdNewItem = 32774,
    OrgCmdNewTask = 32779,
    OrgCmdNewToDo = 32780,
    OrgCmdNewNote = 32781,
    OrgCmdNewContact = 32782,
    OrgCmdNewTemporaryTask = 32911,

    // Tools and help
    OrgCmdSmartBox = 32914,
    OrgCmdSearch = 32836,
    OrgCmdDateCalculator = 32847,
    OrgCmdPreferences = 32837,
    OrgCmdHotKeys = 32912,
    OrgCmdHelpIndex = 57670,
    OrgCmdAbout = 32799,
    OrgCmdDeveloperTests = 32785,
    OrgCmdFieldsManager = 32923,
    OrgCmdVisibleColumns = 32991, // not in the menus: the list header's visible-columns manager

    // Tray
    OrgCmdShowFromTray = 32841,
    OrgCmdMinimizeReminders = 32845,
};
