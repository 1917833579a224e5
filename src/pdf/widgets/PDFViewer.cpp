/*
 * Shows a PDF or a picture in its own window, with paging, zoom, rotation, saving and printing.
 * RunShared builds the window and Run reads the content; RenderPreview then puts the first picture
 * into mState.Pic, after which HideWheel opens the controls or failed() reports the reason and
 * closes. Canvas events pass through the Out_ handlers to mState and come back as a repaint, a
 * cursor or a page step. For a PDF of several pages a worker makes the thumbnails, and a timer
 * collects them into the list. Page changes by key, wheel or click meet in the list's selection,
 * whose change renders the page.
 */
#include "pdf/widgets/PDFViewer.h"

#include "app/FileTypes.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/PrintTarget.h"
#include "app/widgets/WindowHost.h"
#include "base/Guard.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "dialogs/DialogParts.h"
#include "pdf/PdfLinks.h"
#include "pdf/PdfPages.h"
#include "pdf/ThumbnailWorker.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/ReportsStrings.h"

#include <QAbstractListModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <initializer_list>

namespace {

// The largest file the viewer reads into memory.
constexpr qint64 kMostBytes = qint64(1) << 30;

// The magnifier cursors: a lens with "+" (enlarge) or "−" (reduce).
QCursor magnifier(bool plus) {
    // The lens is drawn twice, a wide white stroke under a narrower black one, so it stays visible
    // on dark and light pages alike. The hot spot (10, 10) is the centre of the lens, so the pixel
    // in its middle is the one a press hits.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 4));
    g.drawEllipse(QPointF(10, 10), 7, 7);
    g.drawLine(QPointF(15, 15), QPointF(22, 22));
    g.setPen(QPen(Qt::black, 2));
    g.setBrush(QColor(255, 255, 255, 160));
    g.drawEllipse(QPointF(10, 10), 7, 7);
    g.drawLine(QPointF(15, 15), QPointF(22, 22));
    g.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    if (plus)
        g.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
    // The painter must let go of the pixmap before the cursor is made from it.
    g.end();
    return QCursor(picture, 10, 10);
}

} // namespace

// ---------------------------------------------------------------- parts

// The page canvas: hands its events to the viewer, takes no keyboard focus.
class ViewerCanvas final : public QWidget {
public:
    explicit ViewerCanvas(PDFViewer& viewer, QWidget* parent) : QWidget(parent), mViewer(viewer) {
        setFocusPolicy(Qt::NoFocus);
        // Without tracking, move events arrive only while a button is held, which is why
        // mouseMoveEvent can treat each one as a drag.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        Guard::run([&] {
            QPainter g(this);
            mViewer.Out_Paint(g);
        });
    }
    void mousePressEvent(QMouseEvent* event) override {
        Guard::run([&] {
            mViewer.Out_MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        Guard::run([&] {
            mViewer.Out_MouseDrag(event->position().toPoint().x(), event->position().toPoint().y());
        });
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        Guard::run([&] { mViewer.Out_MouseUp(); });
    }
    void enterEvent(QEnterEvent*) override {
        Guard::run([&] { mViewer.Out_MouseEnter(); });
    }
    void leaveEvent(QEvent*) override {
        Guard::run([&] { mViewer.Out_MouseExit(); });
    }
    void wheelEvent(QWheelEvent* event) override {
        Guard::run([&] {
            // Qt's sign is the other way round: a turn down is negative.
            const QPoint delta =
                event->pixelDelta().isNull() ? event->angleDelta() / 8 : event->pixelDelta();
            // Angle deltas count eighths of a degree, so a usual notch of 120 becomes 15. Turned
            // down it arrives as -120, becomes -15 and is passed on as 15, which
            // ViewerState::wheel answers with +1, the next page.
            mViewer.Out_MouseWheel(-delta.x(), -delta.y());
            event->accept();
        });
    }

private:
    PDFViewer& mViewer;
};

// The thumbnail column's rows, straight from the viewer's state.
class ViewerThumbModel final : public QAbstractListModel {
public:
    explicit ViewerThumbModel(const ViewerState& state, QObject* parent)
        : QAbstractListModel(parent), mState(state) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return Guard::answer(0, [&] { return parent.isValid() ? 0 : int(mState.rows.size()); });
    }
    // The model offers no data of its own; the delegate looks the row up in the viewer's state by
    // its number.
    QVariant data(const QModelIndex&, int) const override { return {}; }
    void added(int first, int last) {
        beginInsertRows({}, first, last);
        endInsertRows();
    }

private:
    const ViewerState& mState;
};

// Paints a row of the thumbnail column: the selected page's rows highlighted,
// a strip row its 5 pixels of the thumbnail, centred.
class ViewerThumbDelegate final : public QStyledItemDelegate {
public:
    ViewerThumbDelegate(const PDFViewer& viewer, QObject* parent)
        : QStyledItemDelegate(parent), mViewer(viewer) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {ViewerState::kThumbWidth, ViewerState::kStrip};
    }
    void paint(QPainter* g, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        Guard::run([&] {
            const ViewerState& state = mViewer.state();
            // A negative row becomes a huge unsigned number, so the one comparison below turns
            // away both ends.
            const size_t row = size_t(index.row());
            if (row >= state.rows.size())
                return;
            const ViewerState::ThumbRow& thumb = state.rows[row];
            const int selected = mViewer.selectedRow();
            if (selected >= 0 && size_t(selected) < state.rows.size()) {
                // Compared by page and not by row: one selected row lights up the whole block,
                // spacers included. With nothing selected no background is filled.
                const bool samePage = state.rows[size_t(selected)].page == thumb.page;
                g->fillRect(option.rect, samePage ? option.palette.color(QPalette::Highlight)
                                                  : QColor(Qt::white));
            }
            if (thumb.strip < 0 || size_t(thumb.page) >= state.pages.size())
                return;
            const QImage& picture = unpacked(state, thumb.page);
            if (picture.isNull())
                return;
            // The last strip may reach past the picture: at a height of 12 the strip at 10 asks
            // for five pixel rows, of which two exist, and Qt draws just those.
            const int left = (option.rect.width() - picture.width()) / 2;
            g->drawImage(QPoint(option.rect.left() + left, option.rect.top()), picture,
                         QRect(0, thumb.strip, picture.width(), ViewerState::kStrip));
        });
    }

private:
    // The thumbnails painted last, unpacked: a thumbnail's strips are painted
    // one after the other, and a column shows a few thumbnails at once.
    const QImage& unpacked(const ViewerState& state, int page) const {
        // The list is kept with the latest use first. A hit moves to the front, so pages 4, 5, 6
        // become 6, 4, 5 after painting 6, and a miss drops the last entry once twelve are held.
        // The page index is enough as a key because thumbnails are only appended. The returned
        // reference holds until the next call, which may reorder the list.
        for (auto it = mUnpacked.begin(); it != mUnpacked.end(); ++it) {
            if (it->first == page) {
                if (it != mUnpacked.begin())
                    std::rotate(mUnpacked.begin(), it, std::next(it));
                return mUnpacked.front().second;
            }
        }
        if (mUnpacked.size() >= kUnpacked)
            mUnpacked.pop_back();
        mUnpacked.insert(mUnpacked.begin(), {page, state.pages[size_t(page)].image()});
        return mUnpacked.front().second;
    }
    static constexpr size_t kUnpacked = 12;
    mutable std::vector<std::pair<int, QImage>> mUnpacked;
    const PDFViewer& mViewer;
};

// The busy wheel: twelve spokes turning.
class ViewerWheel final : public QWidget {
public:
    explicit ViewerWheel(QWidget* parent) : QWidget(parent) {
        auto* turn = new QTimer(this);
        Guard::connect(turn, &QTimer::timeout, this, [this] {
            // Twelve steps of 80 ms make one turn in just under a second.
            mStep = (mStep + 1) % 12;
            update();
        });
        turn->start(80);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        Guard::run([&] {
            QPainter g(this);
            g.setRenderHint(QPainter::Antialiasing);
            g.translate(width() / 2.0, height() / 2.0);
            const double radius = std::min(width(), height()) / 2.0;
            for (int spoke = 0; spoke < 12; ++spoke) {
                // Adding 12 keeps the remainder from going negative: step 3 and spoke 5 give age
                // 10. Age 0 is opaque at 255, and the oldest spoke, age 11, fades to 255 - 198 =
                // 57.
                const int age = (mStep - spoke + 12) % 12;
                g.setPen(QPen(QColor(90, 90, 90, 255 - age * 18), radius / 5, Qt::SolidLine,
                              Qt::RoundCap));
                g.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
                g.rotate(30);
            }
        });
    }

private:
    int mStep = 0;
};

// ---------------------------------------------------------------- window

PDFViewer::PDFViewer(const Uses& uses) : QWidget(nullptr, Qt::Window), mUses(uses) {
    setWindowTitle(Strings::kPDF());
    setObjectName(QStringLiteral("PDFViewer"));
    // The window deletes itself after closing, so whoever keeps a pointer to it across a close
    // needs a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(kWidth, kHeight);
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumSize(32000, 32000);
    // Must come before show(): Qt holds back a hidden widget's resize event until it is shown, and
    // resizeEvent then lays out the controls made here.
    CreateControls();
    // A viewer still open when the program quits lets no thread outlive it.
    Guard::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (mThread1)
            mThread1->stop();
    });
    show();
    Event_Open();
}

PDFViewer::~PDFViewer() {
    // closeEvent has normally stopped the worker by now; this covers a viewer deleted without
    // being closed.
    if (mThread1)
        mThread1->stop();
}

void PDFViewer::CreateControls() {
    auto button = [this](const QString& text, const char* objectName) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QString::fromLatin1(objectName));
        pushButton->setAutoDefault(false);
        pushButton->setDefault(false);
        // Buttons start disabled, and HideWheel enables them once there is something to show.
        pushButton->setEnabled(false);
        return pushButton;
    };

    Out = new ViewerCanvas(*this, this);
    Out->setObjectName(QStringLiteral("Out"));
    Out->hide();
    SaveButton = button(Strings::kPDF_Save(), "SaveButton");
    PrintButton = button(Strings::kPDF_Print(), "PrintButton");
    MyCloseButton = button(Strings::kPDF_Close(), "MyCloseButton");

    List = new QListView(this);
    List->setObjectName(QStringLiteral("List"));
    mThumbs = new ViewerThumbModel(mState, List);
    List->setModel(mThumbs);
    List->setItemDelegate(new ViewerThumbDelegate(*this, List));
    List->setUniformItemSizes(true);
    // With no spacing the strips of one thumbnail touch and look like a whole picture.
    List->setSpacing(0);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->installEventFilter(this);
    List->hide();

    UpdateTimer = new QTimer(this);
    UpdateTimer->setObjectName(QStringLiteral("UpdateTimer"));
    // The worker's pages are fetched from this thread ten times a second. Ticks before a worker
    // exists do nothing.
    UpdateTimer->setInterval(100);
    UpdateTimer->start();

    RotateButton = button(Strings::kPDF_Rotate(), "RotateButton");
    ZoomButton = button(Strings::kPDF_Zoom(), "ZoomButton");
    Wheel = new ViewerWheel(this);
    Wheel->setObjectName(QStringLiteral("Wheel"));
    // Centred once, in the window's size at its opening.
    Wheel->setGeometry((width() - 32) / 2, (height() - 32) / 2, 32, 32);

    // Tab order: the creation order.
    setTabOrder(SaveButton, PrintButton);
    setTabOrder(PrintButton, MyCloseButton);
    setTabOrder(MyCloseButton, List);
    setTabOrder(List, RotateButton);
    setTabOrder(RotateButton, ZoomButton);

    Guard::connect(SaveButton, &QPushButton::clicked, this, &PDFViewer::SaveButton_Action);
    Guard::connect(PrintButton, &QPushButton::clicked, this, &PDFViewer::PrintButton_Action);
    Guard::connect(MyCloseButton, &QPushButton::clicked, this, &PDFViewer::MyCloseButton_Action);
    Guard::connect(RotateButton, &QPushButton::clicked, this, &PDFViewer::RotateButton_Action);
    Guard::connect(ZoomButton, &QPushButton::clicked, this, &PDFViewer::ZoomButton_Action);
    Guard::connect(UpdateTimer, &QTimer::timeout, this, &PDFViewer::UpdateTimer_Action);
    // setModel gives the list a new selection model, so this connection has to be made after it.
    Guard::connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &PDFViewer::List_Change);
    // The buttons and the list hand their arrow keys to the window first.
    for (QWidget* control : std::initializer_list<QWidget*>{SaveButton, PrintButton, MyCloseButton,
                                                            RotateButton, ZoomButton})
        control->installEventFilter(this);
    // Comes last because it places all the controls, each of which must exist by then.
    layoutControls();
}

// The fixed numbers are positions in a window of kWidth x kHeight. At that height the list runs
// from 20 to 598 and the buttons stand at 610; extra height lengthens the canvas and the list and
// pushes the buttons down by as much. A window too small for the canvas or list gives them size 0,
// not a negative one.
void PDFViewer::layoutControls() {
    const int w = width();
    const int h = height();
    // The canvas and the list grow with the window; the button row keeps to
    // the bottom-right corner.
    Out->setGeometry(mOutLeft, 20, std::max(0, w - mOutLeft - mOutRightGap),
                     std::max(0, h - 20 - (kHeight - 598)));
    List->setGeometry(10, 20, 167, std::max(0, h - 20 - (kHeight - 598)));
    const int top = h - (kHeight - 610);
    // Keeps the distance to the right edge: in a window 100 pixels wider than kWidth the button
    // given 638 stands at 738.
    auto place = [&](QPushButton* button, int left) {
        button->setGeometry(w - (kWidth - left), top, 94, 20);
    };
    place(SaveButton, 638);
    place(PrintButton, 532);
    place(MyCloseButton, 199);
    place(RotateButton, 426);
    place(ZoomButton, 320);
    // Copied after the canvas has its new geometry, since the fit and panning arithmetic reads
    // this copy.
    mState.canvas = Out->size();
}

void PDFViewer::Event_Open() {
    if (mUses.host)
        mUses.host->WindowOpen(this);
}

void PDFViewer::Event_Close() {
    // The host hears of the closing once, however often close events come. The flag is set before
    // the host is told, so a close triggered from there ends here. RenderPreview and RunShared
    // read it as well.
    if (mClosed)
        return;
    mClosed = true;
    if (mUses.host)
        mUses.host->WindowClose(this);
}

void PDFViewer::closeEvent(QCloseEvent* event) {
    Guard::run([&] {
        // Collecting stops first, then the worker, and only then does the host learn of the
        // closing, so no thumbnails arrive in a window already reported closed.
        UpdateTimer->stop();
        if (mThread1)
            mThread1->stop(); // waits for the page under way
        Event_Close();
        QWidget::closeEvent(event);
    });
}

void PDFViewer::resizeEvent(QResizeEvent* event) {
    Guard::run([&] {
        QWidget::resizeEvent(event);
        layoutControls();
        // A shift by nothing applies the limits for the new canvas size. Without it, growing the
        // window in 1:1 view could leave the picture's right or bottom edge inside the canvas.
        move(0, 0);
    });
}

void PDFViewer::keyPressEvent(QKeyEvent* event) {
    Guard::run([&] {
        // A key that a text field let pass stays the field's.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus) && takesText(focus)) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Keys other than up and down go to the base class, which lets them travel on to the
        // parent or be ignored.
        if (!Out_KeyDown(event->key()))
            QWidget::keyPressEvent(event);
    });
}

bool PDFViewer::eventFilter(QObject* watched, QEvent* event) {
    return Guard::answer(true, [&] {
        // The arrows step pages wherever the focus is: before a button moves
        // the focus with them, before the list moves by its thin rows.
        if (event->type() == QEvent::KeyPress) {
            // Returning true swallows the key before the control sees it. The list's other keys,
            // such as Page Down, still reach the list.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (watched == List)
                return List_KeyDown(key) || QWidget::eventFilter(watched, event);
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget && isAncestorOf(widget) && !takesText(widget) && Out_KeyDown(key))
                return true;
        }
        return QWidget::eventFilter(watched, event);
    });
}

bool PDFViewer::takesText(const QWidget* widget) {
    // A combo box counts as a text field only when it can be typed in; one that merely offers
    // choices leaves the arrows to paging.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

bool PDFViewer::_WindowMinimize_Action() {
    return DialogParts::minimize(*this);
}

bool PDFViewer::_WindowZoom_Action() {
    showMaximized();
    return true;
}

bool PDFViewer::_WindowSize_Action() {
    // The maximized or minimized state is left first, so that the size applies to the normal
    // window.
    if (isMaximized() || isMinimized())
        showNormal();
    resize(kWidth, kHeight);
    if (mUses.host)
        mUses.host->WindowCenter(this);
    return true;
}

// ---------------------------------------------------------------- loading

PDFViewer* PDFViewer::RunShared(const QString& file, const Uses& uses) {
    // Run may fail and close the viewer, which then deletes itself. The QPointer turns null if
    // that has already happened, and mClosed catches a viewer that is closed but not yet deleted;
    // in both cases the caller gets a null pointer.
    QPointer<PDFViewer> viewer = new PDFViewer(uses);
    // Set before Run, because failed() shows the name in its message.
    viewer->name = QFileInfo(file).fileName();
    viewer->Run(file);
    return viewer && !viewer->mClosed ? viewer.data() : nullptr;
}

PDFViewer* PDFViewer::RunShared(const QByteArray& data, const Uses& uses) {
    QPointer<PDFViewer> viewer = new PDFViewer(uses);
    viewer->Run(data);
    return viewer && !viewer->mClosed ? viewer.data() : nullptr;
}

QByteArray PDFViewer::ReadFile(const QString& file, bool* ok) {
    // Never a pipe or a device, so nothing waits for a writer.
    const SafeFiles::ReadResult read = SafeFiles::readSmallFile(file, kMostBytes);
    // A failed read returns an empty array, so a caller who needs to know passes ok; it may be
    // null.
    if (ok)
        *ok = read.status == SafeFiles::ReadStatus::Ok;
    return read.status == SafeFiles::ReadStatus::Ok ? read.data : QByteArray();
}

void PDFViewer::Run(const QString& file) {
    bool readable = false;
    PDFData = ReadFile(file, &readable);
    PDFFile = file;
    // Noted before failed() runs, which keeps a reason already given. RenderPreview is not entered
    // for a file that could not be read.
    if (!readable)
        mFailure = Strings::kPDF_Unreadable();
    if (readable && RenderPreview()) {
        raise();
        activateWindow();
        HideWheel();
    } else {
        failed();
    }
}

void PDFViewer::Run(const QByteArray& data) {
    PDFData = data;
    if (RenderPreview()) {
        HideWheel();
        raise();
        activateWindow();
    } else {
        failed();
    }
}

void PDFViewer::failed() {
    // The general text stands in only when no step before has left a more exact one.
    if (mFailure.isEmpty())
        mFailure = Strings::kPDF_NotShown();
    mUses.services.message(mFailure, name);
    // Leads through closeEvent to the deletion of this object, so callers should do nothing more
    // with the viewer afterwards.
    close();
}

// Only the first four bytes decide, not the file's extension. Everything else is tried as a
// picture by RenderPreview, and PrintMac refuses it.
void PDFViewer::CheckFileFormat() {
    // The bytes were read whole; a file that could not be read is not looked
    // at again.
    if (PDFData.startsWith("%PDF"))
        isPDF = true;
}

bool PDFViewer::RenderPreview() {
    CheckFileFormat();
    if (mClosed)
        return false;
    if (!isPDF) {
        if (PDFData.isEmpty()) {
            mFailure = Strings::kPDF_NotShown();
            return false;
        }
        // Pictures from the bytes already read: the file is not opened again.
        QBuffer buffer(&PDFData);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Applies the orientation stored in the picture, so a photo taken sideways is shown
        // upright.
        reader.setAutoTransform(true);
        mState.Pic = reader.read();
        if (mState.Pic.isNull()) {
            mFailure = Strings::kPDF_NotShown();
            return false;
        }
        return true;
    }

    MainThreadPDF = std::make_unique<PdfPages>();
    // Each status that stops the loading leaves its own reason in mFailure for failed() to show.
    switch (MainThreadPDF->load(PDFData)) {
    case PdfPages::Status::Ready:
        break;
    case PdfPages::Status::Locked:
        mFailure = Strings::kPDF_Locked();
        return false;
    case PdfPages::Status::Empty:
        mFailure = Strings::kPDF_NoPages();
        return false;
    case PdfPages::Status::Unreadable:
        mFailure = Strings::kPDF_Damaged();
        return false;
    }
    const int count = MainThreadPDF->pageCount();
    // Page numbers count from 1 here, while PdfPages, PdfLinks and the thumbnail rows count from
    // 0.
    RenderPageWithLinks(1);
    if (count == 1) {
        List->hide();
        // A single page needs no list, so the canvas takes the full width. HideWheel later reads
        // the canvas's left edge of 0 as the sign to keep the list hidden.
        mOutLeft = 0;
        mOutRightGap = 0;
        layoutControls();
        return true;
    }
    // The worker gets the bytes and not MainThreadPDF, so this thread's document object is not
    // handed to another thread.
    mThread1 = std::make_unique<ThumbnailWorker>(PDFData);
    mThread1->start();
    return true;
}

void PDFViewer::RenderPageWithLinks(int page) {
    QImage picture = MainThreadPDF ? MainThreadPDF->renderDouble(page - 1) : QImage();
    // A null picture makes Out_Paint clear the canvas, so the former page does not stay on view
    // under a new selection.
    if (picture.isNull()) {
        mState.Pic = QImage();
        return;
    }
    // The links are loaded once, at the first page that renders. The object is kept even when
    // loading fails, so neither the attempt nor the warning repeats with each page.
    if (!mLinks) {
        mLinks = std::make_unique<PdfLinks>();
        if (!mLinks->load(PDFData))
            qWarning() << "viewer: the links of" << name << "could not be read";
    }
    const QList<PdfLinks::Link> links = mLinks->links(page - 1);
    if (!links.isEmpty()) {
        QPainter g(&picture);
        g.setPen(QColor(255, 0, 0));
        for (const PdfLinks::Link& link : links) {
            // Link areas are fractions of the page: a left edge of 0.1 on a picture 1000 pixels
            // wide falls at 100. The frames are painted into the picture itself, so they scale,
            // pan and turn with it.
            const QRectF area(
                link.area.left() * picture.width(), link.area.top() * picture.height(),
                link.area.width() * picture.width(), link.area.height() * picture.height());
            const QRect frame = area.normalized().toRect();
            g.drawRect(frame.x(), frame.y(), frame.width(), frame.height());
            if (!link.target.isEmpty())
                g.drawText(frame.topLeft(), link.target);
        }
    }
    // The painter's block has ended by here, so the picture can be shared with the state instead
    // of being copied in the middle of painting.
    mState.Pic = picture;
}

void PDFViewer::HideWheel() {
    Wheel->hide();
    Out->show();
    UpdateTimer->start();
    // The left edge is above 0 only while room is kept for the list.
    List->setVisible(Out->x() > 0);
    MyCloseButton->setEnabled(true);
    PrintButton->setEnabled(true);
    RotateButton->setEnabled(true);
    SaveButton->setEnabled(true);
    ZoomButton->setEnabled(true);
    // The canvas may appear under a pointer that is already resting there. The enlarging lens fits
    // because a viewer starts in fit view.
    const QPoint pointer = Out->mapFromGlobal(QCursor::pos());
    if (pointer.x() >= 0 && pointer.x() <= Out->width() && pointer.y() >= 0 &&
        pointer.y() <= Out->height())
        Out->setCursor(magnifier(true));
}

// ---------------------------------------------------------------- thumbnails

void PDFViewer::UpdateTimer_Action() {
    // No worker exists for pictures and for PDFs of one page.
    if (!mThread1)
        return;
    const QList<PackedThumbnail> arrived = mThread1->takeNewPages();
    for (const PackedThumbnail& thumbnail : arrived) {
        // The new block takes the rows from the old count up to the new count less one. After one
        // thumbnail 198 pixels high there are 42 rows, so a second of that height fills rows 42 to
        // 83. Two spacers per block keep the range from being empty.
        const int first = int(mState.rows.size());
        mState.addThumbnail(thumbnail);
        mThumbs->added(first, int(mState.rows.size()) - 1);
    }
}

int PDFViewer::selectedRow() const {
    const QModelIndexList selected = List->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void PDFViewer::selectRow(int row) {
    // Rows out of range are ignored, so the selection stays as it was.
    if (row < 0 || row >= mThumbs->rowCount())
        return;
    const QModelIndex index = mThumbs->index(row);
    // Changing the selection sends selectionChanged, and List_Change renders the page. Keys and
    // wheel thus take the same path as a click in the list.
    List->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    List->scrollTo(index);
}

void PDFViewer::List_Change() {
    const int row = selectedRow();
    // An emptied selection leaves the shown page in place.
    if (row < 0 || size_t(row) >= mState.rows.size())
        return;
    // Any row of a block, a spacer too, stands for its page. The page is rendered afresh, so
    // earlier turns by Rotate are not carried over, while the choice between fit and 1:1 view is.
    RenderPageWithLinks(mState.rows[size_t(row)].page + 1);
    mState.DrawOffsetX = 0;
    mState.DrawOffsetY = 0;
    Out->update();
    // By itself the list repaints the rows whose selection changed, but the highlight covers whole
    // blocks, both the old page's and the new one's.
    List->viewport()->update();
}

void PDFViewer::MoveNext() {
    // With nothing selected, the first step selects row 0 and so page 1; the next one goes on to
    // page 2. Without thumbnails nextRow answers -1 and nothing happens.
    const int row = mState.nextRow(selectedRow());
    if (row >= 0)
        selectRow(row);
}

void PDFViewer::MovePrev() {
    const int row = mState.prevRow(selectedRow());
    if (row >= 0)
        selectRow(row);
}

bool PDFViewer::List_KeyDown(int key) {
    return Out_KeyDown(key);
}

// ---------------------------------------------------------------- canvas

void PDFViewer::Out_Paint(QPainter& g) {
    const QRect all(QPoint(0, 0), Out->size());
    if (mState.Pic.isNull()) {
        g.eraseRect(all);
        return;
    }
    if (mState.zoomed) {
        // The offsets are 0 or negative for a picture larger than the canvas, so its top-left
        // corner lies outside and the widget cuts off what does not fit.
        g.drawImage(QPoint(int(mState.DrawOffsetX), int(mState.DrawOffsetY)), mState.Pic);
        return;
    }
    g.eraseRect(all);
    // Smoothing is needed only here, where the picture is scaled down; 1:1 view draws it without
    // scaling.
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(mState.fitRect(), mState.Pic);
}

// Hides QWidget::move: inside this class a call with two numbers shifts the picture, not the
// window. The canvas size is refreshed first because the limits depend on it.
void PDFViewer::move(qint64 dx, qint64 dy) {
    mState.canvas = Out->size();
    mState.move(dx, dy);
    Out->update();
}

void PDFViewer::setCanvasCursor(ViewerState::Cursor cursor) {
    switch (cursor) {
    case ViewerState::Cursor::Unchanged:
        // The press that enters 1:1 view ends here, so the enlarging lens stays until the release
        // brings the reducing one.
        return;
    case ViewerState::Cursor::Enlarge:
        Out->setCursor(magnifier(true));
        return;
    case ViewerState::Cursor::Reduce:
        Out->setCursor(magnifier(false));
        return;
    case ViewerState::Cursor::Hand:
        Out->setCursor(Qt::ClosedHandCursor);
        return;
    case ViewerState::Cursor::Arrow:
        Out->setCursor(Qt::ArrowCursor);
        return;
    }
}

void PDFViewer::Out_MouseDown(int x, int y) {
    // The fit scale that finds the pressed pixel is worked out from this size, so it has to match
    // what was painted.
    mState.canvas = Out->size();
    setCanvasCursor(mState.mouseDown(x, y));
    Out->update();
}

void PDFViewer::Out_MouseDrag(int x, int y) {
    // False means that no pan is under way, for example while the button is still held after the
    // press that entered 1:1 view.
    if (mState.mouseDrag(x, y))
        Out->update();
}

void PDFViewer::Out_MouseUp() {
    setCanvasCursor(mState.mouseUp());
    Out->update();
}

void PDFViewer::Out_MouseEnter() {
    setCanvasCursor(mState.mouseEnter());
}

void PDFViewer::Out_MouseExit() {
    setCanvasCursor(ViewerState::Cursor::Arrow);
}

void PDFViewer::Out_MouseWheel(int dx, int dy) {
    mState.canvas = Out->size();
    const int step = mState.wheel(dx, dy);
    // In 1:1 view the state has already panned and answers 0, so only the repaint is left. In fit
    // view 0 also stands for a turn that came too soon after the last step.
    if (step > 0)
        MoveNext();
    else if (step < 0)
        MovePrev();
    Out->update();
}

// The answer says whether the key is used up, not whether the page changed: at the last page Down
// still gives true, so it does not move the focus or the list instead.
bool PDFViewer::Out_KeyDown(int key) {
    if (key == Qt::Key_Up) {
        MovePrev();
        return true;
    }
    if (key == Qt::Key_Down) {
        MoveNext();
        return true;
    }
    return false;
}

void PDFViewer::ZoomButton_Action() {
    // The offsets are left alone, so 1:1 view comes back at the place where it was last panned.
    mState.zoom();
    Out->update();
}

void PDFViewer::RotateButton_Action() {
    // The turn ends by limiting the offsets against the canvas, so its size must be current.
    mState.canvas = Out->size();
    mState.rotate();
    Out->update();
}

// ---------------------------------------------------------------- save and print

void PDFViewer::SaveButton_Action() {
    const QString path =
        mUses.services.saveFileName(Strings::kPDF_Save(), name, FileTypes::Pdf().nameFilter());
    // An empty path means that no file was chosen.
    if (path.isEmpty())
        return;
    // Through the program's writer: a failed save keeps the older file.
    const SafeFiles::WriteResult written =
        SafeFiles::writeFile(path, PDFData, SafeFiles::Access::Document);
    // A failed save only brings a message; the viewer stays open with its bytes, so saving can be
    // tried again. What gets written is PDFData, the bytes as loaded, without the turns and link
    // frames seen on screen.
    if (!written)
        mUses.services.message(Strings::kPDF_WriteFileFailed(), written.reason);
}

void PDFViewer::PrintButton_Action() {
    PrintMac(true);
}

void PDFViewer::PrintMac(bool showDialog) {
    // Printing opens its own document from the bytes and renders each page anew, so the sheets
    // carry neither the link frames nor the turns, and the document used for the display is left
    // alone.
    PdfPages document;
    if (!isPDF || document.load(PDFData) != PdfPages::Status::Ready) {
        mUses.services.message(Strings::kPDF_ReadFailed());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (showDialog && !mUses.printDialogs.print(printer))
        return;
    // Into the file the dialog chose, or onto the printer.
    PrintTarget target(printer);
    if (!target.open()) {
        target.tellFailed(mUses.services, target.errorString());
        return;
    }
    QPagedPaintDevice& device = target.device();
    // Declared after target, so on every return the painter is destroyed before the target whose
    // device it paints on.
    QPainter g;
    if (!g.begin(&device)) {
        target.tellFailed(mUses.services, Strings::kReport_DeviceFailed());
        return;
    }
    // Each page into its crop box, in points from the sheet's corner, drawn
    // at the printer's resolution up to 300 dpi; one page in memory at a time.
    const double dpi = std::min(300, printer.resolution());
    const double toDevice = printer.resolution() / 72.0;
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index) {
        const QSizeF points = document.pointSize(index);
        const QImage page = document.render(
            index, QSize(int(points.width() * dpi / 72.0), int(points.height() * dpi / 72.0)));
        const QRectF box(0, 0, points.width() * toDevice, points.height() * toDevice);
        // A page that cannot be rendered leaves its sheet blank, and the job goes on, so the later
        // pages keep their places.
        if (!page.isNull())
            g.drawImage(box, page);
        PrintTarget::pageDone(index + 1);
        // Leaves before newPage(), which would otherwise add an empty sheet after the last page.
        if (index + 1 == count)
            break;
        // A quit signal ends the job between two pages: while this runs no
        // events come in, so the services' attendance is what tells of it.
        const bool stopped = mUses.services.unattended();
        // The stop is tested first, so no further sheet is begun after a quit signal.
        if (stopped || !device.newPage()) {
            target.abort();
            g.end();
            if (stopped)
                target.tellStopped(mUses.services);
            else
                target.tellFailed(mUses.services, Strings::kReport_PageFailed().arg(index + 2));
            return;
        }
    }
    // Ending the painter completes its output to the device, so it has to come before
    // target.finish().
    g.end();
    if (!target.finish())
        target.tellFailed(mUses.services, target.errorString());
}

void PDFViewer::MyCloseButton_Action() {
    // Takes the same way as the window's own close button, through closeEvent, so the worker is
    // stopped and the host told.
    close();
}
