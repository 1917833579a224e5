// Pictures of the animal record's eight tabs with one animal, for a person to
// look at (nothing is compared). Runs only when PAWTRAIL_SCREENSHOTS names a
// folder; the interface language follows LANG. The clock stands at 30 June
// 2025.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/mainwindow/tst_pet_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "PageFixture.h"
#include "Patience.h"
#include "PetFixture.h"
#include "Screenshots.h"

#include "app/widgets/App.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/TQSourceList.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetDataTab.h"
#include "mainwindow/pages/PetPage.h"
#include "text/Catalogue.h"
#include "text/SpellChecker.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

class TestPetScreens : public QObject {
    Q_OBJECT

private:
    Screenshots m_shots;

    [[nodiscard]] bool save(QWidget& widget, const QString& name) {
        return m_shots.save(widget, name);
    }

private Q_SLOTS:
    void initTestCase() {
        if (!m_shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
    }

    void tabs() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        {
            const QString language = Catalogue::interfaceLanguage();
            const QString guid = ListData::pet(app()->DB(), PetFixture::fullAnimal(language));
            MainWindow window{app()->windowServices()};
            window.show();
            WAIT_EXPOSED(&window);
            WAITED_FOR(!app()->spellChecker().hasDictionary() ||
                       app()->spellChecker().waitForDictionary(0));
            window.mCurrentPetGUID = guid;
            window.DoPanel_Pet();
            PetPage* page = window.pet();
            // A mark of a failed check, as it shows beside its field.
            window.ErrorProvider1->ShowError(page->data->tf_pet_Name, QStringLiteral("x"));
            window.ErrorProvider1->Clear(page->data->tf_pet_Name);
            const char* names[] = {"pet_data",    "pet_pictures",   "pet_characteristics",
                                   "pet_medical", "pet_people",     "pet_diary",
                                   "pet_intake",  "pet_description"};
            for (int tab = 0; tab < 8; ++tab) {
                page->tp_Pet->setCurrentIndex(tab);
                QTest::qWait(50);
                QVERIFY(save(window, QString::fromLatin1(names[tab])));
            }
            page->tp_Pet->setCurrentIndex(PetPage::TabData);
            page->data->tf_pet_Name->setText(QStringLiteral("Bella Maria"));
            QVERIFY(save(window, QStringLiteral("pet_data_unsaved")));
            window.mChanged = false;
            window.close();
        }
    }

    // A new record as it starts, then after a save that the check refused
    // (a name too short, no breed, a chip number too short): marks beside
    // the fields, the edits kept.
    void newAndRefused() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        {
            const QString language = Catalogue::interfaceLanguage();
            const QString guid = ListData::pet(app()->DB(), PetFixture::fullAnimal(language));
            MainWindow window{app()->windowServices()};
            window.show();
            WAIT_EXPOSED(&window);
            window.mCurrentPetGUID = guid;
            window.DoPanel_Pet();
            window.Pet_New();
            PetPage* page = window.pet();
            QTest::qWait(50);
            QVERIFY(save(window, QStringLiteral("pet_new")));
            page->tp_Pet->setCurrentIndex(PetPage::TabIntake);
            QTest::qWait(50);
            QVERIFY(save(window, QStringLiteral("pet_new_intake")));
            page->tp_Pet->setCurrentIndex(PetPage::TabData);
            page->data->tf_pet_Name->setText(QStringLiteral("Bo"));
            page->data->pm_pet_Genre->SelectValue(
                language == QLatin1String("de") ? QStringLiteral("Katze") : QStringLiteral("Cat"));
            page->data->tf_pet_Transponder->setText(QStringLiteral("2760981"));
            QVERIFY(!page->Pet_Save());
            QTest::qWait(50);
            QVERIFY(save(window, QStringLiteral("pet_save_refused")));
            window.mChanged = false;
            window.close();
        }
    }

    // A page switch that a refused save stopped ("List of animals" clicked,
    // Save answered, the day of birth refused): the side bar marks the
    // animal still shown. Then a new record on the intake tab, with the keys
    // typed after Ctrl+N in the field that had the focus.
    void refusedSwitchAndKeysAfterANewRecord() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        {
            QVariantMap animal = PetFixture::fullAnimal(Catalogue::interfaceLanguage());
            animal.insert(QStringLiteral("day_of_birth"), QString());
            const QString guid = ListData::pet(app()->DB(), animal);
            MainWindow window{app()->windowServices()};
            window.show();
            window.activateWindow();
            WAIT_ACTIVE(&window);
            window.mCurrentPetGUID = guid;
            window.DoPanel_Pet();
            PetPage* page = window.pet();
            DateControl* dob = page->data->dc_pet_DOB;
            dob->SetChecked(true);
            auto* edit = dob->findChild<QDateEdit*>();
            edit->setFocus(Qt::TabFocusReason);
            edit->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(edit, QStringLiteral("31.02.2020"));
            TQSourceList* bar = window.NavigationList;
            const int row = bar->RowNumberOfItem(window.navigationItem(MainWindow::PagePetList));
            const QPoint at(100, row * bar->DefaultRowHeight() + 12);
            QTest::mouseMove(bar->viewport(), at + QPoint(1, 1));
            QTest::mouseMove(bar->viewport(), at);
            QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(window.currentPage(), int(MainWindow::PagePet));
            QTest::qWait(50);
            QVERIFY(save(window, QStringLiteral("pet_refused_switch")));

            program.services.answers = {Services::Alternate};
            page->tp_Pet->setCurrentIndex(PetPage::TabIntake);
            window.findChild<QWidget*>(QStringLiteral("tf_pet_TransportPlace"))->setFocus();
            QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::ControlModifier);
            for (const char key : QByteArrayLiteral("Bello"))
                QTest::keyClick(window.windowHandle(), key);
            QTest::qWait(50);
            QVERIFY(save(window, QStringLiteral("pet_new_keys")));
            window.mChanged = false;
            window.close();
        }
    }

    // A day of birth typed with the year 403 (refused: the field keeps its
    // date and shows its mark) and, after a refused save, the chip number's
    // mark right of its "?" button; the whole window and a close-up of each.
    void refusedDateAndChipMarks() {
        PageFixture program(QDateTime(QDate(2025, 6, 30), QTime(9, 0)));
        {
            MainWindow window{app()->windowServices()};
            window.show();
            WAIT_EXPOSED(&window);
            window.Pet_New();
            PetPage* page = window.pet();
            page->data->tf_pet_Name->setText(QStringLiteral("Bella"));
            page->data->tf_pet_Transponder->setText(QStringLiteral("2760981"));
            QVERIFY(!page->Pet_Save());

            DateControl* dob = page->data->dc_pet_DOB;
            dob->SetDate(QDate(2025, 6, 30));
            // Typed over the whole date (the window need not be active here).
            auto* edit = dob->findChild<QDateEdit*>();
            edit->setFocus(Qt::TabFocusReason);
            edit->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(edit, QStringLiteral("17.12.0403"));
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(!dob->ErrorMessage().isEmpty());
            QTest::qWait(50);
            QVERIFY(save(window, QStringLiteral("pet_date_refused")));
            QWidget* tab = dob->parentWidget();
            const auto closeUp = [&](QWidget* control, const QString& name) {
                const QRect around = control->geometry().adjusted(-130, -40, 130, 40);
                QVERIFY(tab->grab(around).save(m_shots.file(name)));
            };
            closeUp(dob, QStringLiteral("pet_date_refused_closeup"));
            closeUp(page->data->tf_pet_Transponder, QStringLiteral("pet_chip_mark_closeup"));
            window.mChanged = false;
            window.close();
        }
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestPetScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pet_screens.moc"
