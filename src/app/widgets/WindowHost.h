#pragma once

// What a window of the program asks of the application it runs in: its entry
// in the Windows menu while it is open, its place in the middle of the screen,
// its slight transparency, the menu bar it carries, the main window (the
// parent of the windows shown beside it) and the spell checker of its text
// areas. The application object is the program's host; whoever makes a window
// hands it on.

#include <type_traits>

class MainMenuBar;
class MainWindow;
class QWidget;
class SpellChecker;

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The Windows menu's list of open windows: a window enters itself when it
    // opens and leaves when it closes.
    virtual void WindowOpen(QWidget* window) = 0;
    virtual void WindowClose(QWidget* window) = 0;
    // Places a window in the middle of its screen, somewhat above the centre.
    virtual void WindowCenter(QWidget* window) = 0;
    // Makes a window very slightly see-through.
    virtual void WindowTransparent(QWidget* window) = 0;
    // The shared menu bar, from which every window builds its own.
    virtual MainMenuBar& menuBar() = 0;
    // The main window, which enters itself when it is made and leaves when it
    // ends; nullptr without one.
    virtual MainWindow* mainWindow() const = 0;
    virtual void setMainWindow(MainWindow* window) = 0;
    // The spell checker of the interface language: one for the run, its
    // dictionary loaded once and its own words kept in the data folder.
    virtual SpellChecker& spellChecker() = 0;

protected:
    WindowHost() = default;
    WindowHost(const WindowHost&) = default;
    WindowHost& operator=(const WindowHost&) = default;
};

// What a window gets from its maker beside its services: what it reads
// (`Source`: the database provider, or the application's core with the
// shelter's and the registry account's values) and the application it runs
// in. The application object is both, and stands for both.
template <class Source> struct Hosted {
    Hosted(Source& source, WindowHost& host) : source(source), host(host) {}
    template <class Application>
    requires(std::is_base_of_v<Source, Application>&& std::is_base_of_v<WindowHost, Application>)
        Hosted(Application& application) // NOLINT(google-explicit-constructor)
        : source(application), host(application) {}

    Source& source;
    WindowHost& host;
};
