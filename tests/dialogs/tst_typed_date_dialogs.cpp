// A date typed into a new record's dialog enables its Save from the first
// key, as a change of the field does, also while its text reads as no date;
// nothing else is changed. Then Save (the button, or Return on the field)
// ends the typing and refuses it: the field's own mark, the form's message
// after Save, the dialog open, nothing stored. The dialog's close is its
// Cancel: it closes without a question and stores nothing. The keys and
// clicks go through the window as the window system delivers them.

#include "DateTyping.h"
#include "DialogFixture.h"
#include "MenuChoice.h"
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
            QTRY_VERIFY(!dialog->isVisible());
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
        if (QApplication::focusWidget() == edit(field))
            QCOMPARE(shown(field), QStringLiteral("555555"));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestTypedDateDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typed_date_dialogs.moc"
