// A form's rule table marked on its window: each failing control marked with
// its own message in the table's order, the user told once, and controls the
// user cannot edit left alone where the form says so. A date field that
// refused its typing fails the check, whatever the rules say, with its own
// mark and none of the provider's beside it.

#include "DateTyping.h"
#include "FakeServices.h"
#include "Patience.h"

#include "controls/ErrorProvider.h"
#include "controls/FormChecks.h"
#include "text/strings/UsersStrings.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

struct Form {
    QWidget window;
    QLineEdit* name = new QLineEdit(&window);
    QLineEdit* street = new QLineEdit(&window);
    QLineEdit* city = new QLineEdit(&window);
    // On a part of the form that is not shown, as a tab in the back.
    QWidget* back = new QWidget(&window);
    DateControl* date = new DateControl(Services::get(), back);
    ErrorProvider* marks = new ErrorProvider(&window);

    Form() {
        window.resize(480, 200);
        name->setGeometry(112, 19, 210, 22);
        street->setGeometry(112, 51, 210, 22);
        city->setGeometry(112, 83, 210, 22);
        back->setGeometry(0, 115, 480, 40);
        date->setGeometry(112, 0, 124, 23);
        date->SetDate(QDate(2024, 2, 29));
        marks->SetDisableBlink(true);
        window.show();
    }

    int check(FormChecks::Skip skip = FormChecks::Skip::Nothing) {
        using FormRules::shorterThan;
        return FormChecks::check(
            Services::get(), *marks,
            {
                {name, shorterThan(name->text(), 3), QStringLiteral("name")},
                {street, FormRules::blank(street->text()), QStringLiteral("street")},
                {city, shorterThan(city->text(), 2), QStringLiteral("city")},
            },
            skip);
    }
    QStringList markTexts() const {
        QStringList texts;
        for (QLineEdit* field : {name, street, city})
            texts.append(marks->GetMessage(field));
        return texts;
    }
};

} // namespace

class tst_FormChecks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marksWhatFails_data() {
        QTest::addColumn<QStringList>("texts"); // name, street, city
        QTest::addColumn<QStringList>("marks"); // name, street, city
        QTest::newRow("all pass") << QStringList{"Bob", "Weg", "Ulm"} << QStringList{"", "", ""};
        QTest::newRow("all fail") << QStringList{"Bo", "  ", "U"}
                                  << QStringList{"name", "street", "city"};
        QTest::newRow("only the street")
            << QStringList{"Bob", "", "Ulm"} << QStringList{"", "street", ""};
    }
    void marksWhatFails() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, marks);
        FakeServices services;
        Form form;
        form.name->setText(texts[0]);
        form.street->setText(texts[1]);
        form.city->setText(texts[2]);
        const bool fails = marks != QStringList{"", "", ""};

        QCOMPARE(form.check(), fails ? 1 : 0);
        QCOMPARE(form.markTexts(), marks);
        // Told once, however many failed; nothing said when all passed.
        QCOMPARE(services.beeps, fails ? 1 : 0);
        QCOMPARE(services.messages, fails ? QStringList{Strings::kError_NoSave()} : QStringList{});
    }

    void leavesEarlierMarksOfPassingFields() {
        // Clearing is the window's own business (some clear all first, some
        // only their fields): a check only adds marks.
        FakeServices services;
        Form form;
        form.marks->ShowError(form.city, QStringLiteral("earlier"));
        form.name->setText(QStringLiteral("Bob"));
        form.street->setText(QStringLiteral("Weg"));
        form.city->setText(QStringLiteral("Ulm"));
        QCOMPARE(form.check(), 0);
        QCOMPARE(form.marks->GetMessage(form.city), QStringLiteral("earlier"));
    }

    // Whatever ended the typing, or nothing yet: a text read as a date is
    // the field's value and fails nothing; a refused one fails the check,
    // once, also where a rule names the field, which the provider leaves
    // unmarked.
    void refusedDatesFailTheCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("end"); // "nothing", "leave", or "hide" the field's part
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing typed") << ""
                                       << "nothing" << false;
        QTest::newRow("a date still being typed") << "4.3.2020"
                                                  << "nothing" << false;
        QTest::newRow("a refused text still being typed") << "1.1.1850"
                                                          << "nothing" << true;
        QTest::newRow("refused as the focus left") << "31.02.2020"
                                                   << "leave" << true;
        QTest::newRow("refused, then its part hidden") << "31.02.2020"
                                                       << "hide" << true;
    }
    void refusedDatesFailTheCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, end);
        QFETCH(bool, refused);
        FakeServices services;
        services.fixedNow = QDateTime(QDate(2024, 2, 29), QTime(9, 0));
        Form form;
        form.window.activateWindow();
        WAIT_ACTIVE(&form.window);
        form.name->setText(QStringLiteral("Bob"));
        form.street->setText(QStringLiteral("Weg"));
        form.city->setText(QStringLiteral("Ulm"));
        if (!typed.isEmpty())
            DateTyping::typeOver(form.date, typed);
        if (end == QLatin1String("leave"))
            form.name->setFocus(Qt::MouseFocusReason);
        if (end == QLatin1String("hide")) {
            form.name->setFocus(Qt::MouseFocusReason);
            form.back->hide();
        }
        const int beeps = services.beeps;

        const bool answer = FormChecks::datesRefused(form.window);
        QCOMPARE(answer, refused);
        QCOMPARE(form.date->Refused(), refused);
        if (typed == QLatin1String("4.3.2020")) {
            QCOMPARE(form.date->Date(), QDate(2020, 3, 4));
            QCOMPARE(DateTyping::shown(form.date), QStringLiteral("04.03.2020"));
        } else {
            QCOMPARE(form.date->Date(), QDate(2024, 2, 29));
        }
        // A typing still going on is ended now, with the field's own beep.
        QCOMPARE(services.beeps, beeps + (refused && end == QLatin1String("nothing") ? 1 : 0));

        const int result = FormChecks::check(
            Services::get(), *form.marks,
            {{form.name, false, QStringLiteral("name")}, {form.date, true, QStringLiteral("date")}},
            FormChecks::Skip::Nothing, answer);
        QCOMPARE(result, 1);
        QCOMPARE(services.messages, QStringList{Strings::kError_NoSave()});
        QCOMPARE(form.marks->GetMessage(form.date), refused ? QString() : QStringLiteral("date"));

        // No rule failing: the refused date alone fails the check.
        FakeServices again;
        QCOMPARE(FormChecks::check(Services::get(), *form.marks,
                                   {{form.name, false, QStringLiteral("name")}},
                                   FormChecks::Skip::Nothing, answer),
                 refused ? 1 : 0);
        QCOMPARE(again.messages.size(), refused ? 1 : 0);
    }

    void skipsDisabledControlsWhereAsked() {
        FakeServices services;
        Form form; // everything empty: all three fail
        form.street->setEnabled(false);
        QCOMPARE(form.check(FormChecks::Skip::DisabledControls), 1);
        QCOMPARE(form.markTexts(), (QStringList{"name", "", "city"}));

        // Only disabled controls fail: nothing marked, nothing said.
        FakeServices quiet;
        Form other;
        other.name->setText(QStringLiteral("Bob"));
        other.city->setText(QStringLiteral("Ulm"));
        other.street->setEnabled(false);
        QCOMPARE(other.check(FormChecks::Skip::DisabledControls), 0);
        QCOMPARE(other.markTexts(), (QStringList{"", "", ""}));
        QCOMPARE(quiet.beeps, 0);
        QVERIFY(quiet.messages.isEmpty());

        // Without the option a disabled control is marked like any other.
        FakeServices plain;
        Form third;
        third.street->setEnabled(false);
        QCOMPARE(third.check(), 1);
        QCOMPARE(third.markTexts(), (QStringList{"name", "street", "city"}));
    }
};

QTEST_MAIN(tst_FormChecks)
#include "tst_form_checks.moc"
