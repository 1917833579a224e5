// The preferences store: loading, saving atomically, typed values, missing keys.

#include "app/ModernPreferences.h"

#include "TestHome.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using ModernPreferences::PreferenceNotFoundException;
using ModernPreferences::Prefs;

namespace {

// Checks ModernPreferences::Prefs, a store of keys and values kept as one JSON object in a file,
// from the first start to a save that fails. A test builds its Prefs on kApp inside a fresh
// TestHome, often after putting an entry at prefsFile() by hand. Saved values are mostly read back
// through a second Prefs, so that they come from the disk and not from the memory of the first.
// Save() depends on an earlier Load(), even one that returned false, and the tests that save keep
// to that order.
const QString kApp = QStringLiteral("com.quillmoor.pawtrail3");

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    // The id names both the folder below dataHome() and the file in it. The path is put together
    // here without asking Prefs, so comparing it with fileName() is a real check.
    QString prefsFile() const {
        return m_home->dataHome() + QLatin1Char('/') + kApp + QLatin1Char('/') + kApp +
               QStringLiteral(".prefs");
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and each data row, so a row
    // does not see the files of the one before.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void firstStartMakesTheFolderAndRoundTripsTypes() {
        Prefs prefs(kApp);
        // False means that there was no file to read. The call still makes the folder and allows
        // the Save() further down.
        QVERIFY(!prefs.Load());
        QVERIFY(QFileInfo(prefs.folder()).isDir());
        QCOMPARE(prefs.fileName(), prefsFile());

        prefs.Set(QStringLiteral("Nav_Animal"), true);
        prefs.Set(QStringLiteral("Nav_People"), false);
        prefs.Set(QStringLiteral("MainWindowTop"), qint64(45));
        prefs.Set(QStringLiteral("MainWindowWidth"), qint64(1024));
        QVERIFY(prefs.Save());

        const QJsonDocument written = QJsonDocument::fromJson(readFile(prefsFile()));
        QVERIFY(written.isObject());
        QCOMPARE(written.object().size(), 4);

        Prefs again(kApp);
        QVERIFY(again.Load());
        // The type is compared as well, because toBool() would also turn a number or a string into
        // a bool.
        QCOMPARE(again.Get(QStringLiteral("Nav_Animal")).typeId(), int(QMetaType::Bool));
        QCOMPARE(again.Get(QStringLiteral("Nav_Animal")).toBool(), true);
        QCOMPARE(again.Get(QStringLiteral("Nav_People")).toBool(), false);
        const QVariant top = again.Get(QStringLiteral("MainWindowTop"));
        // JSON has a single number type, so a whole number may return as either integer type; a
        // double would fail here.
        QVERIFY2(top.typeId() == QMetaType::LongLong || top.typeId() == QMetaType::Int,
                 top.typeName());
        QCOMPARE(top.toLongLong(), 45);
        QCOMPARE(again.intValue(QStringLiteral("MainWindowWidth"), 0), 1024);
    }

    void saveBeforeLoadWritesNothing() {
        Prefs prefs(kApp);
        prefs.Set(QStringLiteral("Nav_Animal"), true);
        // If this were allowed, a store holding one key could replace a file full of settings that
        // had never been read.
        QVERIFY(!prefs.Save());
        QVERIFY(!QFile::exists(prefsFile()));
    }

    void unreadableFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("raises");
        QTest::newRow("invalid JSON") << QByteArray("{\"Nav_Animal\": tru") << false;
        // No bytes at all is not valid JSON either, so this row behaves like the cut-off text
        // above it.
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("an array") << QByteArray("[]") << true;
        QTest::newRow("an array of objects") << QByteArray(R"([{"Nav_Animal": true}])") << true;
    }

    // Invalid JSON counts as no file (the defaults replace it); valid JSON that
    // is not an object is an error for the caller.
    void unreadableFiles() {
        QFETCH(QByteArray, content);
        QFETCH(bool, raises);
        QVERIFY(writeFile(prefsFile(), content));
        Prefs prefs(kApp);
        // Set before Load() as a marker: a Load() that returns false or throws must leave it,
        // whereas a successful one would drop it.
        prefs.Set(QStringLiteral("kept"), true);
        if (raises) {
            QVERIFY_THROWS_EXCEPTION(ModernPreferences::PreferencesError, prefs.Load());
        } else {
            QVERIFY(!prefs.Load());
        }
        QCOMPARE(prefs.Get(QStringLiteral("kept")).toBool(), true); // left unchanged
    }

    // Only a regular file of at most 1 MB is read: anything else at the path
    // is invalid preferences, kept aside before the defaults replace it, and
    // the start never waits on it.
    void otherKindsCountAsInvalid_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("a link to /dev/zero") << "zero";
        QTest::newRow("a 50 MB file") << "large";
        QTest::newRow("a link to nothing") << "dangling";
        QTest::newRow("a folder") << "folder";
    }

    // Puts one kind of entry at the path, notes its size and whether it is a link, and then
    // expects Load() to return false, the entry to sit under the ".invalid" name, and the path to
    // be free for a normal save.
    void otherKindsCountAsInvalid() {
        QFETCH(QString, kind);
        // No Prefs has run yet to make the folder, and neither mkfifo() nor a link creates its
        // parents.
        QDir().mkpath(QFileInfo(prefsFile()).absolutePath());
        const QByteArray path = QFile::encodeName(prefsFile());
        if (kind == QLatin1String("fifo")) {
            // Nothing opens the writing end, so an ordinary blocking open for reading would hang
            // the test.
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            // The device reports a size of 0 yet never ends, so a size limit alone would not stop
            // a reader.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), prefsFile()));
        } else if (kind == QLatin1String("large")) {
            QFile file(prefsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("{\"Nav_Animal\": true, \"x\": \""));
            QVERIFY(file.resize(50 * 1024 * 1024)); // a sparse file: the size counts
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(QStringLiteral("/nonexistent/prefs"), prefsFile()));
        } else {
            QVERIFY(QDir().mkpath(prefsFile()));
        }
        // Both are taken before Load() moves the entry away. QFileInfo::size() follows a link, so
        // for links the size of the target is compared.
        const bool wasLink = QFileInfo(prefsFile()).isSymLink();
        const qint64 size = QFileInfo(prefsFile()).size();

        Prefs prefs(kApp);
        QVERIFY(!prefs.Load());
        QVERIFY(prefs.fileName() == prefsFile());
        // Kept aside as it was: the same kind of entry under the ".invalid" name.
        const QFileInfo aside(prefsFile() + QStringLiteral(".invalid"));
        // exists() follows links and is false for a dangling one; isSymLink() covers that row.
        QVERIFY(aside.exists() || aside.isSymLink());
        QCOMPARE(aside.isSymLink(), wasLink);
        QCOMPARE(aside.size(), size);
        QVERIFY(!QFileInfo::exists(prefsFile()) && !QFileInfo(prefsFile()).isSymLink());

        prefs.Set(QStringLiteral("Nav_Animal"), true);
        QVERIFY(prefs.Save());
        Prefs again(kApp);
        QVERIFY(again.Load());
        QCOMPARE(again.Get(QStringLiteral("Nav_Animal")).toBool(), true);
    }

    // The file is written in place of a link at its path; the file the link
    // points to stays byte for byte.
    void aLinkAtThePathIsReplacedNotFollowed() {
        // An ordinary file inside the test's home that merely bears this name; the system's own is
        // not involved.
        const QString victim = m_home->path() + QStringLiteral("/passwd");
        QVERIFY(writeFile(victim, "root:x:0:0:root:/root:/bin/bash\n"));
        QDir().mkpath(QFileInfo(prefsFile()).absolutePath());
        QVERIFY(
            writeFile(m_home->path() + QStringLiteral("/valid.prefs"), R"({"Nav_Animal": false})"));
        QVERIFY(QFile::link(m_home->path() + QStringLiteral("/valid.prefs"), prefsFile()));

        Prefs prefs(kApp);
        QVERIFY(prefs.Load()); // a link to a regular file is read
        QCOMPARE(prefs.Get(QStringLiteral("Nav_Animal")).toBool(), false);
        // The link is swapped after Load(), so the store may save and meets a different target
        // than the one it read.
        QVERIFY(QFile::remove(prefsFile()));
        QVERIFY(QFile::link(victim, prefsFile()));
        prefs.Set(QStringLiteral("MainWindowTop"), qint64(45));
        QVERIFY(prefs.Save());
        // Opening the path for writing would follow the link and change these bytes.
        QCOMPARE(readFile(victim), QByteArray("root:x:0:0:root:/root:/bin/bash\n"));
        QVERIFY(!QFileInfo(prefsFile()).isSymLink());
        QCOMPARE(QJsonDocument::fromJson(readFile(prefsFile())).object().value("MainWindowTop"),
                 QJsonValue(45));
    }

    // The folder is made for its owner only, whatever the umask.
    void theFolderIsPrivate() {
        // A umask can hide a wrong mode: under 077, a folder asked for as 0777 would still come
        // out as 0700. With 0 nothing is taken away. The umask belongs to the whole process, so it
        // is put back before the check, which may leave the function.
        const mode_t previous = ::umask(0);
        Prefs prefs(kApp);
        prefs.Load();
        ::umask(previous);
        // Qt's flags use one hex digit each for user, group and others, so 0x0700 is read, write
        // and enter for the user alone. The mask drops the separate owner digit, 0x7000.
        QCOMPARE(QFileInfo(prefs.folder()).permissions() & 0x0777,
                 QFileDevice::Permissions(0x0700) & 0x0777);
    }

    void getOfAMissingKeyRaises() {
        Prefs prefs(kApp);
        prefs.Set(QStringLiteral("MainWindowTop"), qint64(45));
        try {
            prefs.Get(QStringLiteral("mainwindowtop")); // keys differ by letter case
            QFAIL("a missing key was read");
        } catch (const PreferenceNotFoundException& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Preference value 'mainwindowtop' does not exist."));
            QCOMPARE(error.key(), QStringLiteral("mainwindowtop"));
        }
        // The failed Get() must not have created the key, as operator[] on a map would.
        QVERIFY(!prefs.contains(QStringLiteral("mainwindowtop")));
    }

    void setIsSeenBeforeSaveAndLoadReplacesEverything() {
        QVERIFY(writeFile(prefsFile(), R"({"Nav_Animal": true, "MainWindowLeft": 10})"));
        Prefs prefs(kApp);
        QVERIFY(prefs.Load());
        prefs.Set(QStringLiteral("Nav_Animal"), false);
        // This key is not in the file, so it tells replacing from merging: a merge would also
        // bring Nav_Animal back to true, but would keep this one.
        prefs.Set(QStringLiteral("unsaved"), qint64(1));
        QCOMPARE(prefs.Get(QStringLiteral("Nav_Animal")).toBool(), false);

        QVERIFY(prefs.Load()); // the file wins, whole
        QCOMPARE(prefs.Get(QStringLiteral("Nav_Animal")).toBool(), true);
        QVERIFY(!prefs.contains(QStringLiteral("unsaved")));
    }

    void fallbacksForMissingOrWrongTypes_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("navAnimal");
        QTest::addColumn<qint64>("top");
        // The fallbacks true and -1 differ from the stored false and 80, so the result shows which
        // of the two was used.
        QTest::newRow("missing keys") << QByteArray("{}") << true << qint64(-1);
        QTest::newRow("stored values")
            << QByteArray(R"({"Nav_Animal": false, "MainWindowTop": 80})") << false << qint64(80);
        // A plain QVariant conversion would make 80 of the string "80"; expecting -1 demands a
        // check of the stored type.
        QTest::newRow("wrong types")
            << QByteArray(R"({"Nav_Animal": "no", "MainWindowTop": "80"})") << true << qint64(-1);
    }

    void fallbacksForMissingOrWrongTypes() {
        QFETCH(QByteArray, content);
        QFETCH(bool, navAnimal);
        QFETCH(qint64, top);
        QVERIFY(writeFile(prefsFile(), content));
        Prefs prefs(kApp);
        QVERIFY(prefs.Load());
        QCOMPARE(prefs.boolValue(QStringLiteral("Nav_Animal"), true), navAnimal);
        QCOMPARE(prefs.intValue(QStringLiteral("MainWindowTop"), -1), top);
    }

    void aFailedSaveKeepsTheOldFileAndTheSettings() {
        Prefs prefs(kApp);
        prefs.Load();
        prefs.Set(QStringLiteral("MainWindowTop"), qint64(45));
        QVERIFY(prefs.Save());
        const QByteArray saved = readFile(prefsFile());

        // The folder is replaced by a file: nothing can be written there.
        const QString folder = prefs.folder();
        // A file in the folder's place makes the write fail even for root, whom permission bits
        // would not stop.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(writeFile(folder, "not a folder"));
        prefs.Set(QStringLiteral("MainWindowTop"), qint64(99));
        QVERIFY(!prefs.Save());
        // The failed save must neither drop the new value nor fall back to the 45 that was saved
        // before.
        QCOMPARE(prefs.Get(QStringLiteral("MainWindowTop")).toLongLong(), 99);

        // Once the folder is back, the same settings are written.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        // There is no new Load() here: the earlier one still counts after a failed save.
        QVERIFY(prefs.Save());
        Prefs again(kApp);
        QVERIFY(again.Load());
        QCOMPARE(again.Get(QStringLiteral("MainWindowTop")).toLongLong(), 99);
        QVERIFY(saved != readFile(prefsFile()));
    }

    void saveReplacesTheFileWhole() {
        // Trailing spaces are legal in JSON, so the file loads, and they make it far longer than
        // the one that replaces it.
        QVERIFY(writeFile(prefsFile(), QByteArray(R"({"old": true})") + QByteArray(4096, ' ')));
        Prefs prefs(kApp);
        QVERIFY(prefs.Load());
        prefs.Set(QStringLiteral("Nav_Prefs"), false);
        QVERIFY(prefs.Save());
        const QJsonObject object = QJsonDocument::fromJson(readFile(prefsFile())).object();
        QCOMPARE(object.value(QStringLiteral("old")).toBool(), true);
        // The default is the opposite of the stored value, so a missing key would fail.
        QCOMPARE(object.value(QStringLiteral("Nav_Prefs")).toBool(true), false);
        // Hidden entries are listed too, so a temporary file left beside the preferences would
        // make the count 2.
        QVERIFY(QDir(prefs.folder()).entryList(QDir::Files | QDir::Hidden).size() == 1);
    }

    void sharedStore() {
        ModernPreferences::Initialise(kApp);
        ModernPreferences::Prefs* first = ModernPreferences::Preferences();
        QVERIFY(first);
        first->Set(QStringLiteral("x"), true);
        ModernPreferences::Initialise(kApp); // a new, empty store replaces it
        // The pointer is fetched anew, because first belongs to the store that was just replaced.
        QVERIFY(!ModernPreferences::Preferences()->contains(QStringLiteral("x")));
    }
};

// Nothing here draws, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
