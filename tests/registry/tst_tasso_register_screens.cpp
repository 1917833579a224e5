// Pictures of the registry account dialog, for a person to look at: filled
// from the shelter's data with the registry's texts, and after a check that
// marked fields. Saved when PAWTRAIL_SCREENSHOTS names a folder; that every
// one-line caption fits its place is checked in every run.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/registry/tst_tasso_register_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "DialogFixture.h"
#include "RegistryFixture.h"
#include "Screenshots.h"

#include "registry/TASSORegisterWindow.h"
#include "text/Catalogue.h"
#include "text/Strings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TestTassoRegisterScreens : public QObject {
    Q_OBJECT

    RegistryServers servers;
    Screenshots shots;

    void save(QWidget& widget, const QString& name) {
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        if (shots.wanted())
            shots.save(widget, name);
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(servers.start(&error), qPrintable(error));
    }

    void accountDialog() {
        DialogFixture fixture;
        writeRegistrySettings(fixture.home, servers.registry->address());
        fixture.db().execute(
            QStringLiteral(
                "UPDATE prefs SET email = ?, name = ?, street = ?, country = ?, zip = ?, "
                "city = ?, phone = ?, mobile = ?"),
            {"info@tierheim-nord.example", "Tierschutzverein Nord e.V.", "Hafenstraße 12", "DE",
             "20457", "Hamburg", "040 123456", "0170 9876543"});
        servers.registry->answer(
            "/v3/StaticTexts", 200,
            QStringLiteral(
                R"({"Items":[{"Name":"Text_CreateKey","Text":"Register your organisation for )"
                R"(free access to the registry. The account is bound to its e-mail address: )"
                R"(please use one that will stay in use."},)"
                R"({"Name":"Consent_UserDataProcessing","Text":"I agree that the data entered )"
                R"(here are stored and processed to run the user account. The consent can be )"
                R"(withdrawn at any time by writing to the registry; the data are then deleted )"
                R"(unless animals are still registered under this account."}]})"));
        TASSORegisterWindow* d = TASSORegisterWindow::showShared();
        QVERIFY(d);
        d->tf_FirstName->setText("Anna");
        d->tf_Lastname->setText("Schmidt");
        choose(*d->pm_Salutation, Strings::listRows(Strings::kList_Salutation()).value(1));
        d->tf_PhonePrefix->setText("40");
        save(*d, "tasso_register");

        // Every one-line caption fits where it stands.
        for (QLabel* label : d->content()->findChildren<QLabel*>()) {
            if (label->wordWrap())
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width() + 1 && label->x() >= 0,
                     qPrintable(label->objectName()));
        }
        for (QPushButton* button : d->content()->findChildren<QPushButton*>())
            QVERIFY2(button->sizeHint().width() <= button->width() + 8,
                     qPrintable(button->objectName()));

        d->tf_Mail->clear();
        d->tf_Name->clear();
        d->tf_Street->setText("Weg");
        d->pb_Register->click();
        save(*d, "tasso_register_marks");
        d->close();
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestTassoRegisterScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tasso_register_screens.moc"
