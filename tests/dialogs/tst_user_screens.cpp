// Pictures of the user dialog (a new account; a stored one with the marks of
// a failed check and a status line) and of the account picker, for a person
// to look at (nothing is compared). Runs only when PAWTRAIL_SCREENSHOTS names
// a folder.
//
//   PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a build/tests/dialogs/tst_user_screens
//   LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 PAWTRAIL_SCREENSHOTS=/tmp/shots xvfb-run -a ...

#include "DialogFixture.h"
#include "Patience.h"

#include "app/SmtpSecrets.h"
#include "app/TableChanges.h"
#include "app/widgets/myListBox.h"
#include "controls/SearchControl.h"
#include "dialogs/UserSearchWindow.h"
#include "dialogs/UserWindow.h"
#include "text/Catalogue.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

// No keychain in these pictures.
class NoSecrets final : public SecretStore {
public:
    // The install hands back the store it replaces, and the destructor puts that one back, so such
    // a double has to end in the reverse order of its making.
    NoSecrets() : m_previous(SmtpSecrets::install(this)) {}
    ~NoSecrets() override { SmtpSecrets::install(m_previous); }
    // An empty answer for whichever account is asked, so the store adds no password to a picture.
    QString get(const QString&) override { return {}; }
    void set(const QString&, const QString&) override {}
    void remove(const QString&) override {}

private:
    // Not owned: the store put back at the end has to outlive this object.
    SecretStore* m_previous;
};

} // namespace

class TestUserScreens : public QObject {
    Q_OBJECT

private:
    QString m_folder;

    // Shows the widget, waits until it is exposed and 200 ms more so that it has painted, then
    // grabs it. With the folder /tmp/shots, the name user_new and the language de the file is
    // /tmp/shots/user_new_de.png. A failed check returns from this helper alone, and pictures()
    // goes on.
    void save(QWidget& widget, const QString& name) {
        widget.show();
        WAIT_EXPOSED(&widget);
        QTest::qWait(200);
        const QString file =
            QStringLiteral("%1/%2_%3.png").arg(m_folder, name, Catalogue::interfaceLanguage());
        QVERIFY2(widget.grab().save(file), qPrintable(file));
    }

private Q_SLOTS:
    // A skip in initTestCase() keeps Qt Test from running the test functions after it, so without
    // a folder nothing is drawn.
    void initTestCase() {
        m_folder = qEnvironmentVariable("PAWTRAIL_SCREENSHOTS");
        if (m_folder.isEmpty())
            QSKIP("PAWTRAIL_SCREENSHOTS is not set");
        // Saving a picture makes no directories, so the folder and its missing parents are made
        // here; one that exists already is fine.
        QDir().mkpath(m_folder);
    }

    void pictures() {
        // Built before the secrets and so destroyed after them: the previous store is back before
        // the fixture goes.
        DialogFixture fixture;
        NoSecrets secrets;
        Database& db = fixture.db();
        const QString guid =
            ListData::insert(db, QStringLiteral("user"),
                             {{"name", "Jo"},
                              {"email", "jo@tierheim-sued.example"},
                              {"smtp_server", "smtp.tierheim-sued.example"},
                              {"smtp_user", "jo"},
                              {"smtp_port", 465},
                              {"smtp_password", SmtpSecrets::toBase64(QStringLiteral("geheim"))},
                              {"active", 1},
                              {"ux_people", 15},
                              {"ux_pet", 7},
                              {"ux_prefs", 1}});
        ListData::insert(db, QStringLiteral("user"),
                         {{"name", QString::fromUtf8("Mar\u00eda Gonz\u00e1lez")},
                          {"email", "maria@tierheim-sued.example"}});

        {
            UserWindow dialog(*app(), Services::get(), TableChanges::get());
            dialog.NewUser();
            save(dialog, QStringLiteral("user_new"));
        }
        {
            UserWindow dialog(*app(), Services::get(), TableChanges::get());
            QVERIFY(dialog.EditUser(guid));
            // One letter is too short for a password, as the two of "Jo" are for a name, while the
            // address passes.
            dialog.tf_Password->setText(QStringLiteral("x"));
            dialog.Validate(); // name and password marked
            dialog.lbl_Status->setText(QStringLiteral("Sent: 1234"));
            save(dialog, QStringLiteral("user_marks"));
        }
        {
            UserSearchWindow window(*app(), Services::get());
            // The picker opens with nothing selected, so a row is selected for the picture.
            window.lb_User->setListIndex(1);
            save(window, QStringLiteral("user_search"));
        }
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestUserScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_user_screens.moc"
