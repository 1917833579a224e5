// Pictures of the animal record's "Treatment" and "Diary" tabs with an
// animal's medical history and diary, for a person to look at (nothing is
// compared). Runs only when PAWTRAIL_SCREENSHOTS names a folder; the
// interface language follows LANG.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/mainwindow/tst_pet_record_list_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "PageFixture.h"
#include "Patience.h"
#include "PetFixture.h"
#include "Screenshots.h"

#include "app/widgets/App.h"
#include "app/widgets/myListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetMedicalTab.h"
#include "mainwindow/pages/PetPage.h"
#include "text/Catalogue.h"

#include <QTabWidget>
#include <QTest>

// Fills one animal with bilingual sample entries and saves a picture of the main window on each of
// two tabs, medical and diary. The setup slot skips the run unless the screenshot helper says
// pictures are wanted. The test slot then creates the animal, writes its history into the
// database, shows the window, points it at the animal and loads the page. The rows have to be in
// the database before the page loads, because the lists show what that load finds. The slot fails
// only when the window is not shown or a picture cannot be saved.
class TestPetRecordListScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    // Writes the rows straight into the tables without going through the dialogs. `de` selects the
    // German texts; dates, amounts and authors are the same in both languages.
    static void history(Database& db, const QString& pet, bool de) {
        // Takes the columns by value, so the owner's GUID can be added here once instead of in
        // each call below.
        const auto add = [&](const char* table, QVariantMap columns) {
            columns.insert(QStringLiteral("pet_GUID"), pet);
            ListData::insert(db, QString::fromLatin1(table), columns);
        };
        // The German literals hold umlauts, so they are decoded as UTF-8; a Latin-1 conversion
        // would garble "Ohrentzündung".
        const auto t = [de](const char* en, const char* german) {
            return QString::fromUtf8(de ? german : en);
        };
        add("treatment",
            {{"date", "2025-03-02"},
             {"diagnosis", t("Intake examination", "Eingangsuntersuchung")},
             {"treatment", t("Deworming, fleas treated", "Entwurmung, Flohbehandlung")},
             {"costs", 48.5}});
        add("treatment", {{"date", "2025-04-18"},
                          {"diagnosis", t("Ear infection (left)", "Ohrentzündung (links)")},
                          {"treatment", t("Ear drops, cleaning", "Ohrentropfen, Reinigung")},
                          {"costs", 1234.9}});
        add("treatment", {{"date", "2025-06-11"},
                          {"diagnosis", t("Neutering", "Kastration")},
                          {"treatment", t("Surgery under anaesthesia", "OP unter Narkose")},
                          {"costs", 285.0}});
        add("vaccination", {{"date", "2025-03-03"},
                            {"reminder", "2026-03-03"},
                            {"vaccination", t("Rabies", "Tollwut")}});
        add("vaccination",
            {{"date", "2025-03-24"}, {"reminder", "2026-03-24"}, {"vaccination", "SHPPi + L4"}});
        add("test", {{"date", "2025-03-03"},
                     {"kind", t("Leishmaniasis", "Leishmaniose")},
                     {"result", t("negative", "negativ")}});
        add("test", {{"date", "2025-05-20"},
                     {"kind", t("Blood count", "Blutbild")},
                     {"result", t("normal", "unauffällig")}});
        add("medication", {{"date_start", "2025-04-18"},
                           {"date_end", "2025-04-28"},
                           {"medication", t("Ear drops twice a day", "Ohrentropfen 2x täglich")}});
        // An end of 2067-08-16 marks a long-term medication, so the picture shows that wording
        // beside the ordinary end date of the row above.
        add("medication", {{"date_start", "2025-05-01"},
                           {"date_end", "2067-08-16"},
                           {"medication", t("Thyroxin 0.2 mg", "Thyroxin 0,2 mg")}});
        add("diary", {{"date", "2025-03-01 10:15:00"},
                      {"author", "Anna Berger"},
                      {"entry", t("Arrived shy, ate a little in the evening.",
                                  "Kam scheu an, hat abends etwas gefressen.")}});
        add("diary", {{"date", "2025-03-09 16:40:00"},
                      {"author", "Jonas Krüger"},
                      {"entry", t("First walk with other dogs: calm and curious.",
                                  "Erster Spaziergang mit anderen Hunden: ruhig und neugierig.")}});
        add("diary", {{"date", "2025-06-28 09:05:00"},
                      {"author", "Anna Berger"},
                      {"entry", t("Visit of a family, went very well.",
                                  "Besuch einer Familie, lief sehr gut.")}});
    }

private Q_SLOTS:
    // A skip in initTestCase makes Qt Test pass over the whole class, so an ordinary test run
    // opens no window and writes no picture.
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void treatmentAndDiary() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        {
            // Only the exact code "de" selects the German history; with another interface language
            // the sample entries are in English.
            const QString language = Catalogue::interfaceLanguage();
            const QString guid = ListData::pet(app()->DB(), PetFixture::fullAnimal(language));
            history(app()->DB(), guid, language == QLatin1String("de"));
            // The window lives in the inner block, so it is destroyed before the fixture that was
            // created outside it.
            MainWindow window{app()->windowServices()};
            window.show();
            WAIT_EXPOSED(&window);
            // The GUID and the tab are set before DoPanel_Pet, which then loads the page for this
            // animal.
            window.mCurrentPetGUID = guid;
            PetPage* page = window.pet();
            page->tp_Pet->setCurrentIndex(PetPage::TabMedical);
            window.DoPanel_Pet();
            // Rows count from 0 and stand newest first, so index 1 is the ear infection of
            // 2025-04-18, between 2025-06-11 and 2025-03-02. The picture thus includes a selected
            // row.
            page->medical->lb_Treatment->setListIndex(1);
            // Lets the event loop run so that pending layout and painting are done before the
            // picture is taken.
            QTest::qWait(50);
            QVERIFY(m_shots.save(window, QStringLiteral("pet_record_treatment")));
            page->tp_Pet->setCurrentIndex(PetPage::TabDiary);
            QTest::qWait(50);
            QVERIFY(m_shots.save(window, QStringLiteral("pet_record_diary")));
            window.mChanged = false;
            window.close();
        }
    }
};

// The application object has to exist before a widget is created. The result of qExec, 0 when
// nothing failed, becomes the exit code.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestPetRecordListScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pet_record_list_screens.moc"
