#pragma once

// The About window: the product's icon, name, version, slogan, system and
// processor lines and copyright on the left, and an information text with the
// maker's addresses and the credits on the right, whose web and mail links
// open with the system.
//
// One window at a time (shared()): asking again brings the open one to the
// front. It blocks no other window, has a close button only and a fixed size,
// and lists itself in the Windows menu while it is open. Closing it deletes
// it; the next request builds a new one, with freshly filled labels.
//
// Links open once per gesture: when the mouse button is released after a
// click or a drag inside a link, and from the keyboard when the caret moves
// into a link other than the one opened last. (Opening at every selection
// change would start the browser dozens of times during one drag.)

#include <QDialog>
#include <QPixmap>
#include <QPointer>

class Canvas;
class FormLayout;
class QLabel;
class QPainter;
class QTextEdit;
class Services;
class WindowHost;

class AboutWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(AboutWindow)

public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 332;

    // The open About window, or a new one (which opens itself: centred,
    // listed in the Windows menu, its labels filled). A new one opens its
    // links through `services` and runs in `host`; the open one keeps those
    // it was made with.
    static AboutWindow* shared(Services& services, WindowHost& host);
    // The open About window, or nullptr.
    static AboutWindow* existing();

    ~AboutWindow() override;

    QLabel* lbl_About = nullptr;
    QLabel* lbl_Intro = nullptr;
    Canvas* cv_Icon = nullptr;
    QTextEdit* ta_Info = nullptr;
    QLabel* lbl_Copyright = nullptr;
    QLabel* lbl_Version = nullptr;
    QLabel* lbl_SystemVersion = nullptr;
    QLabel* lbl_Processor = nullptr;

    // Draws `icon` over the whole of `size`, each axis scaled on its own; a
    // missing picture draws nothing.
    static void drawIcon(QPainter& g, const QPixmap& icon, const QSize& size);

    // The Windows menu's commands while the window is in front; each answers
    // true. The window has no standard size.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    AboutWindow(Services& services, WindowHost& host);

    void Layout();
    void CreateControls();
    void cv_Icon_Paint(QPainter& g);
    void ta_Info_Open();
    // The selection or caret moved: from the keyboard, a link the caret
    // enters opens (once); during a mouse gesture nothing opens until the
    // button is released.
    void ta_Info_SelChange();
    // Opens the link at the selection start, when there is one.
    void openLinkAtSelection();

    void Event_Open();
    void Event_Close();

    Services& mServices;
    WindowHost& mHost;
    FormLayout* mForm = nullptr;
    bool mMouseDown = false;
    bool mClosed = false;
    int mLastOpened = -1; // the start of the link opened last
};
