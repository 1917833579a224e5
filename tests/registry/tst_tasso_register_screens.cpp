// Pictures of the registry account dialog, for a person to look at: filled
// from the shelter's data with the registry's texts, after a check that
// marked fields, while the registry's texts are loading, and while a
// registration waits for the registry's answer. Saved when
// PAWTRAIL_SCREENSHOTS names a folder; that every one-line caption, the
// loading line and the waiting line fit their places is checked in every
// run.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/registry/tst_tasso_register_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "DialogFixture.h"
#include "Patience.h"
#include "RegistryFixture.h"
#include "RegistryWaiting.h"
#include "Screenshots.h"

#include "dialogs/DialogFactory.h"
#include "registry/TextsLoader.h"
#include "registry/widgets/TASSORegisterWindow.h"
#include "text/Catalogue.h"
#include "text/Strings.h"
#include "text/strings/PeopleStrings.h"
#include "text/strings/RegistryStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class TestTassoRegisterScreens : public QObject {
    Q_OBJECT

    RegistryServers servers;
    Screenshots shots;

    void save(QWidget& widget, const QString& name) {
        WAIT_EXPOSED(&widget);
        if (shots.wanted())
            QVERIFY(shots.save(widget, name));
    }

    static void fillShelter(Database& db) {
        db.execute(QStringLiteral(
                       "UPDATE prefs SET email = ?, name = ?, street = ?, country = ?, zip = ?, "
                       "city = ?, phone = ?, mobile = ?"),
                   {"info@tierheim-nord.example", "Tierschutzverein Nord e.V.", "Hafenstraße 12",
                    "DE", "20457", "Hamburg", "040 123456", "0170 9876543"});
    }

    // Whether `label`'s text fits its place, wrapped where it wraps.
    static bool fits(const QLabel& label) {
        if (!label.wordWrap())
            return label.sizeHint().width() <= label.width() + 1;
        return label.heightForWidth(label.width()) <= label.height();
    }

    void textsAnswer() {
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
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(servers.start(&error), qPrintable(error));
    }

    void accountDialog() {
        DialogFixture fixture;
        QVERIFY(writeRegistrySettings(fixture.home, servers.registry->address()));
        fillShelter(fixture.db());
        textsAnswer();
        TASSORegisterWindow* d = DialogFactory::get().showTassoRegister();
        QVERIFY(d);
        WAIT_VERIFY(!d->isLoadingTexts());
        d->tf_FirstName->setText("Anna");
        d->tf_Lastname->setText("Schmidt");
        QVERIFY(choose(*d->pm_Salutation, Strings::listRows(Strings::kList_Salutation()).value(1)));
        d->tf_PhonePrefix->setText("40");
        save(*d, "tasso_register");

        // Every one-line caption fits where it stands.
        for (QLabel* label : d->content()->findChildren<QLabel*>()) {
            if (label->wordWrap())
                continue;
            QVERIFY2(fits(*label) && label->x() >= 0, qPrintable(label->objectName()));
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

    // A registry that does not answer: the dialog is open and filled, a
    // loading line in the texts' place, Register disabled.
    void accountDialogLoading() {
        DialogFixture fixture;
        SilentRegistry silent;
        QVERIFY(writeRegistrySettings(fixture.home, silent.address()));
        fillShelter(fixture.db());
        QPointer<TASSORegisterWindow> d = DialogFactory::get().showTassoRegister();
        QVERIFY(d && d->isLoadingTexts());
        save(*d, "tasso_register_loading");
        QCOMPARE(d->lbl_Static1->text(), Strings::kTasso_TextsLoading());
        QVERIFY(fits(*d->lbl_Static1) && fits(*d->lbl_Static2));
        QVERIFY(!d->pb_Register->isEnabled());
        d->close();
        WAIT_COMPARE(Registry::textFetchesRunning(), 0);
    }

    // A registration on its way: the waiting line beside the buttons.
    void accountDialogWaiting() {
        DialogFixture fixture;
        QVERIFY(writeRegistrySettings(fixture.home, servers.registry->address()));
        fillShelter(fixture.db());
        textsAnswer();
        QPointer<TASSORegisterWindow> d = DialogFactory::get().showTassoRegister();
        WAIT_VERIFY(!d->isLoadingTexts());
        d->tf_FirstName->setText("Anna");
        d->tf_Lastname->setText("Schmidt");
        d->cb_Tasso->setChecked(true);
        waitingLineInPlace(*servers.registry, "/v3/Users", *d, {d->pb_Cancel},
                           [&] { save(*d, "tasso_register_waiting"); });
        d->close();
    }

    // An installation without the registry's address: the whole message
    // stands in the texts' place above the e-mail row, in both languages,
    // also where the desktop's font is larger.
    void accountDialogNotSetUp_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qreal>("larger");
        QTest::newRow("English") << "en" << 0.0;
        QTest::newRow("German") << "de" << 0.0;
        QTest::newRow("English, a larger font") << "en" << 2.0;
        QTest::newRow("German, a larger font") << "de" << 2.0;
    }
    void accountDialogNotSetUp() {
        QFETCH(QString, language);
        QFETCH(qreal, larger);
        DialogFixture fixture;
        Catalogue::setInterfaceLanguage(language);
        const QFont standard = QApplication::font();
        QFont font = standard;
        font.setPointSizeF(font.pointSizeF() + larger);
        QApplication::setFont(font);
        QVERIFY(writeRegistrySettings(fixture.home, QString()));
        fillShelter(fixture.db());
        QPointer<TASSORegisterWindow> d = DialogFactory::get().showTassoRegister();
        QVERIFY(d && !d->isLoadingTexts());
        QCOMPARE(d->lbl_Static1->text(),
                 Strings::kTasso_SettingMissing().arg(QStringLiteral("tasso_RegistryAddress")));
        save(*d, larger > 0 ? "tasso_register_not_set_up_larger" : "tasso_register_not_set_up");
        const bool fitted = fits(*d->lbl_Static1);
        const bool clear = d->lbl_Static1->geometry().bottom() < d->tf_Mail->geometry().top();
        d->close();
        QApplication::setFont(standard);
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        QVERIFY(fitted);
        QVERIFY(clear);
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestTassoRegisterScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tasso_register_screens.moc"
