// Pictures of the diary, test and vaccination dialogs, for a person to look
// at (nothing is compared): a diary entry, a test with its files shown, a
// vaccination whose check failed, with its marks. Runs only when
// PAWTRAIL_SCREENSHOTS names a folder.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/dialogs/tst_record_dialog_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "DialogFixture.h"
#include "Screenshots.h"

#include "base/Guid.h"
#include "controls/DateControl.h"
#include "controls/TextArea.h"
#include "db/AttachmentStore.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/DiaryWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "text/Catalogue.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

class TestRecordDialogScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void dialogs() {
        DialogFixture fixture;
        fixture.services.fixedNow = QDateTime(QDate(2025, 6, 30), QTime(14, 5, 9));
        {
            DiaryWindow dialog(*app(), Services::get());
            dialog.NewDiary("pet-1");
            dialog.ta_Entry->SetText("Bello ate well today and played with the other dogs in "
                                     "the yard.\nWeight checked: 23.4 kg.");
            QVERIFY(m_shots.showAndSave(dialog, "diary"));
        }
        {
            TestWindow dialog(*app(), Services::get());
            dialog.NewTest("pet-1");
            dialog.tf_Kind->setText("Blood count");
            dialog.ta_Result->SetText("All values within range.\nSlightly raised leukocytes.");
            AttachmentStore files(fixture.db());
            const QStringList names{"Laboratory report 2025-06-30.pdf", "x-ray_front.png",
                                    "notes.txt"};
            const QList<int> sizes{734003, 204800, 1536};
            for (int i = 0; i < names.size(); ++i)
                files.insert({Guid::make(), dialog.mCurrentTestGUID, "test", names[i],
                              QByteArray(sizes[i], 'x'), "2025-06-30 14:05:09"});
            dialog.show();
            dialog.mPanel->LoadFiles();
            QVERIFY(m_shots.showAndSave(dialog, "test_files"));
            // The empty list with its drop hint.
            TestWindow empty(*app(), Services::get());
            empty.NewTest("pet-1");
            empty.show();
            empty.mPanel->cb_Attachment->click();
            QVERIFY(m_shots.showAndSave(empty, "test_empty"));
        }
        {
            VaccinationWindow dialog(*app(), Services::get());
            dialog.NewVaccination("pet-1");
            dialog.tf_Vaccination->setText("Ra");
            dialog.ta_vacc_Note->SetText("Left hind leg.");
            dialog.show();
            dialog.pb_Save->click(); // the check fails: marks
            QVERIFY(m_shots.showAndSave(dialog, "vaccination_marks"));
        }
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestRecordDialogScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_record_dialog_screens.moc"
