// One window with every control of the program's kit, rendered in the light
// and in the dark palette. With PAWTRAIL_SCREENSHOTS set to a folder, the two
// pictures are written there (gallery_light.png, gallery_dark.png) for a person
// to look at; the test itself checks only that rendering works.

#include "FakeServices.h"

#include "app/widgets/Pictures.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/FormLayout.h"
#include "controls/PictureButton.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "controls/TimeControl.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>

using namespace FormAnchors;

namespace {

// Renders a fully populated window once per palette and judges the picture by its pixels. Each
// data row of the test fixes the clock through FakeServices, sets the application palette, and
// only then builds Gallery, whose constructor creates and places the controls. The window is shown
// and grabbed, the palette is put back, and the checks run on the grabbed image alone.
// FakeServices has to exist before Gallery, because the date and time controls are constructed
// with Services::get().
QPalette darkPalette() {
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2d);
    const QColor text(0xe8, 0xe8, 0xe8);
    const QColor disabled(0x7a, 0x7a, 0x7a);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x29));
    p.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3d));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8c, 0x8c, 0x8c));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3f));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x55, 0x55, 0x59));
    p.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x4b));
    p.setColor(QPalette::Mid, QColor(0x33, 0x33, 0x36));
    p.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1c));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2f, 0x65, 0xca));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6c, 0xa8, 0xff));
    // setColor without a group writes the role for all groups, so the disabled text colours must
    // come after the calls above or they would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// The gallery window, placed like a page of the program: 760 x 540 points.
struct Gallery {
    // Must stay the first member: members are initialised in declaration order and the two below
    // are built with its address. Widgets created with it as parent are deleted with it.
    QWidget window;
    FormLayout* form = new FormLayout(&window, 760, 540);
    ErrorProvider* errors = new ErrorProvider(&window);

    // Right-aligned text ends at 20 + 140 = 160, 12 points before the fields at 172. No tab
    // position is passed, so captions use up no number of the counter in the constructor.
    QLabel* caption(const QString& text, int top) {
        auto* label = new QLabel(text, &window);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->place(label, 20, top, 140, 20, L | T);
        return label;
    }

    Gallery() {
        window.setWindowTitle(QStringLiteral("Kit controls"));
        window.resize(760, 540);
        // Without blinking, the picture does not depend on the moment at which it is grabbed.
        errors->SetDisableBlink(true);
        // Runs through the place calls in reading order, from 0 for the first date to 17 for the
        // tab panel. A control inserted in between shifts the later ones by itself.
        int tab = 0;

        // Left column: the fields.
        caption(QStringLiteral("Date, checked"), 20);
        auto* dateOn = new DateControl(Services::get(), &window);
        dateOn->SetDate(QDate(2024, 3, 7));
        form->place(dateOn, 172, 19, 124, 23, L | T, tab++);

        caption(QStringLiteral("Date, unchecked"), 52);
        auto* dateOff = new DateControl(Services::get(), &window);
        // Sets only the date shown; the field stays unchecked because SetDate is not called.
        dateOff->SetInitialDate(2020, 5, 17);
        form->place(dateOff, 172, 51, 124, 23, L | T, tab++);

        caption(QStringLiteral("Date, always set"), 84);
        auto* dateFixed = new DateControl(Services::get(), &window);
        // A field without empty dates hides its tick box; this one is placed 115 wide, not 124.
        dateFixed->SetEmptyDates(false);
        dateFixed->SetDate(QDate(2024, 12, 24));
        form->place(dateFixed, 172, 83, 115, 23, L | T, tab++);

        caption(QStringLiteral("Time"), 116);
        auto* time = new TimeControl(Services::get(), &window);
        time->SetTime(10, 0, 0);
        form->place(time, 172, 115, 100, 23, L | T, tab++);

        caption(QStringLiteral("Search"), 148);
        auto* search = new SearchControl(&window);
        search->SetPlaceHolderText(QStringLiteral("Name of pet"));
        // fromLatin1 reads one character per byte, so an item with a non-ASCII letter in a UTF-8
        // source would come out garbled.
        for (const char* item : {"Name of pet", "-", "Chip-No.", "Inventory no."})
            search->AddMenuItem(QString::fromLatin1(item));
        form->place(search, 172, 147, 216, 22, L | T, tab++);

        caption(QStringLiteral("Search with text"), 180);
        auto* searched = new SearchControl(&window);
        searched->SetText(QStringLiteral("Bello"));
        form->place(searched, 172, 179, 216, 22, L | T, tab++);

        caption(QStringLiteral("Marked field"), 212);
        auto* marked = new QLineEdit(&window);
        form->place(marked, 172, 211, 190, 22, L | T, tab++);
        errors->ShowError(marked, QStringLiteral("Please enter the name of the pet."));

        // The row is centred on y = 256 whatever the button's height: 245 + 22 / 2, 244 + 24 / 2
        // and 240 + 32 / 2 all give 256 (the 19 high one is half a point off). Gaps are 12 points:
        // 172 + 22 + 12 = 206.
        caption(QStringLiteral("Picture buttons"), 246);
        auto* question = new PictureButton(&window);
        question->SetCaption(QStringLiteral("?"));
        form->place(question, 172, 245, 22, 22, L | T, tab++);
        auto* monitor = new PictureButton(&window);
        monitor->SetIcon(Pictures::MonitorImage());
        form->place(monitor, 206, 245, 22, 22, L | T, tab++);
        auto* remove = new PictureButton(&window);
        remove->SetCaption(QStringLiteral("x"));
        form->place(remove, 240, 246, 24, 19, L | T, tab++);
        auto* forward = new PictureButton(&window);
        forward->SetIcon(Pictures::ArrowMiniIcon());
        form->place(forward, 276, 244, 24, 24, L | T, tab++);
        auto* userFind = new PictureButton(&window);
        userFind->SetIcon(Pictures::UserFindImage());
        form->place(userFind, 312, 240, 32, 32, L | T, tab++);
        auto* print = new PictureButton(&window);
        print->SetIcon(Pictures::PrinterIcon());
        // Comes before the use of Menu(), whose result is dereferenced at once.
        print->SetHasMenu(true);
        print->Menu()->addAction(QStringLiteral("Today Complete"));
        form->place(print, 356, 246, 42, 20, L | T, tab++);
        auto* disabled = new PictureButton(&window);
        // The same picture as the enabled button at 206, so that the two states can be compared.
        disabled->SetIcon(Pictures::MonitorImage());
        disabled->setEnabled(false);
        form->place(disabled, 410, 245, 22, 22, L | T, tab++);

        caption(QStringLiteral("Segmented, style 1"), 286);
        auto* bar = new SegmentedButton(&window);
        bar->SetButtonStyle(1);
        form->place(bar, 172, 284, 200, 24, L | T, tab++);
        for (const char* title : {"New", "Print", "Filter"})
            bar->AddSegment(QString::fromLatin1(title), 66);
        // Follows the last AddSegment, so that all three segments count: 3 x 66 = 198, just under
        // the 200 given to place.
        bar->SizeToFit();

        caption(QStringLiteral("Segmented, style 3"), 320);
        auto* plusMinus = new SegmentedButton(&window);
        plusMinus->SetButtonStyle(3);
        form->place(plusMinus, 172, 319, 48, 22, L | T, tab++);
        plusMinus->AddSegment(QStringLiteral("+"), 24);
        plusMinus->AddSegment(QStringLiteral("-"), 24);
        plusMinus->SizeToFit();
        // Addresses a segment by index, so the segments must have been added before.
        plusMinus->SetSegmentEnabled(1, false);

        caption(QStringLiteral("Popup"), 354);
        auto* popup = new SelectablePopupMenu(&window);
        popup->setInitialValue(QStringLiteral("Very high\nHigh\n-\nNormal\n-\nLow\nVery low"));
        // The index refers to the entries set in the line above, so the order of the two calls
        // matters.
        popup->setListIndex(3);
        form->place(popup, 172, 354, 210, 20, L | T, tab++);

        // Right: a tab panel with a list, growing with the window.
        auto* tabs = new QTabWidget(&window);
        // Leaves 20 points at the right (760 - 740) and at the bottom (540 - 520), which the four
        // anchors are there to keep.
        form->place(tabs, 440, 20, 300, 500, L | T | R | B, tab++);
        auto* listPage = new QWidget;
        // The tab widget takes over the page, which was created without a parent.
        tabs->addTab(listPage, QStringLiteral("Treatment"));
        tabs->addTab(new QWidget, QStringLiteral("Diary"));
        auto* list = new myListBox(listPage);
        // Three headings separated by tabs; the widths and every row below have three entries as
        // well, so a new column has to be added in all of them.
        list->setInitialValue(QStringLiteral("Date\tDiagnosis\tCosts"));
        list->setColumnWidths(QStringLiteral("70, *, 60"));
        list->AddRow(
            {QStringLiteral("07.03.2024"), QStringLiteral("Vaccination"), QStringLiteral("35,00")});
        list->AddRow(
            {QStringLiteral("02.02.2024"), QStringLiteral("Check-up"), QStringLiteral("20,00")});
        list->AddRow(
            {QStringLiteral("15.01.2024"), QStringLiteral("Deworming"), QStringLiteral("12,50")});
        list->setListIndex(1);
        // The coordinates are the window's, although the parent is the tab page: 441 and 298 lie
        // one point inside the panel's 440 and 300. Tab positions start again at 0 within the
        // page.
        form->place(list, 441, 80, 298, 439, L | T | R | B, 0);
        auto* listTitle = new QLabel(QStringLiteral("<b>Treatments</b>"), listPage);
        form->place(listTitle, 460, 52, 160, 20, L | T, 1);
        auto* listButtons = new SegmentedButton(listPage);
        listButtons->SetButtonStyle(3);
        // Anchored to the right without the left, it keeps its width and its 12 points to the
        // panel's edge (740 - 728) when the window widens.
        form->place(listButtons, 680, 50, 48, 22, T | R, 2);
        listButtons->AddSegment(QStringLiteral("+"), 24);
        listButtons->AddSegment(QStringLiteral("-"), 24);
        listButtons->SizeToFit();
    }
};

} // namespace

// Qt Test calls initTestCase once, then renders once for each row of renders_data.
class tst_Gallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void renders_data();
    void renders();
};

void tst_Gallery::initTestCase() {
    // Fusion draws from the palette on every platform; a native style may ignore it, and the
    // lightness check would then fail.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void tst_Gallery::renders_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_Gallery::renders() {
    QFETCH(bool, dark);
    FakeServices services;
    services.fixedNow = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
    const QPalette previous = QApplication::palette();
    // Set before the window is built, so that the controls see this palette from their
    // construction on.
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());

    Gallery gallery;
    gallery.window.show();
    const QImage image = gallery.window.grab().toImage();
    // Restored before the first check, because a failing QVERIFY or QCOMPARE returns from the
    // function and would leave the palette to the next row.
    QApplication::setPalette(previous);

    QVERIFY(!image.isNull());
    // The image is measured in device pixels: at a ratio of 2 it is 1520 x 1080, which divides
    // back to 760 x 540.
    QCOMPARE(image.size() / image.devicePixelRatio(), QSize(760, 540));
    // Drawn at all: the picture holds many colours, and the window background
    // has the palette's lightness.
    QSet<QRgb> colours;
    // Every third pixel each way is enough: 254 x 180 = 45720 samples at a ratio of 1.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY(colours.size() > 50);
    // This corner is free of controls: the left column starts at x = 20 and ends at y = 374. The
    // dark window colour has lightness (43 + 45) / 2 = 44; values from 100 to 180 fail in both
    // rows.
    const int backgroundLightness = QColor(image.pixel(5, image.height() - 5)).lightness();
    QVERIFY(dark ? backgroundLightness < 100 : backgroundLightness > 180);

    const QString folder = qEnvironmentVariable("PAWTRAIL_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // The result is not checked here; a folder that could not be made shows up as a failed
        // save below.
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(dark ? QStringLiteral("gallery_dark.png")
                                                        : QStringLiteral("gallery_light.png"));
        QVERIFY2(image.save(file), qPrintable(file));
    }
}

QTEST_MAIN(tst_Gallery)
#include "gallery.moc"
