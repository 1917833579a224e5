// Pictures for a person to look at (nothing is compared): the reminder
// dialog with a time refused (the mark before the text, while it is typed
// and once the focus has left), the message of the save it refuses, and
// the test dialog's date refused after a refused save, once the message
// has been answered: the refused text still shown beside its mark. Runs
// only when PAWTRAIL_SCREENSHOTS names a folder; the clock stands at 30 June
// 2025, 14:05.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots build/tests/dialogs/tst_typed_time_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots build/tests/...

#include "BoxShots.h"
#include "DateTyping.h"
#include "DialogFixture.h"
#include "MenuChoice.h"
#include "Screenshots.h"
#include "WindowKeys.h"

#include "controls/TextArea.h"
#include "controls/TimeControl.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TestWindow.h"

#include <QLineEdit>
#include <QPushButton>

using namespace DateTyping;
using namespace WindowKeys;

namespace {

const QDateTime kNow(QDate(2025, 6, 30), QTime(14, 5, 9));

} // namespace

class TestTypedTimeScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    // Tab into the time, "24:00", Tab: refused; Save; the focus gone.
    void aTimeRefused() {
        DialogFixture program;
        program.services.fixedNow = kNow;
        DesktopBoxes desktop; // kept by the dialog
        ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
        dialog.NewReminder(QStringLiteral("pet"), QStringLiteral("pet-1"),
                           QStringLiteral("Bella 2025-001"));
        dialog.ta_Description->SetText(QStringLiteral("Worming"));
        QVERIFY(bringToFront(dialog));
        for (int i = 0; i < 4 && QApplication::focusWidget() != dialog.tc_Time; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.tc_Time));
        type(QStringLiteral("24:00"));
        press(Qt::Key_Tab);
        QVERIFY(dialog.tc_Time->Refused());
        QVERIFY(m_shots.save(dialog, QStringLiteral("reminder_time_refused")));
        QVERIFY(saveBox(m_shots, QStringLiteral("reminder_time_refused_save_box"),
                        [&] { QTest::mouseClick(dialog.pb_Save, Qt::LeftButton); }));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.tc_Time->findChild<QLineEdit*>()->text(), QStringLiteral("24:00"));
        QVERIFY(m_shots.save(dialog, QStringLiteral("reminder_time_refused_left")));
    }

    // The test's "+": the date typed over with Ctrl+A, "555555", Tab, then
    // Save, its message answered.
    void aDateRefusedAfterARefusedSave() {
        DialogFixture program;
        program.services.fixedNow = kNow;
        DesktopBoxes desktop;
        TestWindow dialog(*app(), Services::get());
        dialog.NewTest(QStringLiteral("pet-1"));
        dialog.tf_Kind->setText(QStringLiteral("Blood count"));
        QVERIFY(bringToFront(dialog));
        clickInto(edit(dialog.dc_TestDate)->findChild<QLineEdit*>());
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("555555"));
        press(Qt::Key_Tab);
        QVERIFY(dialog.dc_TestDate->Refused());
        QVERIFY(m_shots.save(dialog, QStringLiteral("test_date_refused_typed")));
        QVERIFY(saveBox(m_shots, QStringLiteral("test_date_refused_save_box"),
                        [&] { QTest::mouseClick(dialog.pb_Save, Qt::LeftButton); }));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.dc_TestDate->Refused());
        QCOMPARE(shown(dialog.dc_TestDate), QStringLiteral("555555")); // beside its mark
        QVERIFY(m_shots.save(dialog, QStringLiteral("test_date_refused_after_save")));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestTypedTimeScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typed_time_screens.moc"
