// The one way the program writes files, names them from data and finds the
// Documents folder: writes that either replace the whole file or keep the old
// one and say why, never through a link, with the permissions the caller chose.

#include "base/SafeFiles.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include "FileModes.h"
#include "Leftovers.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using SafeFiles::Access;
using SafeFiles::AtomicFile;

// Tests the writing, naming and sweeping of files against a real temporary folder. A write either
// puts a complete new file in the target's place or leaves the old content and gives a reason, so
// the tests compare the content, the mode and the folder's entries afterwards. Failures come from
// a fault hook, a file size limit, a small full disk or a killed write. Many tests run twice, the
// second time with NamedOnly alive, to cover the named temporary file as well. The metatype
// declarations let these types serve as columns of test data.
Q_DECLARE_METATYPE(SafeFiles::Access)
Q_DECLARE_METATYPE(AtomicFile::Step)
Q_DECLARE_METATYPE(std::function<QString(const QString&)>)

namespace {

// Limits the size of files this process may write while it lives; a write
// beyond it fails with EFBIG, as the system reports it.
class FileSizeLimit {
public:
    // The constructor lowers the limit for the whole process, so files the test itself writes
    // meanwhile fall under it too. Keep the object's scope down to the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // By default SIGXFSZ ends the process. It has to be ignored before the limit drops, so
        // that the write returns EFBIG instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // The soft limit alone is lowered. The hard limit stays as it was, because an ordinary
        // process could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        // The handler comes back after the limit, in the reverse order of the constructor, so no
        // write meets the low limit with the signal's default action in force.
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still relies on them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // Both the soft and the hard limit as found, put back unchanged by the destructor.
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

// QTest calls init() before and cleanup() after each test function and each of its data rows, so
// no row sees the files of another.
class TestSafeFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Valid between init() and cleanup() only, since m_dir is null outside them.
    QString path(const QString& name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        // Some tests switch to German and do not switch back; this line undoes that for the next
        // one.
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
    }
    void cleanup() {
        // A hook left in place would make later writes fail, and it holds references to variables
        // of the finished test. Clearing it here also covers a test that a failed check left
        // early.
        AtomicFile::setFaultHook({});
        m_dir.reset();
    }

    void newFileModes_data() {
        QTest::addColumn<Access>("access");
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("named");
        for (const bool named : {false, true}) {
            const char* way = named ? "named temporary file" : "unnamed temporary file";
            QTest::addRow("private, umask 022, %s", way) << Access::Private << 022 << 0600 << named;
            QTest::addRow("private, umask 000, %s", way) << Access::Private << 000 << 0600 << named;
            // This umask takes away even the owner's right to write: a file created with 0600
            // would come out as 0400. The expected 0600 needs the mode to be set explicitly.
            QTest::addRow("private, umask 277, %s", way)
                << Access::Private << 0277 << 0600 << named;
            // A document follows the umask: 0666 without the bits of 022 is 0644. In the same way
            // 077 leaves 0600 and 027 leaves 0640.
            QTest::addRow("document, umask 022, %s", way)
                << Access::Document << 022 << 0644 << named;
            QTest::addRow("document, umask 000, %s", way)
                << Access::Document << 000 << 0666 << named;
            QTest::addRow("document, umask 077, %s", way)
                << Access::Document << 077 << 0600 << named;
            QTest::addRow("document, umask 027, %s", way)
                << Access::Document << 027 << 0640 << named;
        }
    }

    // The mode is the caller's, whatever the umask, also over an older file
    // that was readable by everyone; the same with a named temporary file.
    void newFileModes() {
        QFETCH(Access, access);
        QFETCH(int, umask);
        QFETCH(int, mode);
        QFETCH(bool, named);
        // Held by a pointer so that it can be made for some rows and still live to the end of the
        // test.
        std::unique_ptr<NamedOnly> namedOnly;
        if (named)
            namedOnly = std::make_unique<NamedOnly>();
        const UmaskScope scope(mode_t(umask & 0777));
        QVERIFY(SafeFiles::writeFile(path(QStringLiteral("new.txt")), "content", access));
        QCOMPARE(fileMode(path(QStringLiteral("new.txt"))), mode);

        // The unqualified writeFile() is the tests' helper and prepares the old file;
        // SafeFiles::writeFile() is what is being tested.
        QVERIFY(writeFile(path(QStringLiteral("old.txt")), "old"));
        QFile::setPermissions(path(QStringLiteral("old.txt")),
                              QFileDevice::Permissions(0x7777)); // rwx for everyone
        // The old file is open to everyone by now. Taking over its mode would fail the next check.
        QVERIFY(SafeFiles::writeFile(path(QStringLiteral("old.txt")), "new", access));
        QCOMPARE(fileMode(path(QStringLiteral("old.txt"))), mode);
        QCOMPARE(readFile(path(QStringLiteral("old.txt"))), QByteArray("new"));
    }

    void exactPermissions() {
        const UmaskScope scope(022);
        const auto permissions =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        // This call passes Qt's permission flags instead of an Access value. Read and write for
        // the owner plus read for the group make 0640, from which a umask of 022 would take
        // nothing.
        QVERIFY(SafeFiles::writeFile(path(QStringLiteral("copy")), "x", permissions));
        QCOMPARE(fileMode(path(QStringLiteral("copy"))), 0640);
    }

    void replacesTheWholeFile() {
        QVERIFY(writeFile(path(QStringLiteral("file")), QByteArray(100, 'o')));
        // The new content is shorter on purpose: writing over the old bytes in place would leave
        // 90 of the 100 behind.
        QVERIFY(SafeFiles::writeFile(path(QStringLiteral("file")), QByteArray(10, 'n')));
        QCOMPARE(readFile(path(QStringLiteral("file"))), QByteArray(10, 'n'));
        QCOMPARE(folderEntries(m_dir->path()), QStringList{QStringLiteral("file")});
        // An empty block makes an empty file: the caller decides whether that
        // is wanted.
        QVERIFY(SafeFiles::writeFile(path(QStringLiteral("file")), QByteArray()));
        QCOMPARE(QFileInfo(path(QStringLiteral("file"))).size(), 0);
    }

    // A link at the target is replaced by the new file; what it points to
    // stays byte for byte.
    void aLinkIsReplacedNotItsTarget() {
        QVERIFY(writeFile(path(QStringLiteral("victim")), "do not touch"));
        QVERIFY(QFile::link(path(QStringLiteral("victim")), path(QStringLiteral("prefs"))));
        // Opening the target for writing would follow the link and change the victim. Replacing
        // the name leaves the victim alone and turns prefs into a plain file.
        QVERIFY(SafeFiles::writeFile(path(QStringLiteral("prefs")), "{}"));
        QCOMPARE(readFile(path(QStringLiteral("victim"))), QByteArray("do not touch"));
        QVERIFY(!QFileInfo(path(QStringLiteral("prefs"))).isSymLink());
        QCOMPARE(readFile(path(QStringLiteral("prefs"))), QByteArray("{}"));
        // No access was passed, so this also pins the default: readable and writable by the owner
        // alone.
        QCOMPARE(fileMode(path(QStringLiteral("prefs"))), 0600);

        // A link to nothing is replaced the same way.
        QVERIFY(QFile::link(path(QStringLiteral("nowhere/at/all")), path(QStringLiteral("dead"))));
        QVERIFY(SafeFiles::writeFile(path(QStringLiteral("dead")), "new"));
        QCOMPARE(readFile(path(QStringLiteral("dead"))), QByteArray("new"));
        // Nothing was made along the dead link's path, which shows that the link was not followed.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("nowhere"))));
    }

    // Each row names the step that fails, the error number it fails with and the sentence the user
    // should read. Two different steps share ENOSPC and its sentence, so the text depends on the
    // error and not on the step.
    void aFailureAtEachStepKeepsTheOldFile_data() {
        QTest::addColumn<AtomicFile::Step>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("open") << AtomicFile::Step::Open << EACCES
                              << Strings::kError_WriteNoPermission();
        QTest::newRow("write") << AtomicFile::Step::Write << ENOSPC
                               << Strings::kError_WriteDiskFull();
        QTest::newRow("flush") << AtomicFile::Step::Flush << ENOSPC
                               << Strings::kError_WriteDiskFull();
        QTest::newRow("sync") << AtomicFile::Step::Sync << EIO << Strings::kError_WriteFailed();
        QTest::newRow("rename") << AtomicFile::Step::Rename << EROFS
                                << Strings::kError_WriteReadOnly();
    }

    void aFailureAtEachStepKeepsTheOldFile() {
        QFETCH(AtomicFile::Step, step);
        QFETCH(int, error);
        QFETCH(QString, sentence);
        const QString target = path(QStringLiteral("report.txt"));
        QVERIFY(writeFile(target, "the old report"));
        // The hook is asked at the steps of a write. It returns the error number to fail with, or
        // 0 to let the step go on.
        AtomicFile::setFaultHook(
            [&](AtomicFile::Step at, const QString&) { return at == step ? error : 0; });

        // One-shot and streaming alike.
        const SafeFiles::WriteResult result = SafeFiles::writeFile(target, "the new report");
        QVERIFY(!result);
        QVERIFY2(result.reason.startsWith(sentence), qPrintable(result.reason));
        // The reason carries the system's own text for the error as well as the translated
        // sentence.
        QVERIFY(result.reason.contains(qt_error_string(error)));

        AtomicFile file(target);
        // In the "open" row there is no open file to write to, so the inner part is skipped and
        // the error is read straight after open(). The other rows must fail by commit() at the
        // latest.
        if (file.open()) {
            QTextStream(file.device()) << "the new report" << Qt::flush;
            QVERIFY(!file.commit());
        }
        QVERIFY(file.errorString().startsWith(sentence));

        QCOMPARE(readFile(target), QByteArray("the old report"));
        // The object is still alive here, so a failed commit() must itself have cleared away a
        // named temporary file without waiting for the destructor.
        QCOMPARE(folderEntries(m_dir->path()), QStringList{QStringLiteral("report.txt")});
    }

    // Real refusals of the system: a write or the flush of buffered data
    // beyond what the process may write.
    void realWriteAndFlushFailures_data() {
        QTest::addColumn<int>("bytes");
        // Both sizes exceed the limit of 1000 bytes. These 3000 reach the system only when the
        // buffer is flushed, while the 200000 of the next row are too many to be held back, so the
        // two rows fail at different places.
        QTest::newRow("flush of buffered data") << 3000; // fits the file's buffer
        QTest::newRow("write") << 200000;
    }

    void realWriteAndFlushFailures() {
        QFETCH(int, bytes);
        const QString target = path(QStringLiteral("prefs.json"));
        QVERIFY(writeFile(target, "old"));
        SafeFiles::WriteResult result;
        {
            // The old file is written before the limit and read after it, so the limit touches the
            // tested write alone.
            const FileSizeLimit limit(1000);
            result = SafeFiles::writeFile(target, QByteArray(bytes, 'x'));
        }
        QVERIFY(!result);
        QVERIFY2(result.reason.startsWith(Strings::kError_WriteTooLarge()),
                 qPrintable(result.reason));
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(folderEntries(m_dir->path()), QStringList{QStringLiteral("prefs.json")});
    }

    // A full disk, as the user meets it.
    void aFullDisk() {
        const SmallFileSystem disk(64);
        if (!disk.isMounted())
            QSKIP("this machine does not let the test mount a small file system");
        const QString target = disk.path() + QStringLiteral("/com.quillmoor.pawtrail3.prefs");
        // The old preferences must be on the disk before fill() takes the remaining space. The new
        // content is longer, and no room is left for it beside the old file.
        QVERIFY(writeFile(target, "{\"Nav_Animal\": true}"));
        disk.fill();
        const SafeFiles::WriteResult result = SafeFiles::writeFile(target, QByteArray(208, ' '));
        QVERIFY(!result);
        QVERIFY2(result.reason.startsWith(Strings::kError_WriteDiskFull()),
                 qPrintable(result.reason));
        QCOMPARE(readFile(target), QByteArray("{\"Nav_Animal\": true}"));
        QCOMPARE(folderEntries(disk.path()),
                 (QStringList{QStringLiteral("com.quillmoor.pawtrail3.prefs"),
                              QStringLiteral("filler")}));
    }

    void aFolderInTheWay() {
        // The folder has something in it, so the last check can tell that neither the folder nor
        // its content was removed to make way for the file.
        QVERIFY(QDir().mkpath(path(QStringLiteral("taken/inside"))));
        const SafeFiles::WriteResult result =
            SafeFiles::writeFile(path(QStringLiteral("taken")), "x");
        QVERIFY(!result);
        QVERIFY(result.reason.startsWith(Strings::kError_WriteFolderInTheWay()));
        QVERIFY(QFileInfo(path(QStringLiteral("taken/inside"))).isDir());
    }

    // Missing parent folders are an error with a sentence of its own; the write does not create
    // them.
    void aMissingFolder() {
        const SafeFiles::WriteResult result =
            SafeFiles::writeFile(path(QStringLiteral("no/such/folder/file")), "x");
        QVERIFY(!result);
        QVERIFY(result.reason.startsWith(Strings::kError_WriteNoFolder()));
    }

    void reasonsInGerman() {
        Catalogue::setInterfaceLanguage(QStringLiteral("de"));
        // The language is switched just before the call, so the sentence has to be looked up when
        // it is needed.
        QVERIFY(
            SafeFiles::reasonText(ENOSPC).startsWith(QStringLiteral("Der Datenträger ist voll.")));
    }

    // A stream left without commit() is dropped.
    void anUncommittedStreamIsDropped() {
        const QString target = path(QStringLiteral("export.csv"));
        QVERIFY(writeFile(target, "old"));
        {
            // The inner block ends the object's life without commit(); its destructor must drop
            // what was written.
            AtomicFile file(target, Access::Document);
            QVERIFY(file.open());
            // The new file waits beside it, by name only where it cannot
            // without.
            QCOMPARE(folderEntries(m_dir->path()).size(), file.isUnnamed() ? 1 : 2);
            file.device()->write("half an export");
        }
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(folderEntries(m_dir->path()), QStringList{QStringLiteral("export.csv")});

        AtomicFile file(target, Access::Document);
        QVERIFY(file.open());
        file.device()->write("whole");
        // After cancel() the object is finished: commit() must answer false, even though the data
        // was written without an error.
        file.cancel();
        QVERIFY(!file.commit());
        QCOMPARE(readFile(target), QByteArray("old"));

        AtomicFile written(target, Access::Document);
        QVERIFY(written.open());
        QTextStream stream(written.device());
        for (int i = 0; i < 10000; ++i)
            stream << "\"Bello\";\"Hund\";\r";
        // QTextStream keeps text in a buffer of its own. Without this flush the last rows could
        // still be there when commit() finishes the file.
        stream.flush();
        QVERIFY(written.commit());
        // One row is 16 bytes: "Bello" with its quotes is 7, "Hund" is 6, two semicolons and the
        // carriage return make 3. The full 160000 bytes show that nothing was lost or translated
        // on the way.
        QCOMPARE(QFileInfo(target).size(), 10000 * 16);
    }

    // While it is written the new file has no name where the file system
    // allows; elsewhere a hidden one that only the owner may read, also for a
    // document that will be readable by others. Either way the finished file
    // takes the target's place and nothing else stays.
    void theTemporaryFile_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("unnamed") << false;
        QTest::newRow("named (no unnamed files on this file system)") << true;
    }

    void theTemporaryFile() {
        QFETCH(bool, named);
        std::unique_ptr<NamedOnly> namedOnly;
        if (named)
            namedOnly = std::make_unique<NamedOnly>();
        const UmaskScope scope(022);
        const QString target = path(QStringLiteral("Pets_Export.csv"));
        QVERIFY(writeFile(target, "old"));
        AtomicFile file(target, Access::Document);
        QVERIFY(file.open());
        // A file system without unnamed files falls back to a name, so the row for unnamed files
        // has nothing to test there.
        if (!named && !file.isUnnamed())
            QSKIP("this file system has no unnamed files");
        QCOMPARE(file.isUnnamed(), !named);
        const QStringList during = folderEntries(m_dir->path());
        if (named) {
            QCOMPARE(during.size(), 2);
            // The test counts on folderEntries() listing the hidden name before the target.
            const QString temporary = during.first();
            // The shape is a dot, the target's name, the mark ".pawtrail-", twelve small letters
            // or digits and ".tmp". removeLeftovers() goes by the same shape, so the two must
            // change together.
            QVERIFY2(QRegularExpression(
                         QStringLiteral("^\\.Pets_Export\\.csv\\.pawtrail-[0-9a-z]{12}\\.tmp$"))
                         .match(temporary)
                         .hasMatch(),
                     qPrintable(temporary));
            // While it is written even a document is closed to others; its final 0644, which is
            // 0666 less the umask of 022, is checked after commit().
            QCOMPARE(fileMode(path(temporary)), 0600);
        } else {
            QCOMPARE(during, QStringList{QStringLiteral("Pets_Export.csv")});
        }
        QTextStream(file.device()) << "\"ID\";\"GUID\";" << Qt::flush;
        QVERIFY(file.commit());
        QCOMPARE(readFile(target), QByteArray("\"ID\";\"GUID\";"));
        QCOMPARE(fileMode(target), 0644);
        QCOMPARE(folderEntries(m_dir->path()), QStringList{QStringLiteral("Pets_Export.csv")});
    }

    // A program killed while it writes: without a name nothing is left; a
    // named temporary file stays, readable by its owner only, until the next
    // start removes it.
    void aKilledWrite_data() { theTemporaryFile_data(); }

    // The write is stopped by kill() before commit() and before the destructor can tidy up, so
    // what lies in the folder afterwards is what the system itself keeps.
    void aKilledWrite() {
        QFETCH(bool, named);
        std::unique_ptr<NamedOnly> namedOnly;
        if (named)
            namedOnly = std::make_unique<NamedOnly>();
        const UmaskScope scope(022);
        const QString target = path(QStringLiteral("Rex.pdf"));
        QVERIFY(writeFile(target, "the older report"));
        bool unnamed = false;
        {
            // The probe finds out whether this folder allows unnamed files. It is dropped without
            // commit() at the end of the block and so adds no entry to the folder.
            AtomicFile probe(path(QStringLiteral("probe")));
            QVERIFY(probe.open());
            unnamed = probe.isUnnamed();
        }
        if (!named && !unnamed)
            QSKIP("this file system has no unnamed files");

        QVERIFY(killedAfter([&](const auto& kill) {
            AtomicFile file(target, Access::Document);
            if (!file.open())
                return;
            const QByteArray block(64 * 1024, 'x');
            for (int i = 0; i < 16; ++i) // 1 MB of a report
                file.device()->write(block);
            kill(); // while it is written, before commit()
        }));
        QCOMPARE(readFile(target), QByteArray("the older report"));
        const QStringList left = folderEntries(m_dir->path());
        // An unnamed file vanishes with its last open descriptor, which the system closes when the
        // process ends.
        if (!named) {
            QCOMPARE(left, QStringList{QStringLiteral("Rex.pdf")});
            return;
        }
        QCOMPARE(left.size(), 2);
        QCOMPARE(fileMode(path(left.first())), 0600);
        // The result is the number of files removed. The finished report beside the leftover must
        // not count or go.
        QCOMPARE(SafeFiles::removeLeftovers(m_dir->path()), 1);
        QCOMPARE(folderEntries(m_dir->path()), QStringList{QStringLiteral("Rex.pdf")});
        QCOMPARE(readFile(target), QByteArray("the older report"));
    }

    // What a killed write leaves goes, whatever the target's name: one a
    // report made from an animal's name, a long name cut short, the
    // program's own files.
    void killedWritesLeaveWhatTheSweepTakes_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Access>("access");
        QTest::newRow("a report named after an animal")
            << QStringLiteral("Datenblatt Bello (Müller).pdf") << Access::Document;
        QTest::newRow("an export") << QStringLiteral("Pets_Export.csv") << Access::Document;
        // The sweep passes over a name part of 65 letters, as a row of the next test shows. A
        // leftover of this target is found only if the helper shortens the 100 letters when it
        // names the temporary file.
        QTest::newRow("a name of 100 characters")
            << QString(100, QChar(0x00e4)) + QStringLiteral(".pdf") << Access::Document;
        QTest::newRow("the preferences")
            << QStringLiteral("com.quillmoor.pawtrail3.prefs") << Access::Private;
        QTest::newRow("a restore's copy")
            << QStringLiteral("ptl3.sqlite.restore") << Access::Private;
        QTest::newRow("an error report")
            << QStringLiteral("Error Report 2025-06-30 21-00-00.txt") << Access::Private;
    }

    void killedWritesLeaveWhatTheSweepTakes() {
        QFETCH(QString, target);
        QFETCH(Access, access);
        // killedWrite() answers with the name of the leftover, or with nothing if there is none.
        // The target never existed before, so the folder must be empty after the sweep.
        const QString left = killedWrite(path(target), access);
        QVERIFY2(!left.isEmpty(), qPrintable(folderEntries(m_dir->path()).join(' ')));
        QCOMPARE(SafeFiles::removeLeftovers(m_dir->path()), 1);
        QVERIFY(folderEntries(m_dir->path()).isEmpty());
    }

    // The user's entries named like a leftover, or like one but for a
    // detail of the name, stay; so do a symbolic link, a second name (hard
    // link), a folder and another user's file of a leftover's very name. The
    // leftover beside them goes. `make` turns the name of a second real
    // leftover into the entry's name.
    void removeLeftoversTakesOnlyItsOwn_data() {
        // The column holds a function and not a finished name, because the random part is known
        // only once a real leftover has been made.
        QTest::addColumn<std::function<QString(const QString&)>>("name");
        QTest::addColumn<UsersEntry::Kind>("kind");
        using Name = std::function<QString(const QString&)>;
        const auto fixed = [](const char* name) {
            // The name of the real leftover is ignored; these rows use names that a user or
            // another program might have chosen.
            return Name([name](const QString&) { return QString::fromUtf8(name); });
        };
        const auto replaced = [](const char* from, const char* to) {
            return Name([from, to](const QString& real) {
                return QString(real).replace(QLatin1String(from), QLatin1String(to));
            });
        };
        // The random part of a leftover's name, for rows that change it.
        const auto random = [](const QString& real, const std::function<QString(QString)>& change) {
            // The random part lies between the last hyphen and the last dot. It has no hyphen or
            // dot itself, so a hyphen in the target's name does no harm. For
            // ".a-b.pdf.pawtrail-0123456789ab.tmp" the change gets "0123456789ab".
            const qsizetype start = real.lastIndexOf(QLatin1Char('-')) + 1;
            const qsizetype end = real.lastIndexOf(QLatin1Char('.'));
            return real.left(start) + change(real.mid(start, end - start)) + real.mid(end);
        };
        // For the rows where the name fits completely and just the kind of entry must keep it from
        // being removed.
        const Name same = [](const QString& real) { return real; };

        QTest::newRow("another program's report") << fixed(".report.pdf.tmp") << UsersEntry::File;
        QTest::newRow("the user's notes") << fixed(".notes.txt.tmp") << UsersEntry::File;
        QTest::newRow("a year as the last part") << fixed(".budget.2025.tmp") << UsersEntry::File;
        QTest::newRow("an older version's shape")
            << fixed(".Datenblatt Bello (Müller).pdf.zz9.tmp") << UsersEntry::File;
        QTest::newRow("not hidden")
            << Name([](const QString& real) { return real.mid(1); }) << UsersEntry::File;
        // Cutting from the dot in front of the mark gives ".pawtrail-", the random part and
        // ".tmp": everything but a target's name.
        QTest::newRow("no name before the mark")
            << Name([](const QString& real) { return real.mid(real.indexOf("pawtrail-") - 1); })
            << UsersEntry::File;
        QTest::newRow("a name longer than the helper's") << Name([](const QString& real) {
            return QLatin1Char('.') + QString(65, QLatin1Char('n')) +
                   real.mid(real.indexOf("pawtrail-") - 1);
        }) << UsersEntry::File;
        QTest::newRow("the mark in capitals")
            << replaced(".pawtrail-", ".PAWTRAIL-") << UsersEntry::File;
        QTest::newRow("another mark") << replaced(".pawtrail-", ".pawtrails-") << UsersEntry::File;
        QTest::newRow("the mark without its hyphen")
            << replaced(".pawtrail-", ".pawtrail") << UsersEntry::File;
        QTest::newRow("a random part one short") << Name([random](const QString& real) {
            // This leaves 11 characters and the next row makes 13; a leftover has exactly 12.
            return random(real, [](QString part) { return part.chopped(1); });
        }) << UsersEntry::File;
        QTest::newRow("a random part one long") << Name([random](const QString& real) {
            return random(real, [](QString part) { return part + QLatin1Char('a'); });
        }) << UsersEntry::File;
        QTest::newRow("a capital in the random part") << Name([random](const QString& real) {
            // One wrong character is enough: here a capital in the first place, in the next row an
            // underscore in the sixth.
            return random(real, [](QString part) { return part.replace(0, 1, QLatin1Char('Q')); });
        }) << UsersEntry::File;
        QTest::newRow("a sign in the random part") << Name([random](const QString& real) {
            return random(real, [](QString part) { return part.replace(5, 1, QLatin1Char('_')); });
        }) << UsersEntry::File;
        QTest::newRow("the ending in capitals") << replaced(".tmp", ".TMP") << UsersEntry::File;
        QTest::newRow("something after the ending")
            << Name([](const QString& real) { return real + QStringLiteral(".bak"); })
            << UsersEntry::File;
        QTest::newRow("a link to the user's file") << same << UsersEntry::Link;
        QTest::newRow("a link to nothing") << same << UsersEntry::BrokenLink;
        QTest::newRow("a folder") << same << UsersEntry::Folder;
        QTest::newRow("another user's file") << same << UsersEntry::OtherUsers;
        // The helper's temporary files never have a second name.
        QTest::newRow("a second name of the user's file") << same << UsersEntry::HardLink;
    }

    void removeLeftoversTakesOnlyItsOwn() {
        QFETCH(std::function<QString(const QString&)>, name);
        QFETCH(UsersEntry::Kind, kind);
        // Giving a file away needs the superuser's rights, so this row is skipped for an ordinary
        // user.
        if (kind == UsersEntry::OtherUsers && !mayGiveAway())
            QSKIP("only the superuser can give a file to another user");
        const QString ours =
            killedWrite(path(QStringLiteral("Datenblatt Bello (Müller).pdf")), Access::Document);
        QVERIFY(!ours.isEmpty());
        // A second real leftover lends its name and is then deleted, so that the user's entry can
        // take that very name. This way a row differs from a true leftover by one detail and not
        // by a mistake in an invented name.
        const QString second = killedWrite(path(QStringLiteral("Pets_Export.csv")));
        QVERIFY(!second.isEmpty());
        QVERIFY(QFile::remove(path(second)));
        UsersEntry users(path(name(second)), kind);
        QVERIFY(users.make());

        // Exactly one file goes. A count of 2 would mean that the user's entry was taken, a count
        // of 0 that the real leftover was missed.
        QCOMPARE(SafeFiles::removeLeftovers(m_dir->path()), 1);
        QVERIFY2(!QFileInfo::exists(path(ours)), qPrintable(ours));
        QVERIFY2(users.intact(), qPrintable(users.path()));
        // What a link or a second name refers to must therefore lie outside this folder, or the
        // list would be longer.
        QCOMPARE(folderEntries(m_dir->path()), QStringList{QFileInfo(users.path()).fileName()});
    }

    void removeLeftoversOfNoFolder() {
        QCOMPARE(SafeFiles::removeLeftovers(path(QStringLiteral("no such folder"))), 0);
        // An empty path is treated like a folder that does not exist: nothing is removed and no
        // error is raised.
        QCOMPARE(SafeFiles::removeLeftovers(QString()), 0);
    }

    // Why a folder takes no new file, found by writing one that leaves
    // nothing behind.
    void theProbe() {
        // The probe answers with an error number, 0 meaning that the folder takes new files.
        QCOMPARE(SafeFiles::writeProbe(m_dir->path()), 0);
        QVERIFY(folderEntries(m_dir->path()).isEmpty());
        QCOMPARE(SafeFiles::writeProbe(path(QStringLiteral("missing"))), ENOENT);
        {
            // NamedOnly is confined to this block, so the full disk below is probed in the
            // ordinary way.
            const NamedOnly namedOnly;
            QCOMPARE(SafeFiles::writeProbe(m_dir->path()), 0);
            QVERIFY(folderEntries(m_dir->path()).isEmpty());
        }

        const SmallFileSystem disk(64);
        if (!disk.isMounted())
            QSKIP("this machine does not let the test mount a small file system");
        disk.fill();
        // On a full disk an empty file can often still be created. To find ENOSPC the probe has to
        // write some data as well.
        QCOMPARE(SafeFiles::writeProbe(disk.path()), ENOSPC);
        QCOMPARE(folderEntries(disk.path()), QStringList{QStringLiteral("filler")});
    }

    // A stream written onto a full disk (an export, a report) says so in the
    // interface language, the system's own text after it; with either kind
    // of temporary file nothing is left on the disk.
    void aStreamOntoAFullDisk_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("language");
        QTest::newRow("unnamed, English") << false << "en";
        QTest::newRow("named, English") << true << "en";
        QTest::newRow("unnamed, German") << false << "de";
    }

    void aStreamOntoAFullDisk() {
        QFETCH(bool, named);
        QFETCH(QString, language);
        const SmallFileSystem disk(256);
        if (!disk.isMounted())
            QSKIP("this machine does not let the test mount a small file system");
        std::unique_ptr<NamedOnly> namedOnly;
        if (named)
            namedOnly = std::make_unique<NamedOnly>();
        // Set before the stream fails, so that the reason and the expected sentence are made in
        // the same language.
        Catalogue::setInterfaceLanguage(language);
        const QString target = disk.path() + QStringLiteral("/Pets_Export.csv");
        AtomicFile file(target, Access::Document);
        QVERIFY(file.open());
        QTextStream stream(file.device());
        for (int i = 0; i < 20000; ++i) // about 600 KB, more than the disk holds
            stream << "\"" << i << "\";\"Bello\";\"Hund\";\"Mischling\";\r";
        stream.flush();
        // The loop never looks at the stream's status. An export may do the same, because commit()
        // reports an error that happened during any earlier write.
        QVERIFY(!file.commit());
        // The number must still be that of the full disk, not of something that went wrong later
        // while tidying up.
        QCOMPARE(file.errorNumber(), ENOSPC);
        QVERIFY2(file.errorString().startsWith(Strings::kError_WriteDiskFull()),
                 qPrintable(file.errorString()));
        // The message ends with the system's text in brackets, after the translated sentence.
        QVERIFY2(file.errorString().endsWith(QStringLiteral(" (") + qt_error_string(ENOSPC) +
                                             QLatin1Char(')')),
                 qPrintable(file.errorString()));
        // The check above takes its sentence from the same catalogue and would pass in the wrong
        // language too; the literal text proves that it is German.
        if (language == QLatin1String("de"))
            QVERIFY(file.errorString().startsWith(QStringLiteral("Der Datenträger ist voll.")));
        QVERIFY(folderEntries(disk.path()).isEmpty());
    }

    void safeFileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // The slash turns into "_" and the dots at the front go, so the name can neither climb out
        // of a folder nor hide the file.
        QTest::newRow("parent folder") << "../x"
                                       << "_x";
        QTest::newRow("hidden") << ".hidden"
                                << "hidden";
        QTest::newRow("folder separator") << "a/b"
                                          << "a_b";
        // A control character becomes one "_" of its own. The tab, 0x01 and 0x7f stand together
        // and give three in a row.
        QTest::newRow("control characters")
            << QStringLiteral("Rex\nBello\t\x01\x7f!") << "Rex_Bello___!";
        QTest::newRow("empty") << ""
                               << "Pawtrail";
        QTest::newRow("dots only") << ".."
                                   << "Pawtrail";
        QTest::newRow("colon kept") << "Rex: 1"
                                    << "Rex: 1";
        // These signs are awkward on other systems but legal in a file name here, so the user gets
        // the name as typed.
        QTest::newRow("other signs kept") << "Müller & Söhne (2024) *?<>|\\.pdf"
                                          << "Müller & Söhne (2024) *?<>|\\.pdf";
        QTest::newRow("inner dots kept") << "Data sheet v1.2.pdf"
                                         << "Data sheet v1.2.pdf";
    }

    void safeFileName() {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(SafeFiles::safeFileName(name), safe);
    }

    // 300 bytes of umlauts: cut at a character's end, within 255 bytes, the
    // extension kept.
    void longNamesAreCut() {
        const QString umlauts = QString(150, QChar(0x00FC)); // "ü": 2 bytes each
        QString safe = SafeFiles::safeFileName(umlauts);
        // 127 letters of 2 bytes make 254. The 255th byte stays unused, because half a letter
        // would be invalid UTF-8.
        QCOMPARE(safe.toUtf8().size(), 254);
        QCOMPARE(safe, QString(127, QChar(0x00FC)));

        safe = SafeFiles::safeFileName(umlauts + QStringLiteral(".pdf"));
        // The extension needs 4 of the 255 bytes, which leaves 251 for the rest, room for 125
        // whole letters.
        QVERIFY(safe.toUtf8().size() <= 255);
        QVERIFY(safe.endsWith(QStringLiteral("ü.pdf")));
        QVERIFY(QString::fromUtf8(safe.toUtf8()) == safe); // no character split

        // Four-byte characters are not split either.
        const QString dogs = QString::fromUtf8(QByteArray("\xF0\x9F\x90\x95").repeated(80));
        safe = SafeFiles::safeFileName(dogs);
        // 63 characters of 4 bytes make 252; a 64th would reach 256. In a QString such a character
        // takes two units, so cutting by units could split it as well.
        QCOMPARE(safe.toUtf8().size(), 252);
        QCOMPARE(QString::fromUtf8(safe.toUtf8()), safe);

        // The name can be written.
        QVERIFY(SafeFiles::writeFile(path(SafeFiles::safeFileName(umlauts + ".pdf")), "%PDF"));
    }

    void documentsFolderIsMadeWhenMissing() {
        const TestHome home;
        const QString expected = home.path() + QStringLiteral("/Documents");
        QVERIFY(!QFileInfo::exists(expected));
        // The old text must be gone after a success, so a caller can reuse one variable and take
        // an empty reason to mean that all went well.
        QString reason = QStringLiteral("stale");
        QCOMPARE(SafeFiles::documentsFolder(&reason), expected);
        QVERIFY(QFileInfo(expected).isDir());
        QVERIFY(reason.isEmpty());
        // The reason is optional; a caller that does not need it may leave it out.
        QCOMPARE(SafeFiles::documentsFolder(), expected); // there already: fine

        // A file where the folder should be: no folder, and why.
        QVERIFY(QDir(expected).removeRecursively());
        QVERIFY(writeFile(expected, "not a folder"));
        // The failure shows as an empty path. A caller must test for it before putting a file name
        // behind it, or the result would point to the root folder.
        QCOMPARE(SafeFiles::documentsFolder(&reason), QString());
        QVERIFY(reason.contains(expected));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSafeFiles)
#include "tst_safefiles.moc"
