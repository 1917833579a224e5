// The search field, the segmented button, the picture button, the time field
// and the help window: what they report to their owners.

#include "FakeServices.h"

#include "base/Services.h"
#include "controls/HelpWindow.h"
#include "controls/PictureButton.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "controls/TimeControl.h"
#include "text/Catalogue.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QToolTip>

// Drives small controls the way a user would, with synthetic keys, clicks and menu triggers, and
// checks through QSignalSpy and the getters what the owner learns. Each slot builds the controls
// it needs, so a signal count starts at zero in each test. The help window is the exception: it is
// one shared object, which the tests that open it fetch through HelpWindow::showAnchor and close
// at their end. A slot ending in _data supplies the rows that the slot of the same name reads with
// QFETCH. The helpers clearButton, commandBar and middleOf turn a part of a control into something
// a test can click.
class tst_KitControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchReportsEachKeystroke();
    void searchWholeStringMode();
    void searchMenuReportsTheChosenItem();
    void openIsRaisedOnceBeforeShowing();

    void segmentsReportTheirIndex_data();
    void segmentsReportTheirIndex();
    void noSegmentStaysSelected();
    void segmentsFitTheButton();
    void segmentHelpTexts();
    void segmentByKeyboard();

    void pictureButtonAction();
    void pictureButtonMenuReportsItem();

    void timeParts();

    void helpOpensAtAnchorInInterfaceLanguage_data();
    void helpOpensAtAnchorInInterfaceLanguage();
    void helpPagesHaveTheSameAnchors();
    void helpLinks();
};

// --- search field --------------------------------------------------------

namespace {
// The field's clear button (the small button that carries the clear action).
QToolButton* clearButton(SearchControl* field) {
    // QLineEdit gives its clear action this internal object name. Finding the action first and
    // then the button whose default action it is tells the clear button apart from any other tool
    // button in the field.
    const auto* clear = field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    for (QToolButton* button : field->findChildren<QToolButton*>()) {
        if (clear && button->defaultAction() == clear)
            return button;
    }
    // Null when the field has no clear action or no button carries it.
    return nullptr;
}
} // namespace

void tst_KitControls::searchReportsEachKeystroke() {
    SearchControl field;
    field.show();
    QSignalSpy spy(&field, &SearchControl::TextChange);
    QTest::keyClicks(&field, QStringLiteral("Ber"));
    // One signal per character: B, e and r make 3. The spy is not reset, so the later counts
    // include these: 4 after Backspace, 5 after the clear button.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(field.Text(), QStringLiteral("Ber"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(spy.count(), 4);

    // The clear button empties the field and says so.
    QTest::mouseClick(clearButton(&field), Qt::LeftButton);
    // QString() compares equal to an empty string, so this holds whether the field returns a null
    // or an empty text.
    QCOMPARE(field.Text(), QString());
    QCOMPARE(spy.count(), 5);
}

void tst_KitControls::searchWholeStringMode() {
    SearchControl field;
    field.SetSendWholeSearchString(true);
    field.show();
    QSignalSpy spy(&field, &SearchControl::TextChange);
    QTest::keyClicks(&field, QStringLiteral("Ber"));
    // In this mode typing alone reports nothing; Return below sends the finished text as one
    // signal.
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(clearButton(&field), Qt::LeftButton);
    QCOMPARE(field.Text(), QString());
    // Clearing is reported at once, without Return: one signal for Return and one for the clear
    // button.
    QCOMPARE(spy.count(), 2);
}

// The people list's search field: the chosen item becomes the placeholder.
void tst_KitControls::searchMenuReportsTheChosenItem() {
    SearchControl field;
    field.SetPlaceHolderText(QStringLiteral("Name of person"));
    for (const char* item : {"Name of person", "-", "City", "Country", "eMail"})
        field.AddMenuItem(QString::fromLatin1(item));
    // The field is also the context object of the connection, so the lambda cannot run after the
    // field is gone.
    connect(&field, &SearchControl::MenuClick, &field,
            [&field](QAction* item, int) { field.SetPlaceHolderText(item->text()); });
    QSignalSpy chosen(&field, &SearchControl::MenuClick);
    QSignalSpy typed(&field, &SearchControl::TextChange);
    field.show();

    // The "-" entry became a separator but still takes a place in the menu, which is why five
    // actions are expected.
    const QList<QAction*> items = field.Menu()->actions();
    QCOMPARE(items.size(), 5);
    QVERIFY(items.at(1)->isSeparator());
    // trigger() chooses the entry without opening the menu.
    items.at(3)->trigger();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<QAction*>()->text(), QStringLiteral("Country"));
    // The reported index counts the separator: Name of person is 0, the separator 1, City 2,
    // Country 3. An owner that maps indexes to search modes has to count it too.
    QCOMPARE(chosen.at(0).at(1).toInt(), 3);
    QCOMPARE(field.PlaceHolderText(), QStringLiteral("Country"));
    QCOMPARE(field.Text(), QString());
    QCOMPARE(typed.count(), 0); // choosing a mode is no change of the text

    // The magnifier opens the menu.
    const QList<QAction*> actions = field.actions();
    // The magnifier is expected as the first of the field's own actions; first() needs a list that
    // is not empty.
    QVERIFY(!actions.isEmpty());
    actions.first()->trigger();
    // The test gets here while the menu is open, so the action must show the menu without waiting
    // for a choice.
    QVERIFY(field.Menu()->isVisible());
    field.Menu()->hide();
}

void tst_KitControls::openIsRaisedOnceBeforeShowing() {
    QWidget window;
    auto* search = new SearchControl(&window);
    auto* segments = new SegmentedButton(&window);
    auto* button = new PictureButton(&window);
    // The spies have to be in place before the window is shown, because Open is raised on the way
    // to the first showing.
    QSignalSpy searchOpen(search, &SearchControl::Open);
    QSignalSpy segmentsOpen(segments, &SegmentedButton::Open);
    QSignalSpy buttonOpen(button, &PictureButton::Open);
    // Open handlers fill menus and help texts: they may fill them on a control
    // that is not visible yet.
    connect(search, &SearchControl::Open, search, [search] {
        // QVERIFY leaves only this lambda when it fails; the test is still marked as failed, but
        // the rest of the slot goes on.
        QVERIFY(!search->isVisible());
        search->AddMenuItem(QStringLiteral("Name of pet"));
    });
    // Creating the controls raises nothing; an owner has time to connect its handler between
    // construction and showing.
    QCOMPARE(searchOpen.count(), 0);

    // The second show() must not raise Open again, hence the counts of 1 below.
    window.show();
    window.hide();
    window.show();
    QCOMPARE(searchOpen.count(), 1);
    QCOMPARE(segmentsOpen.count(), 1);
    QCOMPARE(buttonOpen.count(), 1);
    // The handler adds one entry per call, so a second Open would show up here as a second entry.
    QCOMPARE(search->Menu()->actions().size(), 1);
}

// --- segmented button ----------------------------------------------------

namespace {

// The list pages' command bar: New, Print, Filter, 66 points each in 200.
SegmentedButton* commandBar(QWidget* parent) {
    auto* bar = new SegmentedButton(parent);
    bar->SetButtonStyle(1);
    bar->setGeometry(10, 10, 200, 24);
    for (const char* title : {"New", "Print", "Filter"})
        bar->AddSegment(QString::fromLatin1(title), 66);
    // Comes last, when the width and all segments are known: three segments of 66 make 198, and
    // fitting spreads the missing 2 points so that they fill the 200.
    bar->SizeToFit();
    return bar;
}

QPoint middleOf(const SegmentedButton* bar, int segment) {
    // In the button's own coordinates, as QTest's mouse functions expect them.
    return bar->SegmentRect(segment).center();
}

} // namespace

void tst_KitControls::segmentsReportTheirIndex_data() {
    QTest::addColumn<int>("pressOn");
    QTest::addColumn<int>("releaseOn");
    QTest::addColumn<int>("disabledSegment"); // -1: all enabled; 3: the whole button
    // A list rather than one index, so that "nothing reported" and "reported twice" can be told
    // apart from a single report.
    QTest::addColumn<QList<int>>("reported");

    QTest::newRow("New") << 0 << 0 << -1 << QList<int>{0};
    QTest::newRow("Print") << 1 << 1 << -1 << QList<int>{1};
    QTest::newRow("Filter") << 2 << 2 << -1 << QList<int>{2};
    // A press counts only when it is let go over the segment it began on.
    QTest::newRow("let go over another segment") << 0 << 1 << -1 << QList<int>{};
    QTest::newRow("a disabled segment") << 1 << 1 << 1 << QList<int>{};
    QTest::newRow("beside a disabled segment") << 2 << 2 << 1 << QList<int>{2};
    QTest::newRow("a disabled button") << 0 << 0 << 3 << QList<int>{};
}

void tst_KitControls::segmentsReportTheirIndex() {
    QFETCH(int, pressOn);
    QFETCH(int, releaseOn);
    QFETCH(int, disabledSegment);
    QFETCH(QList<int>, reported);

    QWidget window;
    SegmentedButton* bar = commandBar(&window);
    // 3 is one past the last segment, so it is free to stand for the whole button.
    if (disabledSegment == 3)
        bar->setEnabled(false);
    else if (disabledSegment >= 0)
        bar->SetSegmentEnabled(disabledSegment, false);
    window.show();
    QSignalSpy spy(bar, &SegmentedButton::Pressed);

    // Press and release are sent separately because they may fall on different segments; a
    // mouseClick would use one point for both.
    QTest::mousePress(bar, Qt::LeftButton, {}, middleOf(bar, pressOn));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middleOf(bar, releaseOn));
    QList<int> got;
    for (const QList<QVariant>& args : std::as_const(spy))
        got << args.at(0).toInt();
    QCOMPARE(got, reported);
}

// After a press the button looks as it did before: nothing stays highlighted.
void tst_KitControls::noSegmentStaysSelected() {
    QWidget window;
    SegmentedButton* bar = commandBar(&window);
    window.show();
    // The reference picture, taken before any press.
    const QImage before = bar->grab().toImage();

    QTest::mousePress(bar, Qt::LeftButton, {}, middleOf(bar, 1));
    // Shows that the picture comparison can see a highlight at all; without this the last check
    // would also pass for a button that never draws a pressed segment.
    QVERIFY(bar->grab().toImage() != before); // held down, it shows
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middleOf(bar, 1));
    // The leave event is sent by hand so that a hover look, if there is one, cannot make the last
    // picture differ from the first.
    QEvent leave(QEvent::Leave); // the pointer moves away
    QCoreApplication::sendEvent(bar, &leave);
    QCOMPARE(bar->grab().toImage(), before);
}

void tst_KitControls::segmentsFitTheButton() {
    QWidget window;
    SegmentedButton* bar = commandBar(&window);
    int total = 0;
    for (int i = 0; i < bar->SegmentCount(); ++i) {
        // 200 / 3 is 66.67, so whole-number widths differ by a point, for example 67 + 67 + 66.
        // The sum below must still be exact, or a gap would remain at the button's edge.
        QVERIFY(qAbs(bar->SegmentWidth(i) - 67) <= 1);
        total += bar->SegmentWidth(i);
    }
    QCOMPARE(total, 200);

    // The +/- buttons: two segments of 24 in 48.
    SegmentedButton plusMinus(&window);
    // This button lives on the stack below its parent window and is therefore destroyed first,
    // taking itself off the window's list of children. The window would otherwise delete an object
    // that was not made with new.
    plusMinus.SetButtonStyle(3);
    plusMinus.resize(48, 22);
    plusMinus.AddSegment(QStringLiteral("+"), 24);
    plusMinus.AddSegment(QStringLiteral("-"), 24);
    plusMinus.SizeToFit();
    QCOMPARE(plusMinus.SegmentRect(1), QRect(24, 0, 24, 22));
    // x = 30 lies in the second segment, which covers 24 to 47.
    QCOMPARE(plusMinus.SegmentAt(QPoint(30, 10)), 1);
}

// Each segment shows its own help text when the pointer rests on it.
void tst_KitControls::segmentHelpTexts() {
    QWidget window;
    SegmentedButton* bar = commandBar(&window);
    bar->SetSegmentHelp(0, QStringLiteral("Opens the entry window and creates a new record."));
    bar->SetSegmentHelp(2, QStringLiteral("Opens the filter window."));
    window.show();

    // Sends the tooltip event directly instead of waiting for the pointer to rest, and gives an
    // empty string when no tooltip is showing.
    const auto helpAt = [bar](int segment) {
        const QPoint at = middleOf(bar, segment);
        QHelpEvent event(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QCoreApplication::sendEvent(bar, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Asked first, while no tooltip is up: the tip of another segment might still be on the
    // screen, and helpAt would return its text.
    QCOMPARE(helpAt(1), QString()); // none of its own
    QCOMPARE(helpAt(2), QStringLiteral("Opens the filter window."));
    QCOMPARE(helpAt(0), QStringLiteral("Opens the entry window and creates a new record."));
}

void tst_KitControls::segmentByKeyboard() {
    QWidget window;
    SegmentedButton* bar = commandBar(&window);
    window.show();
    QSignalSpy spy(bar, &SegmentedButton::Pressed);
    QTest::keyClick(bar, Qt::Key_Space);
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Space);
    // The first Space presses segment 0, so the keyboard starts there. Two steps to the right lead
    // to segment 2, and moving reports nothing by itself, which leaves two signals.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(1).at(0).toInt(), 2);
}

// --- picture button ------------------------------------------------------

void tst_KitControls::pictureButtonAction() {
    QWidget window;
    auto* button = new PictureButton(&window);
    button->SetCaption(QStringLiteral("?"));
    button->setGeometry(10, 10, 22, 22);
    window.show();
    QSignalSpy spy(button, &PictureButton::Action);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton);
    // Still the one signal from before the button was disabled.
    QCOMPARE(spy.count(), 1);
}

// The medicine plan's print button: a menu with submenus; the chosen entry
// comes back, also from a submenu.
void tst_KitControls::pictureButtonMenuReportsItem() {
    PictureButton button;
    button.SetHasMenu(true);
    QMenu* today = button.Menu()->addMenu(QStringLiteral("Medication plan today"));
    today->addAction(QStringLiteral("Today Complete"));
    today->addSeparator();
    QAction* dog = today->addAction(QStringLiteral("Today Dog"));
    button.Menu()->addSeparator();
    button.Menu()
        ->addMenu(QStringLiteral("Medication plan week"))
        ->addAction(QStringLiteral("Week Complete"));
    QSignalSpy chosen(&button, &PictureButton::MenuAction);
    QSignalSpy action(&button, &PictureButton::Action);

    dog->trigger();
    QCOMPARE(chosen.count(), 1);
    // The very action object added to the submenu comes back, not a copy, so an owner may compare
    // pointers.
    QCOMPARE(chosen.at(0).at(0).value<QAction*>(), dog);
    // Choosing an entry is reported as MenuAction only, not also as a press of the button.
    QCOMPARE(action.count(), 0);
}

// --- time field ----------------------------------------------------------

void tst_KitControls::timeParts() {
    // Declared before the time field, so it is destroyed after it.
    FakeServices services;
    TimeControl time(services);
    time.SetTime(10, 0, 0);
    QCOMPARE(time.text(), QStringLiteral("10:00:00"));
    time.SetMinutes(45);
    time.SetSeconds(99); // out of range: ignored
    QCOMPARE(time.Hours(), 10);
    QCOMPARE(time.Minutes(), 45);
    // Still 0 from SetTime: the 99 was dropped, neither cut to 59 nor carried into the minutes.
    QCOMPARE(time.Seconds(), 0);

    // Attached after the setters, so that only the key press below is counted.
    QSignalSpy spy(&time, &TimeControl::ValueChanged);
    // The Up key steps the current section, so the hours have to be chosen first: 10:45 becomes
    // 11:45.
    time.setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(&time, Qt::Key_Up);
    QCOMPARE(time.Hours(), 11);
    QCOMPARE(spy.count(), 1);

    time.SetShowSeconds(false);
    QCOMPARE(time.text(), QStringLiteral("11:45"));
}

// --- help window ---------------------------------------------------------

void tst_KitControls::helpOpensAtAnchorInInterfaceLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading");

    QTest::newRow("English, top") << "en"
                                  << "Page0"
                                  << "qrc:/help/index.html#Page0"
                                  << "Pawtrail Help";
    QTest::newRow("English, backup") << "en"
                                     << "Backup"
                                     << "qrc:/help/index.html#Backup"
                                     << "Backup and restore";
    // Anchor names are not translated: the same Page0 leads into index_de.html when the interface
    // is German.
    QTest::newRow("German, top") << "de"
                                 << "Page0"
                                 << "qrc:/help/index_de.html#Page0"
                                 << "Pawtrail-Hilfe";
    QTest::newRow("German, data folder") << "de"
                                         << "DataFolder"
                                         << "qrc:/help/index_de.html#DataFolder"
                                         << "Wo Ihre Daten liegen";
}

void tst_KitControls::helpOpensAtAnchorInInterfaceLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, anchor);
    QFETCH(QString, page);
    QFETCH(QString, heading);

    // The interface language is shared by the whole program. It is put back right after the window
    // is opened and before the first check, because a failing check leaves the slot at once and
    // later tests would run in the wrong language.
    const QString previous = Catalogue::interfaceLanguage();
    Catalogue::setInterfaceLanguage(language);
    HelpWindow* help = HelpWindow::showAnchor(Services::installed(), anchor);
    Catalogue::setInterfaceLanguage(previous);

    QVERIFY(help->isVisible());
    QCOMPARE(help->browser()->source(), QUrl(page));
    QVERIFY(help->browser()->toPlainText().contains(heading));
    // The one help window serves every call.
    QCOMPARE(HelpWindow::showAnchor(Services::installed(), QStringLiteral("Page0")), help);
    // Closed so that it does not stay open into the next row or test.
    help->close();
}

void tst_KitControls::helpPagesHaveTheSameAnchors() {
    // Returns the anchor names of a help page in the order they stand in it, and appends the
    // targets of its inner links to links.
    const auto anchorsOf = [](const QString& path, QStringList* links) {
        QFile file(path);
        // An unreadable page gives an empty list, which the checks on Page0 below turn into a
        // failure.
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        const QString html = QString::fromUtf8(file.readAll());
        QStringList names;
        // Takes the text between the quotes: an anchor named Backup gives "Backup".
        for (const auto& m :
             QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html))
            names << m.captured(1);
        // Only links that begin with # are collected; web links have no anchor to compare.
        for (const auto& m :
             QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html))
            *links << m.captured(1);
        return names;
    };
    QStringList englishLinks;
    QStringList germanLinks;
    const QStringList english = anchorsOf(QStringLiteral(":/help/index.html"), &englishLinks);
    const QStringList german = anchorsOf(QStringLiteral(":/help/index_de.html"), &germanLinks);
    // Stands before first(), which must not be called on an empty list.
    QVERIFY(english.contains(QStringLiteral("Page0")));
    QCOMPARE(english.first(), QStringLiteral("Page0"));
    // Compares the order as well as the names, so an anchor moved in one language only is noticed
    // too.
    QCOMPARE(german, english);
    QCOMPARE(germanLinks, englishLinks);
    // Checking the English links is enough, since the German links and anchors were just found
    // equal to them.
    for (const QString& link : std::as_const(englishLinks))
        QVERIFY2(english.contains(link), qPrintable(link));
}

// Links inside the help move inside it; web links go to the system.
void tst_KitControls::helpLinks() {
    // Made before the help window is asked for: the window is given the installed services, and
    // the checks below count on its launches and beeps arriving in this object.
    FakeServices services;
    HelpWindow* help = HelpWindow::showAnchor(Services::installed(), QStringLiteral("Page0"));
    QTextBrowser* browser = help->browser();

    // The signal is emitted by hand, which tests the window's answer to a link without having to
    // find and click it on the page.
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#Backup")));
    QCOMPARE(browser->source().fragment(), QStringLiteral("Backup"));
    QVERIFY(services.launched.isEmpty());

    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("https://www.tasso.net/")));
    QCOMPARE(services.launched, QList<QUrl>{QUrl(QStringLiteral("https://www.tasso.net/"))});
    // A web link leaves the help on the page and anchor it was showing.
    QCOMPARE(browser->source().fragment(), QStringLiteral("Backup"));

    // A local file is no link the help may open.
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    // Still the one web link from before; the refused link is answered with a beep instead.
    QCOMPARE(services.launched.size(), 1);
    QCOMPARE(services.beeps, 1);
    help->close();
}

// Supplies main() with an application object and runs the slots. The generated moc code has to be
// included below it, because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(tst_KitControls)
#include "tst_kitcontrols.moc"
