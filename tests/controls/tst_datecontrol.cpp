// The date field with a checked state: what it holds, what it stores, and one
// ValueChanged per change, whoever makes it; a date typed over the shown one,
// read whole or refused with the field's mark; stored dates kept as they are.

#include "FakeServices.h"
#include "Patience.h"

#include "controls/DateControl.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>

class tst_DateControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startsUncheckedWithAShownDate();
    void settingFromCode_data();
    void settingFromCode();
    void storedText_data();
    void storedText();
    void userChanges_data();
    void userChanges();
    void dateCannotBeEditedWhileUnchecked();
    void notUncheckable();
    void aStoredRecordWithoutADate();
    void initialDateFromFormFields_data();
    void initialDateFromFormFields();
    void typingOverAShownDate_data();
    void typingOverAShownDate();
    void aRefusalInTheInterfaceLanguage_data();
    void aRefusalInTheInterfaceLanguage();
    void escapeTakesTheTypingBack();
    void theMarkGoesWithTheNextValue_data();
    void theMarkGoesWithTheNextValue();
    void theMarkStandsBesideTheBox_data();
    void theMarkStandsBesideTheBox();
    void aNarrowedArrowIsNotTakenForAStockOne();
    void storedDatesOutsideTheTypedRangeAreKept_data();
    void storedDatesOutsideTheTypedRangeAreKept();

private:
    FakeServices* services = nullptr;
};

namespace {
const QDate kToday(2024, 2, 29);
}

void tst_DateControl::init() {
    services = new FakeServices;
    services->fixedNow = QDateTime(kToday, QTime(9, 30));
}

void tst_DateControl::cleanup() {
    Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    delete services;
}

namespace {

// A window with a date field showing today's date (29.02.2024, checked) and
// a text field after it, in front, so that the keyboard reaches them.
struct Form {
    QWidget window;
    DateControl* field = new DateControl(Services::get());
    QLineEdit* next = new QLineEdit;
    QDateEdit* edit = nullptr;
    QLineEdit* text = nullptr;

    Form() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(next);
        field->setFixedSize(124, 23);
        field->SetDate(kToday);
        edit = field->findChild<QDateEdit*>();
        text = edit->findChild<QLineEdit*>();
        window.show();
        window.activateWindow();
    }

    bool ready() { return WAITED_FOR_ACTIVE(&window); }

    QWidget* focused() { return QApplication::focusWidget(); }
    void key(Qt::Key key) { QTest::keyClick(focused(), key); }
    void type(const QString& keys) { QTest::keyClicks(focused(), keys); }

    // Into the date by the Tab key (the edit selects the day), or by a
    // click into the text followed by End, then `erase` Backspaces.
    void start(const QString& how, int erase) {
        if (how == QLatin1String("tab")) {
            edit->setFocus(Qt::TabFocusReason);
        } else {
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
            key(Qt::Key_End);
        }
        for (int i = 0; i < erase; ++i)
            key(Qt::Key_Backspace);
    }

    void finish(const QString& how) {
        if (how == QLatin1String("tab"))
            key(Qt::Key_Tab);
        else if (how == QLatin1String("return"))
            key(Qt::Key_Return);
        else if (how == QLatin1String("up"))
            key(Qt::Key_Up);
        else // a click elsewhere
            next->setFocus(Qt::MouseFocusReason);
    }

    QWidget* mark() { return field->findChild<QWidget*>(QStringLiteral("ErrorMark")); }
};

} // namespace

// A date typed over the one shown: read whole in the field's order (day,
// month, year) with a year of four or two digits, or refused with the
// field's mark; the first case is the fault that was seen (the year went,
// "17.12." stayed, and 04.03.2020 typed on became 17.12.0403).
void tst_DateControl::typingOverAShownDate_data() {
    QTest::addColumn<QString>("start"); // "tab", or "end": a click into the text, End
    QTest::addColumn<int>("erase");     // Backspaces then
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish"); // "tab", "return", "up", "leave" (a click elsewhere)
    QTest::addColumn<QDate>("date");     // invalid: refused, the field keeps today's

    const QDate march4(2020, 3, 4);
    QTest::newRow("End, ten Backspaces, 04.03.2020, Tab") << "end" << 10 << "04.03.2020"
                                                          << "tab" << march4;
    QTest::newRow("End, ten Backspaces, 4.3.20") << "end" << 10 << "4.3.20"
                                                 << "tab" << march4;
    QTest::newRow("the year typed anew") << "end" << 4 << "2020"
                                         << "tab" << QDate(2020, 2, 29);
    QTest::newRow("partial: two digits of the year left") << "end" << 2 << ""
                                                          << "tab" << QDate(2020, 2, 29);
    QTest::newRow("partial: no year") << "end" << 4 << ""
                                      << "tab" << QDate();
    QTest::newRow("partial: three digits of the year") << "end" << 1 << ""
                                                       << "leave" << QDate();
    QTest::newRow("by Tab: the whole date replaced") << "tab" << 0 << "04.03.2020"
                                                     << "tab" << march4;
    QTest::newRow("two digits: next year") << "tab" << 0 << "1.1.25"
                                           << "return" << QDate(2025, 1, 1);
    QTest::newRow("two digits: after next year") << "tab" << 0 << "1.1.26"
                                                 << "return" << QDate(1926, 1, 1);
    QTest::newRow("slashes") << "tab" << 0 << "4/3/2020"
                             << "leave" << march4;
    QTest::newRow("letters are not typed") << "tab" << 0 << "4.3.2020 abc"
                                           << "tab" << march4;
    QTest::newRow("before 1900") << "tab" << 0 << "31.12.1899"
                                 << "tab" << QDate();
    QTest::newRow("after 2100") << "tab" << 0 << "1.1.2101"
                                << "leave" << QDate();
    QTest::newRow("the year 403") << "tab" << 0 << "17.12.0403"
                                  << "return" << QDate();
    QTest::newRow("no such day") << "tab" << 0 << "30.02.2020"
                                 << "return" << QDate();
    // The cursor stands in the year typed last: Up steps the year.
    QTest::newRow("Up reads the date, then steps the part typed last") << "tab" << 0 << "4.3.2020"
                                                                       << "up" << QDate(2021, 3, 4);
    QTest::newRow("Up after a refused date steps nothing") << "tab" << 0 << "4.3.202"
                                                           << "up" << QDate();
}

void tst_DateControl::typingOverAShownDate() {
    QFETCH(QString, start);
    QFETCH(int, erase);
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(QDate, date);

    Form form;
    QVERIFY(form.ready());
    QSignalSpy spy(form.field, &DateControl::ValueChanged);
    form.start(start, erase);
    form.type(typed);
    form.finish(finish);

    const bool refused = !date.isValid();
    QVERIFY(form.field->Checked());
    QCOMPARE(form.field->Date(), refused ? kToday : date);
    QCOMPARE(form.field->SQLDate(), (refused ? kToday : date).toString(Qt::ISODate));
    QCOMPARE(form.field->ErrorMessage().isEmpty(), !refused);
    QCOMPARE(form.mark()->isVisible(), refused);
    QCOMPARE(services->beeps, refused ? 1 : 0);
    if (!refused) {
        // Shown as the field shows dates; the change was announced.
        QCOMPARE(form.text->text(), date.toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY(spy.count() >= 1);
        QVERIFY(form.field->findChild<QCheckBox*>()->isVisible());
        if (finish == QLatin1String("tab"))
            QCOMPARE(form.focused(), form.next);
    } else if (finish == QLatin1String("leave")) {
        // The focus has gone: the field still shows the text it refused.
        QCOMPARE(form.text->text(), start == QLatin1String("tab")
                                        ? typed
                                        : QStringLiteral("29.02.2024").chopped(erase) + typed);
        QCOMPARE(form.focused(), form.next);
    } else {
        // The focus stays with the text, to be put right.
        QCOMPARE(form.focused(), static_cast<QWidget*>(form.edit));
        QVERIFY(form.text->text() != QLatin1String("29.02.2024"));
        // Whatever the text read as on the way, nothing is left changed.
        QCOMPARE(form.field->Date(), kToday);
    }
}

// The mark's message in the interface language, with an example in the
// field's order; a press on the mark shows it.
void tst_DateControl::aRefusalInTheInterfaceLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("German") << "de";
}

void tst_DateControl::aRefusalInTheInterfaceLanguage() {
    QFETCH(QString, language);
    Catalogue::setInterfaceLanguage(language);
    Form form;
    QVERIFY(form.ready());
    form.start(QStringLiteral("tab"), 0);
    form.type(QStringLiteral("17.12.0403"));
    form.finish(QStringLiteral("tab"));
    const QString message = Strings::kError_DateTyped(language).arg(QStringLiteral("29.02.2024"));
    QCOMPARE(form.field->ErrorMessage(), message);
    QCOMPARE(form.mark()->toolTip(), message);
    QTest::mouseClick(form.mark(), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(services->messages, QStringList{message});
    QCOMPARE(form.field->Date(), kToday);
    if (language == QLatin1String("de"))
        QVERIFY(message != Strings::kError_DateTyped(QStringLiteral("en")).arg("29.02.2024"));
}

void tst_DateControl::escapeTakesTheTypingBack() {
    Form form;
    QVERIFY(form.ready());
    QSignalSpy spy(form.field, &DateControl::ValueChanged);
    form.start(QStringLiteral("tab"), 0);
    form.type(QStringLiteral("4.3.2020"));
    QCOMPARE(form.field->Date(), QDate(2020, 3, 4)); // read as typed
    const int changes = spy.count();
    form.key(Qt::Key_Escape);
    QCOMPARE(form.field->Date(), kToday);
    QCOMPARE(spy.count(), changes + 1); // and back
    QCOMPARE(form.text->text(), QStringLiteral("29.02.2024"));
    QVERIFY(form.field->ErrorMessage().isEmpty());
    QCOMPARE(form.focused(), static_cast<QWidget*>(form.edit));
}

// A refused text leaves the mark until the field's value changes again,
// whoever changes it.
void tst_DateControl::theMarkGoesWithTheNextValue_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a date typed") << "typed";
    QTest::newRow("an arrow key") << "arrow";
    QTest::newRow("the calendar") << "calendar";
    QTest::newRow("a date set by code") << "code";
}

void tst_DateControl::theMarkGoesWithTheNextValue() {
    QFETCH(QString, how);
    Form form;
    QVERIFY(form.ready());
    form.start(QStringLiteral("tab"), 0);
    form.type(QStringLiteral("1.1.1899"));
    form.finish(QStringLiteral("leave"));
    QVERIFY(form.mark()->isVisible());
    QVERIFY(form.field->findChild<QCheckBox*>()->isVisible()); // beside the mark

    QDate expected;
    if (how == QLatin1String("typed")) {
        form.start(QStringLiteral("tab"), 0);
        form.type(QStringLiteral("1.1.1999"));
        form.finish(QStringLiteral("leave"));
        expected = QDate(1999, 1, 1);
    } else if (how == QLatin1String("arrow")) {
        form.edit->setFocus(Qt::MouseFocusReason);
        form.edit->setCurrentSection(QDateTimeEdit::YearSection);
        form.key(Qt::Key_Up);
        expected = kToday; // the refused text still there is read first: no step
    } else if (how == QLatin1String("calendar")) {
        QCalendarWidget* calendar = form.edit->calendarWidget();
        calendar->setSelectedDate(QDate(2024, 3, 1));
        Q_EMIT calendar->activated(QDate(2024, 3, 1)); // as a double-click on the day
        expected = QDate(2024, 3, 1);
    } else {
        form.field->SetDate(QDate(2023, 5, 17));
        expected = QDate(2023, 5, 17);
    }
    QCOMPARE(form.field->Date(), expected);
    const bool stays = how == QLatin1String("arrow");
    QCOMPARE(form.field->ErrorMessage().isEmpty(), !stays);
    QCOMPARE(form.mark()->isVisible(), stays);
    QVERIFY(form.field->findChild<QCheckBox*>()->isVisible());
}

// The mark comes in beside the tick box, which stays where it was, whole,
// to be unticked; the date gives it room and stays readable, clear of the
// drop-down arrow, which still opens the calendar, in the narrowest fields
// of the windows: those that can be emptied (a tick box) are 124 points
// wide, the vaccination's reminder 112; those that cannot are 112 to 124.
void tst_DateControl::theMarkStandsBesideTheBox_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("emptyDates");
    for (int width : {112, 124})
        QTest::addRow("%d points, tick box", width) << width << true;
    for (int width : {112, 115, 124})
        QTest::addRow("%d points, no tick box", width) << width << false;
}

void tst_DateControl::theMarkStandsBesideTheBox() {
    QFETCH(int, width);
    QFETCH(bool, emptyDates);
    Form form;
    form.field->SetEmptyDates(emptyDates);
    form.field->setFixedSize(width, 23);
    QVERIFY(form.ready());
    QCheckBox* box = form.field->findChild<QCheckBox*>();
    QApplication::processEvents();
    const QRect boxBefore = box->geometry();

    form.start(QStringLiteral("tab"), 0);
    form.type(QStringLiteral("1.1.1850"));
    form.finish(QStringLiteral("leave"));
    QApplication::processEvents(); // the parts laid out anew
    QVERIFY(form.mark()->isVisible());
    QCOMPARE(box->isVisible(), emptyDates);

    const QRect whole = form.field->rect();
    const QRect mark = form.mark()->geometry();
    const QRect date = form.edit->geometry();
    QVERIFY(whole.contains(mark));
    QVERIFY(whole.contains(date));
    QVERIFY(!mark.intersects(date));
    if (emptyDates) {
        QCOMPARE(box->geometry(), boxBefore);
        QVERIFY(box->width() >= box->sizeHint().width());
        QVERIFY(!box->geometry().intersects(mark));
        QVERIFY(!box->geometry().intersects(date));
    }
    // Still the sign of the error marks, not a dot.
    QVERIFY2(mark.width() >= 10, qPrintable(QString::number(mark.width())));
    // The whole date in the text part, which ends where the arrow begins.
    const QString shown = form.text->text();
    QCOMPARE(shown, QStringLiteral("1.1.1850")); // the refused text, still shown
    const int needed = form.text->fontMetrics().horizontalAdvance(QStringLiteral("29.02.2024")) + 4;
    QVERIFY2(
        form.text->contentsRect().width() >= needed,
        qPrintable(QStringLiteral("%1 < %2").arg(form.text->contentsRect().width()).arg(needed)));
    QStyleOptionComboBox arrow;
    arrow.initFrom(form.edit);
    arrow.editable = true;
    arrow.frame = true;
    arrow.subControls = QStyle::SC_All;
    const QRect arrowRect = form.edit->style()->subControlRect(QStyle::CC_ComboBox, &arrow,
                                                               QStyle::SC_ComboBoxArrow, form.edit);
    QVERIFY(form.text->geometry().right() < arrowRect.left());

    // A click on the arrow, where it is drawn, opens the calendar.
    QTest::mouseClick(form.edit, Qt::LeftButton, {}, arrowRect.center());
    QWidget* calendar = form.edit->calendarWidget()->window();
    WAIT_VERIFY(calendar->isVisible());
    calendar->hide();
}

// Where the date takes room from the arrow's button, the field's picture is
// its own: a style may keep the pictures of its controls by size, state and
// palette, and a stock date edit as large in the same window must still
// show the stock arrow, and the field the narrow one, whichever is drawn
// first.
void tst_DateControl::aNarrowedArrowIsNotTakenForAStockOne() {
    Form form;
    form.field->setFixedSize(112, 23);
    QVERIFY(form.ready());
    form.start(QStringLiteral("tab"), 0);
    form.type(QStringLiteral("1.1.1850"));
    form.finish(QStringLiteral("leave"));
    QApplication::processEvents(); // the parts laid out anew
    QVERIFY(form.mark()->isVisible());

    auto* stock = new QDateEdit(&form.window);
    stock->setCalendarPopup(true);
    stock->setDisplayFormat(form.field->DateFormat());
    stock->setDate(kToday);
    stock->setGeometry(
        QRect(QPoint(0, form.window.height() - form.edit->height()), form.edit->size()));
    stock->show();
    QApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(form.edit);
    option.editable = true;
    const QRect arrow = form.edit->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxArrow, form.edit);
    QVERIFY(arrow.left() >
            stock->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, stock)
                .left()); // narrowed
    // The arrow's part of each picture.
    const auto arrowPart = [&](QWidget* edit) { return edit->grab(arrow).toImage(); };
    for (bool fieldFirst : {true, false}) {
        QPixmapCache::clear();
        const QImage first = arrowPart(fieldFirst ? static_cast<QWidget*>(form.edit) : stock);
        const QImage second = arrowPart(fieldFirst ? stock : static_cast<QWidget*>(form.edit));
        QVERIFY2(first != second, fieldFirst ? "the field drawn first" : "the stock edit first");
    }
}

// Dates set by code are shown and kept as they are, also outside the years
// that typing allows (31.12.1899 comes from an import's day 0), until the
// field itself is edited; typing the same date again is refused.
void tst_DateControl::storedDatesOutsideTheTypedRangeAreKept_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an import's day 0") << "1899-12-31"
                                       << "31.12.1899";
    QTest::newRow("the long-term medication's end") << "2067-08-16"
                                                    << "16.08.2067";
    QTest::newRow("after 2100") << "2150-01-01"
                                << "01.01.2150";
}

void tst_DateControl::storedDatesOutsideTheTypedRangeAreKept() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Form form;
    QVERIFY(form.ready());
    form.field->SetSQLDate(stored);
    QSignalSpy spy(form.field, &DateControl::ValueChanged);
    QCOMPARE(form.text->text(), shown);

    // Visited and left without typing: nothing changes.
    form.start(QStringLiteral("tab"), 0);
    form.finish(QStringLiteral("leave"));
    QCOMPARE(form.field->SQLDate(), stored);
    QCOMPARE(spy.count(), 0);

    // Typed over with the same date: taken where typing may give it,
    // refused elsewhere; either way the field holds the stored date.
    form.start(QStringLiteral("tab"), 0);
    form.type(shown);
    form.finish(QStringLiteral("leave"));
    const int year = QDate::fromString(stored, Qt::ISODate).year();
    QCOMPARE(form.field->SQLDate(), stored);
    QCOMPARE(form.field->ErrorMessage().isEmpty(), year >= 1900 && year <= 2100);
    QCOMPARE(form.text->text(), shown);
}

void tst_DateControl::startsUncheckedWithAShownDate() {
    DateControl field(Services::get());
    QVERIFY(!field.Checked());
    QVERIFY(field.EmptyDates());
    QVERIFY(!field.Date().isValid());
    QCOMPARE(field.SQLDate(), QString());
    // The form's year 2000 with today's month and day is shown, greyed.
    QCOMPARE(field.DateValue(), QDate(2000, 2, 29));
}

// Code that sets a value raises ValueChanged once when the value changes and
// not at all when it sets what the field already holds.
void tst_DateControl::settingFromCode_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("changes"); // raised by the second call

    const QDate d(2023, 5, 17);
    QTest::newRow("a date checks the field") << QDate() << d << true << d << 1;
    QTest::newRow("the same date again") << d << d << true << d << 0;
    QTest::newRow("another date") << d << d.addDays(1) << true << d.addDays(1) << 1;
    QTest::newRow("no date unchecks and empties") << d << QDate() << false << QDate() << 1;
    QTest::newRow("no date again") << QDate() << QDate() << false << QDate() << 0;
}

void tst_DateControl::settingFromCode() {
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    QFETCH(bool, checked);
    QFETCH(QDate, date);
    QFETCH(int, changes);

    DateControl field(Services::get());
    field.SetDate(first);
    QSignalSpy spy(&field, &DateControl::ValueChanged);
    field.SetDate(second);
    QCOMPARE(spy.count(), changes);
    QCOMPARE(field.Checked(), checked);
    QCOMPARE(field.Date(), date);
    QCOMPARE(field.DateValue(), date);
    // The tick box shows the same state.
    QCOMPARE(field.findChild<QCheckBox*>()->isChecked(), checked);
}

void tst_DateControl::storedText_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("written");

    QTest::newRow("a date") << "2024-03-07" << true << "2024-03-07";
    QTest::newRow("a date with a time") << "2024-03-07 10:00:00" << true << "2024-03-07";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("not a date") << "7.3.2024" << false << "";
}

void tst_DateControl::storedText() {
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    QFETCH(QString, written);

    DateControl field(Services::get());
    field.SetSQLDate(QStringLiteral("2001-01-01"));
    field.SetSQLDate(stored);
    QCOMPARE(field.Checked(), checked);
    QCOMPARE(field.SQLDate(), written);
}

// The user ticks, unticks or steps the date: exactly one ValueChanged each.
void tst_DateControl::userChanges_data() {
    QTest::addColumn<QDate>("start");    // invalid: unchecked, showing no date
    QTest::addColumn<bool>("startTick"); // with a valid start: checked or not
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QDate>("date");

    const QDate d(2023, 5, 17);
    QTest::newRow("tick an empty field: today") << QDate() << false << "tick" << true << kToday;
    QTest::newRow("tick a field showing a date: that date") << d << false << "tick" << true << d;
    QTest::newRow("untick") << d << true << "tick" << false << QDate();
    QTest::newRow("next day by the arrow key") << d << true << "up" << true << d.addDays(1);
    QTest::newRow("previous day") << d << true << "down" << true << d.addDays(-1);
}

void tst_DateControl::userChanges() {
    QFETCH(QDate, start);
    QFETCH(bool, startTick);
    QFETCH(QString, action);
    QFETCH(bool, checked);
    QFETCH(QDate, date);

    QWidget window;
    auto* field = new DateControl(Services::get(), &window);
    field->resize(124, 23);
    if (start.isValid()) {
        field->SetDate(start);
        field->SetChecked(startTick);
    } else {
        field->SetDate(QDate());
    }
    window.show();
    QSignalSpy spy(field, &DateControl::ValueChanged);

    if (action == QLatin1String("tick")) {
        auto* box = field->findChild<QCheckBox*>();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    } else {
        auto* edit = field->findChild<QDateEdit*>();
        edit->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(edit, action == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(field->Checked(), checked);
    QCOMPARE(field->Date(), date);
}

void tst_DateControl::dateCannotBeEditedWhileUnchecked() {
    DateControl field(Services::get());
    field.SetDate(QDate(2023, 5, 17));
    QVERIFY(field.findChild<QDateEdit*>()->isEnabled());
    field.SetChecked(false);
    QVERIFY(!field.findChild<QDateEdit*>()->isEnabled());
    // Unchecked, it still shows the date it had.
    QCOMPARE(field.DateValue(), QDate(2023, 5, 17));
}

// With empty dates not allowed the field always holds a checked date.
void tst_DateControl::notUncheckable() {
    QWidget window;
    auto* field = new DateControl(Services::get(), &window);
    field->SetEmptyDates(false);
    window.show();
    QVERIFY(field->Checked());
    QVERIFY(field->Date().isValid());
    QVERIFY(!field->findChild<QCheckBox*>()->isVisible());

    field->SetDate(QDate(2023, 5, 17));
    QSignalSpy spy(field, &DateControl::ValueChanged);
    field->SetChecked(false);
    field->SetDate(QDate());
    field->findChild<QCheckBox*>()->setChecked(false); // as a click would
    QCOMPARE(spy.count(), 0);
    QVERIFY(field->Checked());
    QCOMPARE(field->SQLDate(), QStringLiteral("2023-05-17"));
}

// A field that must hold a date shows none for a stored record that has none
// (never the date of the record shown before) and writes none back; the user
// can tick it to set one, but never clear it again.
void tst_DateControl::aStoredRecordWithoutADate() {
    QWidget window;
    auto* field = new DateControl(Services::get(), &window);
    field->SetEmptyDates(false);
    window.show();
    auto* box = field->findChild<QCheckBox*>();
    field->SetSQLDate(QStringLiteral("2023-05-17"));
    QVERIFY(!box->isVisible());

    QSignalSpy spy(field, &DateControl::ValueChanged);
    field->SetSQLDate(QString());
    QCOMPARE(spy.count(), 1);
    QVERIFY(!field->Checked());
    QCOMPARE(field->SQLDate(), QString());
    QVERIFY(!field->DateValue().isValid());
    QVERIFY(box->isVisible());

    box->setChecked(true); // as a click would
    QVERIFY(field->Checked());
    QCOMPARE(field->Date(), kToday);
    QVERIFY(!box->isVisible());
    box->setChecked(false);
    field->SetChecked(false);
    QVERIFY(field->Checked());
    QCOMPARE(spy.count(), 2);
}

// Year, month and day as a form gives them; -1 and 0 take today's part.
void tst_DateControl::initialDateFromFormFields_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("shown");

    QTest::newRow("today") << -1 << 0 << 0 << kToday;
    QTest::newRow("year 2020") << 2020 << 0 << 0 << QDate(2020, 2, 29);
    QTest::newRow("29 February in 2019") << 2019 << 0 << 0 << QDate(2019, 2, 28);
    QTest::newRow("a whole date") << 2019 << 12 << 31 << QDate(2019, 12, 31);
}

void tst_DateControl::initialDateFromFormFields() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, shown);

    DateControl field(Services::get());
    field.SetInitialDate(year, month, day);
    QCOMPARE(field.DateValue(), shown);
    QVERIFY(!field.Checked()); // still no date counts as set
}

QTEST_MAIN(tst_DateControl)
#include "tst_datecontrol.moc"
