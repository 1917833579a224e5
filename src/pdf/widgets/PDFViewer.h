#pragma once

// The viewer window: one PDF document or one picture, with a page canvas
// (`Out`), a thumbnail column (`List`, for a PDF of more than one page) and
// the buttons Close, Zoom, Rotate, Print and Save. Each RunShared opens a new
// window, which lists itself in the Windows menu while it is open.
//
// Loading happens inside RunShared: the window shows its busy wheel, reads
// the file, tells a PDF ("%PDF" at the start) from a picture, renders page 1
// at twice its point size with red frames round its links, then shows the
// page and enables the buttons. Content it cannot show (unreadable, empty,
// neither PDF nor picture, password-protected, without pages) closes the
// window with a message saying why.
//
// The thumbnails are rendered by a ThumbnailWorker; the 100 ms UpdateTimer
// takes them into `List`, whose rows (5 pixels high, from ViewerState) each
// paint a strip of their page's thumbnail. Closing stops the worker and
// waits for its page under way.
//
// Save writes the loaded bytes unchanged through the program's file writer;
// Print draws every page of the loaded PDF into its crop box, one page in
// memory at a time. Neither sees the canvas's rotation or frames.

#include "pdf/ViewerState.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class PdfLinks;
class PdfPages;
class PrintDialogs;
class QListView;
class QPainter;
class QPushButton;
class QTimer;
class Services;
class ThumbnailWorker;
class ViewerCanvas;
class ViewerThumbModel;
class ViewerWheel;
class WindowHost;

class PDFViewer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PDFViewer)

public:
    static constexpr int kWidth = 752;
    static constexpr int kHeight = 650;
    static constexpr int kMinWidth = 576;
    static constexpr int kMinHeight = 294;

    ~PDFViewer() override;

    // What a viewer works with, from whoever opens it: the services that ask
    // for a file name and tell of failures, the print dialogs, and the
    // application it runs in (its Windows menu and screen; nullptr: none).
    struct Uses {
        Services& services;
        PrintDialogs& printDialogs;
        WindowHost* host = nullptr;
    };

    // Opens a new viewer on the file at `file` (or on `data`); answers the
    // window while it stays open, nullptr when it closed again.
    static PDFViewer* RunShared(const QString& file, const Uses& uses);
    static PDFViewer* RunShared(const QByteArray& data, const Uses& uses);

    // The whole file; empty when it cannot be read (`ok` false).
    static QByteArray ReadFile(const QString& file, bool* ok = nullptr);

    void Run(const QString& file);
    void Run(const QByteArray& data);
    void CheckFileFormat();
    bool RenderPreview();
    void RenderPageWithLinks(int page);
    void HideWheel();
    // Shifts the 1:1 position (limited) and redraws the canvas. Hides
    // QWidget::move on purpose: the window itself moves through QWidget::move.
    void move(qint64 dx, qint64 dy);
    void MoveNext();
    void MovePrev();
    // Prints every page (the print dialog first when `showDialog`) onto the
    // printer or into the file chosen, written whole or not at all. A quit
    // signal (the services unattended) ends it between two pages, and the
    // error output says what is left.
    void PrintMac(bool showDialog);

    // Controls, by their names.
    QWidget* Out = nullptr; // the page canvas
    QPushButton* SaveButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* MyCloseButton = nullptr;
    QListView* List = nullptr;
    QTimer* UpdateTimer = nullptr;
    QPushButton* RotateButton = nullptr;
    QPushButton* ZoomButton = nullptr;
    QWidget* Wheel = nullptr; // the busy wheel

    // What is shown: the bytes, where they came from, what they are.
    QByteArray PDFData;
    QString PDFFile;
    QString name;
    bool isPDF = false;

    ViewerState& state() { return mState; }
    const ViewerState& state() const { return mState; }
    // The thumbnail worker; nullptr when none was started.
    ThumbnailWorker* Thread1() const { return mThread1.get(); }
    // The selected row of List, -1 for none.
    int selectedRow() const;
    void selectRow(int row);

    // Event handlers.
    void Out_Paint(QPainter& g);
    void Out_MouseDown(int x, int y);
    void Out_MouseDrag(int x, int y);
    void Out_MouseUp();
    void Out_MouseEnter();
    void Out_MouseExit();
    void Out_MouseWheel(int dx, int dy);
    bool Out_KeyDown(int key);
    bool List_KeyDown(int key);
    void List_Change();
    void SaveButton_Action();
    void PrintButton_Action();
    void MyCloseButton_Action();
    void RotateButton_Action();
    void ZoomButton_Action();
    void UpdateTimer_Action();

    // The Windows menu's commands while the viewer is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();
    Q_INVOKABLE bool _WindowSize_Action();

protected:
    // Up and Down step pages wherever the focus is in the window, except in
    // a field that takes text: the list's arrows jump by pages, not by its
    // thin rows, and a button's do not move the focus.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit PDFViewer(const Uses& uses);
    void CreateControls();
    void layoutControls();
    void Event_Open();
    void Event_Close();
    void setCanvasCursor(ViewerState::Cursor cursor);
    // A line edit, text area, spin box or editable combo box: it keeps the
    // arrow keys.
    static bool takesText(const QWidget* widget);
    // Closes the window after a failed load, saying why.
    void failed();

    Uses mUses;
    ViewerState mState;
    std::unique_ptr<PdfPages> MainThreadPDF;
    std::unique_ptr<PdfLinks> mLinks;
    std::unique_ptr<ThumbnailWorker> mThread1;
    ViewerThumbModel* mThumbs = nullptr;
    QString mFailure; // why the content cannot be shown
    int mOutLeft = 199;
    int mOutRightGap = kWidth - 199 - 544;
    bool mClosed = false;
};
