// Pictures of a save refused while a date field holds a typed text it
// refused, for a person to look at (nothing is compared): the animal record
// with a rehome day after 2100 (the message box as the desktop shows it, the
// page while the text is still in the field, and once the focus has left),
// the transport date refused beside its tick box, the medication dialog with
// an end on 31 February, and the narrowest dialog fields: the treatment's
// reminder (a tick box, 124 points), the vaccination's reminder (a tick box,
// 112) and the test's day (none, 112). Runs only when PAWTRAIL_SCREENSHOTS
// names a folder; the clock stands at 30 June 2025.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots build/tests/mainwindow/tst_refused_date_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots build/tests/...

#include "BoxShots.h"
#include "DateTyping.h"
#include "MenuChoice.h"
#include "PageFixture.h"
#include "PetFixture.h"
#include "Screenshots.h"

#include "app/widgets/App.h"
#include "controls/TextArea.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetIntakeTab.h"
#include "mainwindow/pages/PetPage.h"
#include "text/Catalogue.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace DateTyping;

class TestRefusedDateScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    // The animal `animal` shown in `window` on its intake tab, its date
    // field `field` ticked, `typed` typed into it and Tab pressed; answers
    // the field, which refused the text.
    static DateControl* refusedOnTheIntakeTab(MainWindow& window, const QVariantMap& animal,
                                              DateControl* PetIntakeTab::*field,
                                              const QString& typed) {
        const QString guid = ListData::pet(app()->DB(), animal);
        if (!bringToFront(window))
            return nullptr;
        window.mCurrentPetGUID = guid;
        window.DoPanel_Pet();
        PetPage* page = window.pet();
        page->tp_Pet->setCurrentIndex(PetPage::TabIntake);
        DateControl* date = page->intake->*field;
        date->SetChecked(true);
        typeOver(date, typed);
        press(date, Qt::Key_Tab);
        return date->Refused() ? date : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void animalRecord() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        {
            DesktopBoxes desktop; // kept by the window
            MainWindow window{app()->windowServices()};
            DateControl* rehome = refusedOnTheIntakeTab(
                window, PetFixture::fullAnimal(Catalogue::interfaceLanguage()),
                &PetIntakeTab::dc_pet_RehomeDay, QStringLiteral("1.1.2200"));
            QVERIFY(rehome);
            PetPage* page = window.pet();
            QVERIFY(saveBox(m_shots, QStringLiteral("pet_date_refused_save_box"),
                            [&] { page->pb_SavePet->click(); }));
            QVERIFY(bringToFront(window));
            QVERIFY(m_shots.save(window, QStringLiteral("pet_date_refused_save_typing")));
            page->intake->tf_pet_TransportPlace->setFocus(Qt::MouseFocusReason);
            QCOMPARE(shown(rehome), QStringLiteral("1.1.2200")); // the text refused, still shown
            QVERIFY(m_shots.save(window, QStringLiteral("pet_date_refused_save_left")));
            // The edits given up as "Don't save" gives them up: the desktop
            // would ask about them on closing.
            window.mChanged = false;
            page->pb_SavePet->setEnabled(false);
            window.close();
        }
    }

    // Ticked, typed 1.1.1850 and Tab: the mark stands beside the tick box.
    void transportDateBesideItsBox() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        QVariantMap animal = PetFixture::fullAnimal(Catalogue::interfaceLanguage());
        animal.insert(QStringLiteral("transport_day"), QString());
        MainWindow window{app()->windowServices()};
        QVERIFY(refusedOnTheIntakeTab(window, animal, &PetIntakeTab::dc_pet_TransportDay,
                                      QStringLiteral("1.1.1850")));
        PetPage* page = window.pet();
        QVERIFY(m_shots.save(window, QStringLiteral("pet_transport_date_refused")));
        page->intake->tf_pet_TransportPlace->setFocus(Qt::MouseFocusReason);
        QVERIFY(m_shots.save(window, QStringLiteral("pet_transport_date_refused_left")));
        window.mChanged = false;
        window.close();
    }

    // `dialog` with `date` (ticked when it has a box) refused at "1.1.1850",
    // pictured with the focus still there and once gone to `next`.
    bool refusedInADialog(QWidget& dialog, DateControl* date, QWidget* next, const QString& name) {
        if (!bringToFront(dialog))
            return false;
        date->SetChecked(true);
        typeOver(date, QStringLiteral("1.1.1850"));
        press(date, Qt::Key_Tab);
        if (!date->Refused() || !m_shots.save(dialog, name))
            return false;
        next->setFocus(Qt::MouseFocusReason);
        return m_shots.save(dialog, name + QStringLiteral("_left"));
    }

    void narrowDialogFields() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        TreatmentWindow treatment(*app(), Services::get(), DialogFactory::get());
        treatment.NewTreatment(QStringLiteral("pet-1"));
        QVERIFY(refusedInADialog(treatment, treatment.dc_Reminder, treatment.tf_Diagnosis,
                                 QStringLiteral("treatment_reminder_refused")));
        treatment.close();

        VaccinationWindow vaccination(*app(), Services::get());
        vaccination.NewVaccination(QStringLiteral("pet-1"));
        QVERIFY(refusedInADialog(vaccination, vaccination.dc_vacc_Reminder,
                                 vaccination.tf_Vaccination,
                                 QStringLiteral("vacc_reminder_refused")));
        vaccination.close();

        TestWindow test(*app(), Services::get());
        test.NewTest(QStringLiteral("pet-1"));
        QVERIFY(refusedInADialog(test, test.dc_TestDate, test.tf_Kind,
                                 QStringLiteral("test_date_refused")));
    }

    void medicationDialog() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        DesktopBoxes desktop; // kept by the dialog
        MedicationWindow dialog(*app(), Services::get());
        dialog.NewMedication(QStringLiteral("pet-1"), QString());
        dialog.tf_Medication->setText(QStringLiteral("Amoxicillin 250 mg"));
        dialog.ta_Dosage->SetText(QStringLiteral("1 tablet twice a day"));
        QVERIFY(bringToFront(dialog));
        typeOver(dialog.dc_DateEnd, QStringLiteral("31.02."));
        press(dialog.dc_DateEnd, Qt::Key_Return);
        QVERIFY(dialog.dc_DateEnd->Refused());
        QVERIFY(saveBox(m_shots, QStringLiteral("medication_date_refused_save_box"),
                        [&] { QTest::mouseClick(dialog.pb_Save, Qt::LeftButton); }));
        QVERIFY(dialog.isVisible());
        QVERIFY(m_shots.save(dialog, QStringLiteral("medication_date_refused_save")));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestRefusedDateScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_refused_date_screens.moc"
