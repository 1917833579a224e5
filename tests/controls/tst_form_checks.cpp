// A form's rule table marked on its window: each failing control marked with
// its own message in the table's order, the user told once, and controls the
// user cannot edit left alone where the form says so.

#include "FakeServices.h"

#include "controls/ErrorProvider.h"
#include "controls/FormChecks.h"
#include "text/strings/UsersStrings.h"

#include <QLineEdit>
#include <QTest>

namespace {

struct Form {
    QWidget window;
    QLineEdit* name = new QLineEdit(&window);
    QLineEdit* street = new QLineEdit(&window);
    QLineEdit* city = new QLineEdit(&window);
    ErrorProvider* marks = new ErrorProvider(&window);

    Form() {
        window.resize(480, 200);
        name->setGeometry(112, 19, 210, 22);
        street->setGeometry(112, 51, 210, 22);
        city->setGeometry(112, 83, 210, 22);
        marks->SetDisableBlink(true);
        window.show();
    }

    int check(FormChecks::Skip skip = FormChecks::Skip::Nothing) {
        using FormRules::shorterThan;
        return FormChecks::check(
            *marks,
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
