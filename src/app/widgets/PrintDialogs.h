#pragma once

// The printer's dialogs, replaceable like the other services: the print
// dialog (which printer and how; every page is printed, so it offers no
// choice of pages) and the page setup dialog. The program shows Qt's own;
// tests install a double that aims the printer at a PDF file and answers for
// the user.

class QPrinter;

class PrintDialogs {
public:
    PrintDialogs() = default;
    virtual ~PrintDialogs() = default;
    PrintDialogs(const PrintDialogs&) = delete;
    PrintDialogs& operator=(const PrintDialogs&) = delete;

    // The print dialog for `printer`, attached to no window. True when the
    // user chose to print (the printer is set up as chosen), false when
    // cancelled.
    virtual bool print(QPrinter& printer);
    // The page setup dialog for `printer`; true when confirmed.
    virtual bool pageSetup(QPrinter& printer);

    // The installed dialogs; the program's own until others are installed.
    static PrintDialogs& get();
    // Installs `dialogs` (not owned) and answers the one it replaces; nullptr
    // brings back the program's own.
    static PrintDialogs* install(PrintDialogs* dialogs);
    // The dialogs as they are installed at the moment of each call: every
    // call is passed on to the ones installed then. The application hands
    // this on to what it makes. Once the installed services are unattended
    // (a quit signal has come) no dialog opens, and one that returns counts
    // as cancelled, whatever it answered.
    static PrintDialogs& installed();
};
