// The installation settings file: every value read exactly as written, and a
// file that cannot be used refused with a message that names the file and the
// key, never the value; then no database is opened or created under the
// public default key.

#include "app/AppCore.h"
#include "base/InstallSettings.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include "FailedStart.h"
#include "FakeServices.h"
#include "FileRights.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using InstallSettings::SettingsError;

// Writes settings files into a temporary home and checks that a value is either read exactly as
// written or refused with the right kind, line and key. An accepted password must open the
// database that a start has just created; a refused file must stop the start before anything is
// made. The tests call reload() after each change to the file, before they ask for a value. Home
// and services are new for each row, so no database is left over from the one before.
Q_DECLARE_METATYPE(SettingsError::Kind)

namespace {

const QString kPassword = QString::fromLatin1(InstallSettings::kDatabasePassword);

} // namespace

class TestInstallSettings : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FakeServices> m_services;

    // A failed check here returns only from this helper: the test is marked as failed, but the
    // caller goes on.
    void writeSettings(const QByteArray& content) {
        QVERIFY(writeFile(m_home->settingsFile(), content));
        InstallSettings::reload();
    }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<TestHome>();
        m_services = std::make_unique<FakeServices>();
        // Set before each test, since theMessageInGerman() leaves German behind.
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }
    void cleanup() {
        // In the reverse order of init(): the services go while the home still exists.
        m_services.reset();
        m_home.reset();
    }

    void readExactly_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("password");
        QTest::newRow("commas") << QByteArray("[General]\nDatabasePassword=abc,def\n") << "abc,def";
        // Backslashes are no escapes in the file: the last two characters of the value are a
        // backslash and an n, and the line ends only at the real line break after them.
        QTest::newRow("backslashes")
            << QByteArray("[General]\nDatabasePassword=abc\\def\\\\x\\n\n") << "abc\\def\\\\x\\n";
        QTest::newRow("# and ; in quotes")
            << QByteArray("[General]\nDatabasePassword=\"Kq7;Tm2#Wx\"\n") << "Kq7;Tm2#Wx";
        // Within quotes a doubled quote stands for one, so ""hi"" is read as "hi".
        QTest::newRow("quotes inside quotes")
            << QByteArray("DatabasePassword=\"say \"\"hi\"\", \\o/\"\n") << "say \"hi\", \\o/";
        // A quote delimits a value only at its start; further in it is an ordinary character.
        QTest::newRow("a quote inside a plain value")
            << QByteArray("DatabasePassword=it\"s\n") << "it\"s";
        QTest::newRow("comment after the quotes")
            << QByteArray("DatabasePassword=\"p w\"   ; the old one was shorter\n") << "p w";
        // Blanks around the key and the value are dropped, the one inside the value stays. Only
        // quotes keep outer blanks, as the next row shows.
        QTest::newRow("blanks around")
            << QByteArray("  DatabasePassword  =   spaced out  \n") << "spaced out";
        QTest::newRow("blanks kept in quotes")
            << QByteArray("DatabasePassword=\"  padded  \"\n") << "  padded  ";
        QTest::newRow("CRLF") << QByteArray("[General]\r\nDatabasePassword=crlf\r\n\r\n") << "crlf";
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF[General]\nDatabasePassword=bom\n") << "bom";
        QTest::newRow("umlauts") << QByteArray("DatabasePassword=Grüße\n") << "Grüße";
        // The commented lines count neither as values nor as earlier settings, so the third line
        // is no duplicate.
        QTest::newRow("comment lines")
            << QByteArray("# DatabasePassword=no\n; DatabasePassword=nor\nDatabasePassword=yes\n")
            << "yes";
        // The x in the other section is neither used nor counted as a first setting of the key.
        QTest::newRow("other sections passed over")
            << QByteArray("[Other]\nDatabasePassword=x\n[General]\nDatabasePassword=y\n") << "y";
        // Only the first equals sign separates the key from its value.
        QTest::newRow("equals signs in the value")
            << QByteArray("DatabasePassword=a=b=c\n") << "a=b=c";
        // The default stands in only where the key is missing. A key that is there with nothing
        // after it is an error, as refused_data() shows.
        QTest::newRow("not set: the default") << QByteArray("[General]\nSupportEmail=a@b.org\n")
                                              << InstallSettings::defaultValue(kPassword);
        QTest::newRow("an empty file: the defaults")
            << QByteArray() << InstallSettings::defaultValue(kPassword);
    }

    // The value as written keys the database that a first start creates.
    void readExactly() {
        QFETCH(QByteArray, file);
        QFETCH(QString, password);
        writeSettings(file);
        QCOMPARE(InstallSettings::value(kPassword), password);

        AppCore core;
        core.OpenPreferencesAndDatabase();
        // Closed before the file is opened a second time below.
        core.DB().close();
        Database db;
        // The key is put together here from the expected password and not taken from AppCore, so a
        // password changed on its way to the database would not fit. The mode asks for an existing
        // database, the one the start has just made.
        db.open(AppCore::databasePath(), QByteArrayLiteral("aes256:") + password.toUtf8(),
                Database::OpenMode::Existing);
        QCOMPARE(db.select(QStringLiteral("SELECT count(*) AS n FROM pet")).integer("n"), 0);
    }

    // Lines count from 1, and 0 stands for the file as a whole. The key is empty where the error
    // belongs to no key. SECRET marks the parts of a value that expectNoStart() looks for in the
    // message.
    void refused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<SettingsError::Kind>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("key");
        using Kind = SettingsError::Kind;
        QTest::newRow("empty password")
            << QByteArray("[General]\nDatabasePassword=\n") << Kind::Empty << 2 << kPassword;
        QTest::newRow("empty password in quotes")
            << QByteArray("DatabasePassword=\"\"\n") << Kind::Empty << 1 << kPassword;
        QTest::newRow("# without quotes")
            << QByteArray("DatabasePassword=SECRET#part2\n") << Kind::NeedsQuotes << 1 << kPassword;
        QTest::newRow("; without quotes") << QByteArray("\n\nDatabasePassword=SECRET ; old\n")
                                          << Kind::NeedsQuotes << 3 << kPassword;
        QTest::newRow("quote not closed")
            << QByteArray("DatabasePassword=\"SECRET\n") << Kind::Malformed << 1 << kPassword;
        QTest::newRow("text after the quotes")
            << QByteArray("DatabasePassword=\"SEC\"SECRET\n") << Kind::Malformed << 1 << kPassword;
        QTest::newRow("a line without =")
            << QByteArray("[General]\nDatabasePassword SECRET\n") << Kind::Malformed << 2 << "";
        QTest::newRow("a section not closed")
            << QByteArray("[General\nDatabasePassword=x\n") << Kind::Malformed << 1 << "";
        // This is the notation in which QSettings stores a byte array; it is refused and not taken
        // as a literal password.
        QTest::newRow("a typed value") << QByteArray("DatabasePassword=@ByteArray(SECRET)\n")
                                       << Kind::NotText << 1 << kPassword;
        QTest::newRow("a control character") << QByteArray("DatabasePassword=\"SEC\x01SECRET\"\n")
                                             << Kind::NotText << 1 << kPassword;
        QTest::newRow("not UTF-8")
            << QByteArray("AdminEmail=a@b.org\nDatabasePassword=gr\xFC\xDF\n") << Kind::NotText << 2
            << "";
        QTest::newRow("set twice")
            << QByteArray("DatabasePassword=SECRET1\nDatabasePassword=SECRET2\n") << Kind::Duplicate
            << 2 << kPassword;
        // The password itself is valid and the rest is a comment of 1100 * 1024 = 1,126,400 bytes,
        // so only the size can be the reason.
        QTest::newRow("too large")
            << (QByteArray("DatabasePassword=x\n# ") + QByteArray(1100 * 1024, 'x'))
            << Kind::TooLarge << 0 << "";
    }

    void refused() {
        QFETCH(QByteArray, file);
        QFETCH(SettingsError::Kind, kind);
        QFETCH(int, line);
        QFETCH(QString, key);
        writeSettings(file);
        try {
            // The result does not matter: the call has to throw, and coming back from it fails the
            // test.
            InstallSettings::value(kPassword);
            QFAIL("the file was read");
        } catch (const SettingsError& error) {
            QCOMPARE(error.kind(), kind);
            QCOMPARE(error.line(), line);
            QCOMPARE(error.key(), key);
            // How to write a value: the advice for a file that could be read.
            QVERIFY(error.userText().endsWith(Strings::kError_SettingsExplanation() + ' ' +
                                              Strings::kError_SettingsQuoting()));
        }
        expectNoStart(key);
    }

    // A file that is there but cannot be read is never taken for a missing one.
    void unreadableFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("a link to nothing") << "dangling";
    }

    // Each kind could slip past a simple test. Opening a pipe for reading normally blocks until
    // someone writes, so a plain read would hang here, and a link to nothing looks like a missing
    // file to a check that follows links.
    void unreadableFiles() {
        QFETCH(QString, kind);
        const QString path = m_home->settingsFile();
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(m_home->path() + QStringLiteral("/unmounted/settings.ini"), path));
        // The path was changed without writeSettings(), so the reload has to be asked for here.
        InstallSettings::reload();
        QVERIFY_THROWS_EXCEPTION(SettingsError, InstallSettings::check());
        expectNoStart({});
    }

    // A file the user may not read: the message says so (read, not write),
    // and its advice is about the file's rights, not about quoting values.
    void aFileWithoutReadPermission() {
        writeSettings("DatabasePassword=SECRET\n");
        QVERIFY(QFile::setPermissions(m_home->settingsFile(), QFileDevice::WriteOwner));
        // Lives until the end of the test, so it also covers the start tried in expectNoStart().
        const FileRightsHold rights;
        InstallSettings::reload();
        try {
            InstallSettings::check();
            QFAIL("the file was read");
        } catch (const SettingsError& error) {
            QCOMPARE(error.kind(), SettingsError::Kind::Unreadable);
            const QString text = error.userText();
            QVERIFY2(text.startsWith(Strings::kError_SettingsUnreadable().arg(
                                         QDir::toNativeSeparators(m_home->settingsFile())) +
                                     QLatin1Char(' ') + Strings::kError_ReadNoPermission()),
                     qPrintable(text));
            QVERIFY(text.endsWith(Strings::kError_SettingsUnreadableExplanation()));
            QVERIFY(!text.contains(Strings::kError_WriteNoPermission()));
            QVERIFY(!text.contains(Strings::kError_SettingsQuoting()));
        }
        expectNoStart({});
    }

    // The expected texts are written out in German and not taken from Strings, so the translation
    // itself is checked, with the key and the line number in their places.
    void theMessageInGerman() {
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        writeSettings("DatabasePassword=\n");
        AppCore core;
        const std::optional<StartupError> error = failedStart(core);
        // Without an error the optional is empty and must not be dereferenced below.
        QVERIFY2(error, "the start went on");
        QCOMPARE(error->text(),
                 QStringLiteral("Die Installationseinstellungen konnten nicht gelesen werden."));
        QVERIFY(error->explanation().startsWith(
            QStringLiteral("Die Einstellung DatabasePassword in Zeile 1 der Einstellungsdatei")));
    }

private:
    // The start ends with the settings message, naming the file and the key but
    // no value; nothing has been made in the data folder.
    void expectNoStart(const QString& key) {
        // The tests call this as their last step, since a failed check returns only from here and
        // not from the test.
        AppCore core;
        const std::optional<StartupError> error = failedStart(core);
        QVERIFY2(error, "the start went on");
        QCOMPARE(error->text(), Strings::kError_Settings());
        QVERIFY(error->explanation().contains(QDir::toNativeSeparators(m_home->settingsFile())));
        // For errors that belong to no key there is no name to look for.
        if (!key.isEmpty())
            QVERIFY(error->explanation().contains(key));
        QVERIFY2(!error->explanation().contains(QLatin1String("SECRET")),
                 qPrintable(error->explanation()));
        QVERIFY(!QFileInfo::exists(AppCore::databasePath()));
        // Not even the folder may exist: the settings have to be refused before the start creates
        // anything.
        QVERIFY(!QFileInfo::exists(AppCore::dataFolder()));
        // Asking for the key directly must throw as well; returning the default key would hide the
        // broken file.
        QVERIFY_THROWS_EXCEPTION(SettingsError, AppCore::databaseKey());
    }
};

// The start and its errors are checked without a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestInstallSettings)
#include "tst_installsettings.moc"
