// The program's own date fields typed into as a person does, through the
// window as the platform delivers keys: the keys that once ended the program
// while a date was typed (Shift alone, Ctrl+S after a typed date) on the
// animal record page and in the vaccination dialog, in English and German;
// and the date field that has the focus when a dialog opens, whose date a
// date typed at once replaces whole, while a click still places the cursor.

#include "Patience.h"
#include "PetPageFixture.h"
#include "Screenshots.h"

#include "app/AppCore.h"
#include "db/ReminderStore.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "menus/widgets/MainMenuBar.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include <memory>

namespace {

const QDate kToday(2025, 6, 30);

QLineEdit* textOf(DateControl* field) {
    return field->findChild<QDateEdit*>()->findChild<QLineEdit*>();
}

// A key by its portable name ("Shift" alone, "Ctrl+S", "Tab"), or the
// characters of a text, through the window in front as the platform
// delivers them: the shortcut map first, then the focus widget.
void press(const QString& name) {
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY(window);
    if (name == QLatin1String("Shift")) {
        QTest::keyClick(window, Qt::Key_Shift);
        return;
    }
    const QKeyCombination key = QKeySequence::fromString(name)[0];
    QTest::keyClick(window, key.key(), key.keyboardModifiers());
}

void type(const QString& characters) {
    for (const QChar c : characters)
        press(QString(c));
}

// Into the date's text by a click, its whole date selected by Ctrl+A.
void clickIn(DateControl* field) {
    QLineEdit* text = textOf(field);
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    press(QStringLiteral("Ctrl+A"));
}

} // namespace

class TestDateKeysProgram : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;

    // A new record that passes the check, shown in front with its intake
    // tab, and its GUID.
    QString newCat() {
        m->window.show();
        m->window.activateWindow();
        if (!WAITED_FOR_ACTIVE(&m->window))
            return {};
        m->window.Pet_New();
        m->data().tf_pet_Name->setText(QStringLiteral("Bella"));
        // The first choice of each, in whichever language the lists are.
        for (SelectablePopupMenu* popup :
             {m->data().pm_pet_Genre, m->data().pm_pet_Breed, m->data().pm_pet_State}) {
            for (int row = 0; row < popup->RowCount() && popup->Text().isEmpty(); ++row)
                if (!popup->List(row).isEmpty() && popup->List(row) != QLatin1String("-"))
                    popup->setListIndex(row);
        }
        m->page().tp_Pet->setCurrentIndex(PetPage::TabIntake);
        return m->window.mCurrentPetGUID;
    }

private Q_SLOTS:
    void init() {
        m = std::make_unique<PetPageFixture>();
        AppCore::instance().mNumbering = QStringLiteral("YYYY-GENRE-xxx");
    }
    void cleanup() {
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        app()->ReleaseDataFolder();
        m.reset();
    }

    // New animal, tab "Intake/Handing in", a click into "Day of intake",
    // Ctrl+A, a date typed, then the key: the program lives; Shift leaves
    // the typing going on, Ctrl+S ends it and saves the date typed.
    void theRecordPage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("saved");

        for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
            QTest::addRow("%s: Shift alone", qPrintable(language)) << language << "02.11"
                                                                   << "Shift"
                                                                   << ".25"
                                                                   << "";
            QTest::addRow("%s: Ctrl+S after a typed date", qPrintable(language))
                << language << "02.11.25"
                << "Ctrl+S"
                << ""
                << "2025-11-02";
        }
    }

    void theRecordPage() {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, more);
        QFETCH(QString, saved);

        Catalogue::setInterfaceLanguage(language);
        const QString guid = newCat();
        QVERIFY(!guid.isEmpty());
        DateControl* intake = m->intake().dc_pet_IntakeDay;
        clickIn(intake);
        type(typed);
        press(key);
        type(more);
        if (saved.isEmpty()) {
            QCOMPARE(textOf(intake)->text(), typed + more); // the typing went on
            press(QStringLiteral("Tab"));
            QCOMPARE(intake->Date(), QDate(2025, 11, 2));
            QVERIFY(intake->ErrorMessage().isEmpty());
        } else {
            QCOMPARE(intake->Date(), QDate(2025, 11, 2));
            QCOMPARE(textOf(intake)->text(), QStringLiteral("02.11.2025"));
            QCOMPARE(m->stored(guid, "intake_day"), saved);
            QCOMPARE(m->page().lbl_pet_StateText->text(), Strings::kRecord_Saved());
        }
    }

    // The vaccination dialog's reminder date: ticked, clicked into, Ctrl+A,
    // "02.11", then Shift alone or Ctrl+S (a command of every window).
    void theVaccinationReminder_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("Shift alone") << "Shift";
        QTest::newRow("Ctrl+S") << "Ctrl+S";
    }

    void theVaccinationReminder() {
        QFETCH(QString, key);
        const QString pet = m->add(QStringLiteral("Bello"));
        VaccinationWindow dialog(*app(), Services::get());
        dialog.NewVaccination(pet);
        dialog.show();
        WAIT_ACTIVE(&dialog);
        DateControl* reminder = dialog.dc_vacc_Reminder;
        auto* tick = reminder->findChild<QCheckBox*>();
        QTest::mouseClick(tick, Qt::LeftButton, {}, tick->rect().center());
        QVERIFY(reminder->Checked());
        clickIn(reminder);
        type(QStringLiteral("02.11.25"));
        press(key);
        // Where Ctrl+S is a command of the dialog, it ends the typing; else
        // it is a key like Shift, and the typing goes on until Tab.
        const QAction* save = MainMenuBar::instance().item(QStringLiteral("FileSave"));
        if (key == QLatin1String("Shift") || !save->isEnabled()) {
            QCOMPARE(textOf(reminder)->text(), QStringLiteral("02.11.25"));
            press(QStringLiteral("Tab"));
        }
        QCOMPARE(reminder->Date(), QDate(2025, 11, 2));
        QVERIFY(reminder->ErrorMessage().isEmpty());
        QCOMPARE(textOf(reminder)->text(), QStringLiteral("02.11.2025"));
    }

    // The date field that has the focus when a dialog opens: a date typed at
    // once replaces the whole date the dialog shows, as Tab into a field
    // does; a click places the cursor, where a typed character goes.
    void theFirstFieldOfADialog_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("how"); // "at once", or "click" at the text's start
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("date");

        for (const QString& dialog :
             {QStringLiteral("new reminder"), QStringLiteral("stored reminder"),
              QStringLiteral("new treatment")}) {
            QTest::addRow("%s: typed at once", qPrintable(dialog))
                << dialog << "at once"
                << "17.12.26"
                << "17.12.26" << QDate(2026, 12, 17);
        }
        QTest::newRow("new reminder: a click first") << "new reminder"
                                                     << "click"
                                                     << "1"
                                                     << "130.06.2025" << QDate();
    }

    void theFirstFieldOfADialog() {
        QFETCH(QString, dialog);
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QDate, date);

        std::unique_ptr<QDialog> window;
        DateControl* field = nullptr;
        if (dialog.endsWith(QLatin1String("reminder"))) {
            auto* reminder = new ReminderWindow(*app(), Services::get(), DialogFactory::get());
            window.reset(reminder);
            if (dialog.startsWith(QLatin1String("new"))) {
                reminder->NewReminder(QStringLiteral("pet"), m->add(QStringLiteral("Bello")),
                                      QStringLiteral("Bello"));
            } else {
                ReminderStore::Reminder row;
                row.description = QStringLiteral("Worming");
                row.priority = QStringLiteral("High");
                row.tabname = QStringLiteral("pet");
                const QString guid =
                    ReminderStore(m->db()).insertSeries(row, {"2024-05-17 08:30:05"}).constFirst();
                QVERIFY(reminder->EditReminder(guid));
            }
            field = reminder->dc_Date;
        } else {
            auto* treatment = new TreatmentWindow(*app(), Services::get(), DialogFactory::get());
            window.reset(treatment);
            treatment->NewTreatment(m->add(QStringLiteral("Bello")));
            field = treatment->dc_TreatmentDate;
        }
        window->show();
        WAIT_ACTIVE(window.get());
        QCOMPARE(QApplication::focusWidget(), field->findChild<QDateEdit*>());
        const QDate before = field->Date();
        if (how == QLatin1String("click")) {
            QLineEdit* text = textOf(field);
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(1, text->height() / 2));
        }
        type(typed);
        QCOMPARE(textOf(field)->text(), shown);
        press(QStringLiteral("Tab"));
        QCOMPARE(field->Date(), date.isValid() ? date : before);
        QCOMPARE(field->Refused(), !date.isValid());
    }

    // Pictures for a person to look at (nothing is compared), in the
    // interface language: the reminder dialog's date being typed and then
    // refused with its mark, the record page's day of intake the same.
    //   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots
    //   build/tests/mainwindow/tst_date_keys_program screenshots
    void screenshots() {
        const Screenshots shots;
        if (!shots.wanted())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
        {
            ReminderWindow dialog(*app(), Services::get(), DialogFactory::get());
            dialog.NewReminder(QStringLiteral("pet"), m->add(QStringLiteral("Bello")),
                               QStringLiteral("Bello 2025-001"));
            dialog.show();
            WAIT_ACTIVE(&dialog);
            type(QStringLiteral("17.12.04"));
            QVERIFY(shots.save(dialog, QStringLiteral("date_reminder_typing")));
            type(QStringLiteral("03"));
            press(QStringLiteral("Tab"));
            QVERIFY(dialog.dc_Date->Refused());
            QVERIFY(shots.save(dialog, QStringLiteral("date_reminder_refused")));
        }
        QVERIFY(!newCat().isEmpty());
        DateControl* intake = m->intake().dc_pet_IntakeDay;
        clickIn(intake);
        type(QStringLiteral("02.11"));
        press(QStringLiteral("Shift"));
        QVERIFY(shots.save(m->window, QStringLiteral("date_intake_typing")));
        press(QStringLiteral("Tab"));
        QVERIFY(intake->Refused());
        QVERIFY(shots.save(m->window, QStringLiteral("date_intake_refused")));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestDateKeysProgram test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_date_keys_program.moc"
