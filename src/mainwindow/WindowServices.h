#pragma once

// What the main window and its pages work with. Whoever makes the window
// hands it in (the program: the application object and the services, dialog
// factory and report printer it installed; a test: its doubles, installed
// before the window is made); each page keeps the parts it uses. The
// database is asked of `core` each time: sleep and restore replace it. The
// print dialogs (those of the list printer) pass each call on to those
// installed at that moment. `host` is the application the window runs in
// (its Windows menu, menu bar and screen).

class AppCore;
class DialogFactory;
class PrintDialogs;
class ReportPrinter;
class Services;
class TableChanges;
class WindowHost;

struct WindowServices {
    AppCore& core;
    Services& services;
    DialogFactory& dialogs;
    ReportPrinter& printer;
    PrintDialogs& printDialogs;
    TableChanges& changes;
    WindowHost& host;
};
