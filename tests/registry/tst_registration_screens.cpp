// Pictures of the animal registration windows, for a person to look at: the
// registry dialog filled for an animal with the registry's texts, after a
// check that marked fields, and while its registration waits for the
// registry's answer; the web registration window beside an animal's data.
// Saved when PAWTRAIL_SCREENSHOTS names a folder; that every one-line
// caption fits its place is checked in every run.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/registry/tst_registration_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "DialogFixture.h"
#include "Patience.h"
#include "RegistryFixture.h"
#include "RegistryWaiting.h"
#include "Screenshots.h"

#include "db/BreedStore.h"
#include "db/TassoStore.h"
#include "dialogs/DialogFactory.h"
#include "registry/widgets/RegisterWindow.h"
#include "registry/widgets/TASSOWindow.h"
#include "text/Strings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/PeopleStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineView>

class TestRegistrationScreens : public QObject {
    Q_OBJECT

    RegistryServers servers;
    Screenshots shots;

    void save(QWidget& widget, const QString& name) {
        WAIT_EXPOSED(&widget);
        QTest::qWait(200);
        if (shots.wanted())
            QVERIFY(shots.save(widget, name));
    }

    // Every one-line caption fits where it stands.
    static void captionsFit(QWidget* content) {
        for (QLabel* label : content->findChildren<QLabel*>()) {
            if (label->wordWrap() || !label->isVisible())
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width() + 1 && label->x() >= 0,
                     qPrintable(label->objectName()));
        }
        for (QPushButton* button : content->findChildren<QPushButton*>())
            QVERIFY2(button->sizeHint().width() <= button->width() + 8,
                     qPrintable(button->objectName()));
        for (QCheckBox* box : content->findChildren<QCheckBox*>()) {
            if (box->isVisible())
                QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->objectName()));
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(servers.start(&error), qPrintable(error));
    }

    void registryDialog() {
        DialogFixture fixture;
        QVERIFY(writeRegistrySettings(fixture.home, servers.registry->address()));
        const bool german = Strings::kPet_Sex() != QLatin1String("Sex");
        TassoStore::Account a;
        a.mail = "info@tierheim-nord.example";
        a.name = "Tierschutzverein Nord e.V.";
        a.salutation = Strings::listRows(Strings::kList_Salutation()).value(1);
        a.firstname = "Anna";
        a.lastname = "Schmidt";
        a.street = "Hafenstraße 12";
        a.country = "DE";
        a.zip = "20457";
        a.city = "Hamburg";
        a.phoneInternational = "+49";
        a.phonePrefix = "40";
        a.phoneNumber = "123456";
        a.mobileInternational = "+49";
        a.mobilePrefix = "170";
        a.mobileNumber = "9876543";
        a.tassoKey = "KEY";
        TassoStore(fixture.db()).store(a);
        const QStringList genres = Strings::listRows(Strings::kList_Genre());
        const QString pet = ListData::pet(
            fixture.db(),
            {{"name", "Mia"},
             {"genre", genres.value(1)},
             {"breed", BreedStore(fixture.db()).breedsInEntryOrder(genres.value(1)).value(0)},
             {"sex", Strings::listRows(Strings::kList_Sex()).value(1)},
             {"neutered", Strings::listRows(Strings::kList_Neutered()).value(0)},
             {"colour", german ? "schwarz-weiß" : "black and white"},
             {"marks", german ? "Weiße Pfote vorne links" : "White front left paw"},
             {"day_of_birth", "2019-12-24"},
             {"transponder", "276098106543210"}});
        servers.registry->answer(
            "/v3/StaticTexts", 200,
            QStringLiteral(
                R"({"Items":[{"Name":"Consent_UserAuthentication","Text":"I agree that the )"
                R"(shelter account data are used to register animals on its behalf. The )"
                R"(consent can be withdrawn at any time."},)"
                R"({"Name":"Consent_PetHolderDataProcessing","Text":"The holder agrees that )"
                R"(the data entered here are stored and processed to reunite the animal with )"
                R"(its holder."},)"
                R"({"Name":"Consent_PetHolderOption1","Text":"The holder agrees that a finder )"
                R"(may be told how to reach the holder."}]})"));
        TASSOWindow* d = DialogFactory::get().showTassoPet();
        d->LoadData("", pet, "");
        WAIT_VERIFY(!d->isLoadingTexts());
        captionsFit(d->content());
        save(*d, "tasso_pet");

        d->tf_Street->setText("Weg");
        d->tf_City->clear();
        d->pb_Register->click();
        save(*d, "tasso_pet_marks");

        // A registration on its way: the waiting line left of the buttons,
        // wrapped within its place, clear of them and of the postal box.
        d->tf_Street->setText("Hafenstraße 12");
        d->tf_City->setText("Hamburg");
        d->cb_Tasso->setChecked(true);
        waitingLineInPlace(*servers.registry, "/v3/Animals", *d,
                           {d->pb_Cancel, d->pb_Register, d->cb_TassoHolder},
                           [&] { save(*d, "tasso_pet_waiting"); });
        if (QTest::currentTestFailed())
            return;
        d->close();
        QTest::qWait(0);
    }

    void webRegistration() {
        DialogFixture fixture;
        const QString pet = ListData::pet(
            fixture.db(), {{"name", "Mia"},
                           {"transponder", "276098106543210"},
                           {"genre", Strings::listRows(Strings::kList_Genre()).value(1)},
                           {"sex", Strings::listRows(Strings::kList_Sex()).value(1)},
                           {"neutered", Strings::listRows(Strings::kList_Neutered()).value(0)},
                           {"colour", "tabby"},
                           {"marks", "white paw"},
                           {"passport", "DE-0815-4711"},
                           {"day_of_birth", "2019-03-07"}});
        RegisterWindow w(*app(), Services::get());
        w.LoadPet(pet);
        w.show();
        // A stand-in for the registry's page: the real one is not asked for.
        QSignalSpy loaded(w.wv_Register, &QWebEngineView::loadFinished);
        w.wv_Register->setHtml(
            "<html><body style='font-family:sans-serif;padding:24px'><h2>Registry</h2>"
            "<p>Register your pet</p><label>Chip number <input value=''></label></body></html>");
        WAIT_VERIFY(!loaded.isEmpty());
        captionsFit(w.content());
        save(w, "register_window");
    }
};

int main(int argc, char** argv) {
    // The web engine as root (containers, CI) runs without its sandbox, and
    // draws without a GPU under Xvfb.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    App application(argc, argv);
    TestRegistrationScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_registration_screens.moc"
