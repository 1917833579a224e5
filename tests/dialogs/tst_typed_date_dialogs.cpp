// A date typed into a new record's dialog enables its Save from the first
// key, as a change of the field does, also while its text reads as no date;
// nothing else is changed. Then Save (the button, or Return on the field)
// ends the typing and refuses it: the field's own mark, the form's message
// after Save, the dialog open, nothing stored, and the text refused still
// shown beside the mark. The dialog's close is its Cancel: it closes
// without a question and stores nothing. A test's date refused and then
// refused again by Save keeps its text until it is put right, and Save
// then stores the test. The keys and clicks go through the window as the
// window system delivers them.

#include "DateTyping.h"
#include "DialogFixture.h"
#include "MenuChoice.h"
#include "Patience.h"
#include "WindowKeys.h"

#include "controls/ErrorProvider.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TestWindow.h"
#include "text/strings/UsersStrings.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace DateTyping;
using namespace WindowKeys;

namespace {

const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 9));

} // namespace

class TestTypedDateDialogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> m_fixture;
    FakeServices& services() { return m_fixture->services; }

    // A new record's dialog and its date field; `table` is where it stores.
    std::unique_ptr<RecordDialog> open(const QString& kind, DateControl*& field, QString& table) {
        std::unique_ptr<RecordDialog> dialog;
        if (kind == QLatin1String("test")) {
            auto* d = new TestWindow(*app(), Services::get());
            d->NewTest(QStringLiteral("pet-1"));
            field = d->dc_TestDate;
            table = QStringLiteral("test");
            dialog.reset(d);
        } else if (kind == QLatin1String("medication")) {
            auto* d = new MedicationWindow(*app(), Services::get());
            d->NewMedication(QStringLiteral("pet-1"), QString());
            field = d->dc_DateStart;
            table = QStringLiteral("medication");
            dialog.reset(d);
        } else {
            auto* d = new ReminderWindow(*app(), Services::get(), DialogFactory::get());
            d->NewReminder(QStringLiteral("pet"), QStringLiteral("pet-1"), QStringLiteral("Bella"));
            field = d->dc_Date;
            table = QStringLiteral("reminder");
            dialog.reset(d);
        }
        return dialog;
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        services().fixedNow = kNow;
    }
    void cleanup() { m_fixture.reset(); }

    void aTypingIsAChange_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way"); // "Save", "Return", "close"
        QTest::addColumn<bool>("tabbed");
        for (const char* kind : {"test", "medication", "reminder"})
            for (const char* way : {"Save", "Return", "close"})
                for (bool tabbed : {true, false})
                    QTest::addRow("%s, %s, %s", kind, way, tabbed ? "after Tab" : "still typed")
                        << kind << way << tabbed;
    }
    void aTypingIsAChange() {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(bool, tabbed);
        DateControl* field = nullptr;
        QString table;
        std::unique_ptr<RecordDialog> dialog = open(kind, field, table);
        QVERIFY(bringToFront(*dialog));
        QVERIFY(!dialog->pb_Save->isEnabled());

        clickInto(edit(field)->findChild<QLineEdit*>());
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("5"));
        QVERIFY(dialog->pb_Save->isEnabled()); // the first key
        type(QStringLiteral("55555"));
        if (tabbed) {
            press(Qt::Key_Tab);
            QVERIFY(field->Refused());
        }
        QVERIFY(dialog->pb_Save->isEnabled());

        if (way == QLatin1String("Save")) {
            QTest::mouseClick(dialog->pb_Save, Qt::LeftButton);
            QCOMPARE(services().messages, QStringList{Strings::kError_NoSave()});
        } else if (way == QLatin1String("Return")) {
            press(Qt::Key_Return);
            QVERIFY(services().messages.isEmpty()); // Return pressed no Save
        } else {
            dialog->windowHandle()->close();
            WAIT_VERIFY(!dialog->isVisible());
            QVERIFY(services().alerts.isEmpty());
            QVERIFY(services().messages.isEmpty());
            QCOMPARE(ListData::count(m_fixture->db(), table), qint64(0));
            return;
        }
        QVERIFY(dialog->isVisible());
        QCOMPARE(ListData::count(m_fixture->db(), table), qint64(0));
        QVERIFY(services().alerts.isEmpty());
        QVERIFY(field->Refused());
        QVERIFY(mark(field)->isVisible());
        QVERIFY(!dialog->ErrorProvider1->Mark(field));
        QCOMPARE(shown(field), QStringLiteral("555555")); // also where the focus went on
    }

    // The test's "+": its date typed over with Ctrl+A, "555555", Tab (the
    // mark), Save: the form's message, answered; the field still shows what
    // it refuses, beside a mark whose example is another text, and every
    // Save refuses it (the field beeps once) until the date is put right.
    void aTestsDateRefusedBySave() {
        DateControl* field = nullptr;
        QString table;
        std::unique_ptr<RecordDialog> dialog = open(QStringLiteral("test"), field, table);
        auto* test = static_cast<TestWindow*>(dialog.get());
        test->tf_Kind->setText(QStringLiteral("Blood count"));
        QVERIFY(bringToFront(*dialog));
        clickInto(edit(field)->findChild<QLineEdit*>());
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("555555"));
        press(Qt::Key_Tab);
        QVERIFY(field->Refused());
        QCOMPARE(services().beeps, 1);

        for (int save = 1; save <= 2; ++save) {
            QTest::mouseClick(dialog->pb_Save, Qt::LeftButton);
            QCOMPARE(services().messages.size(), save);
            QCOMPARE(services().messages.constLast(), Strings::kError_NoSave());
            QVERIFY(dialog->isVisible());
            QCOMPARE(ListData::count(m_fixture->db(), table), qint64(0));
            QCOMPARE(shown(field), QStringLiteral("555555"));
            QVERIFY(mark(field)->isVisible());
            QVERIFY(!field->ErrorMessage().contains(shown(field)));
            QCOMPARE(field->Date(), kNow.date());
            QCOMPARE(services().beeps, 1 + save); // the field's, then each Save's
        }

        clickInto(edit(field)->findChild<QLineEdit*>());
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("1.3.2025"));
        QTest::mouseClick(dialog->pb_Save, Qt::LeftButton);
        QCOMPARE(services().messages.size(), 2);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_fixture->db()
                     .select(QStringLiteral("SELECT date FROM test"))
                     .text(QStringLiteral("date"))
                     .left(10),
                 QStringLiteral("2025-03-01"));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestTypedDateDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typed_date_dialogs.moc"
