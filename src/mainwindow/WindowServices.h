#pragma once

// What the main window and its pages work with. Whoever makes the window
// hands it in (the program: the application object and the services, dialog
// factory and report printer it installed; a test: its doubles, installed
// before the window is made); each page keeps the parts it uses. The
// database is asked of `core` each time: sleep and restore replace it.

class AppCore;
class DialogFactory;
class ReportPrinter;
class Services;
class TableChanges;

struct WindowServices {
    AppCore& core;
    Services& services;
    DialogFactory& dialogs;
    ReportPrinter& printer;
    TableChanges& changes;
};
