// The files kept with a medical record, in the test dialog as their host:
// what is stored from a drop or "+" (sizes at the limit, the first of several
// files, things that are no readable file), the delete with its question,
// the save back (byte for byte, replacing, failing, empty), a host without a
// record GUID, the window widened and narrowed about its middle, and a stored
// record with files opening with its panel shown.

#include "DialogFixture.h"
#include "FileModes.h"
#include "Patience.h"
#include "TestFiles.h"

#include "app/widgets/myListBox.h"
#include "base/Guid.h"
#include "base/SafeFiles.h"
#include "controls/Canvas.h"
#include "controls/SegmentedButton.h"
#include "db/AttachmentStore.h"
#include "dialogs/AttachmentPanel.h"
#include "dialogs/TestWindow.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace {

// Drags `data` onto the list and, when the list takes it, drops it there, as
// the window system hands them over; answers whether the list took it.
bool drop(myListBox* list, QMimeData* data) {
    const QPoint at(40, 40);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport because that is the widget of a scrolling view that receives drags and
    // drops. The events only borrow the data, which stays with the caller.
    QCoreApplication::sendEvent(list->viewport(), &enter);
    // A drop follows only on an accepted drag, so a refused one ends here and no drop is sent.
    if (!enter.isAccepted())
        return false;
    QDropEvent event(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &event);
    return event.isAccepted();
}

// The caller owns the returned data. The order of the paths is kept, which matters where just the
// first file is to be stored.
QMimeData* filesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// One text per row, name and size joined by a bar, such as "scan.pdf|1 KB".
QStringList listRows(const myListBox& list) {
    QStringList rows;
    for (int row = 0; row < list.RowCount(); ++row)
        rows.append(list.Cell(row, 0) + QLatin1Char('|') + list.Cell(row, 1));
    return rows;
}

} // namespace

// The panel is tested inside a real TestWindow, while the services are played by the test. A case
// sets the answers beforehand (openPaths, savePaths, answers), acts on the panel, then reads what
// the services recorded: beeps, messages, alerts and file dialogs. Stored rows are checked
// directly in the files table.
class TestAttachmentPanel : public QObject {
    Q_OBJECT

private:
    // The window depends on the fixture, so the fixture comes first. Destruction in reverse order
    // of declaration then matches what cleanup() does by hand.
    std::unique_ptr<DialogFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestWindow> m_dialog;
    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    AttachmentPanel& panel() { return *m_dialog->mPanel; }
    myListBox* list() { return panel().lb_File; }

    // Throws because a failed QVERIFY would at best leave this helper and not the case, which
    // would then go on without its file.
    QString file(const QString& name, const QByteArray& content) {
        const QString path = m_dir->filePath(name);
        if (!writeFile(path, content))
            throw std::runtime_error("the test could not write " + path.toStdString());
        return path;
    }
    qint64 count(const QString& sql, const SqlValues& values = {}) {
        return db().select(sql, values).integer(0, QStringLiteral("n"));
    }
    qint64 storedFiles() { return count(QStringLiteral("SELECT COUNT(*) AS n FROM files")); }
    // Segment 0 is "+" and segment 1 is "-". The path is laid ready first, since the open dialog
    // is answered from it during the call.
    void pressPlus(const QString& path) {
        services().openPaths = {path};
        panel().sg_File_Pressed(0);
    }
    // Selects the row showing `name`.
    void select(const QString& name) {
        // Takes the first row with that name. If there is none, QFAIL records the failure but
        // leaves only this helper, so the calling case may still run on.
        for (int row = 0; row < list()->RowCount(); ++row) {
            if (list()->Cell(row, 0) == name) {
                list()->setListIndex(row);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no row %1").arg(name)));
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<DialogFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        // Needs the started program of the fixture, so it cannot be made any earlier.
        m_dialog = std::make_unique<TestWindow>(*app(), Services::get());
        // Gives the window a new record with a GUID. Files are stored under that GUID, and without
        // one the panel stores nothing.
        m_dialog->NewTest(QStringLiteral("pet-1"));
    }
    void cleanup() {
        // Several cases leave their failing tracer set, so it is removed here before the window
        // and the database go.
        Database::setTracer({});
        // The window goes first, while the program and database it was built on still exist.
        m_dialog.reset();
        m_dir.reset();
        m_fixture.reset();
    }

    void thePanelIsMadeInItsHost() {
        // The controls are looked up by object name from the window, which shows that they are its
        // descendants and carry the names expected there.
        QCOMPARE(m_dialog->findChild<myListBox*>("lb_File"), list());
        QCOMPARE(m_dialog->findChild<Canvas*>("cv_Drop"), panel().cv_Drop);
        QCOMPARE(m_dialog->findChild<QCheckBox*>("cb_Attachment"), panel().cb_Attachment);
        QCOMPARE(m_dialog->findChild<SegmentedButton*>("sg_File"), panel().sg_File);
        QVERIFY(!panel().cb_Attachment->isChecked());
        QCOMPARE(panel().cb_Attachment->text(), Strings::kTest_Attachment());
        // The window has not been shown yet, so isVisible() would be false for every control;
        // isHidden() tells whether this one was hidden itself.
        QVERIFY(!panel().cv_Drop->isHidden());
        QCOMPARE(panel().cv_Drop->parentWidget(), list()->viewport());
        // The hint lies over the list's viewport. Letting the mouse through keeps the rows beneath
        // it clickable.
        QVERIFY(panel().cv_Drop->testAttribute(Qt::WA_TransparentForMouseEvents));
        m_dialog->show(); // the button's Open
        QCOMPARE(panel().sg_File->SegmentHelp(0), Strings::kLB_PlusHelp());
        QCOMPARE(panel().sg_File->SegmentHelp(1), Strings::kLB_MinusHelp());
        QVERIFY(list()->acceptDrops());
        QCOMPARE(list()->toolTip(), Strings::kFile_ListHelp());
    }

    // ------------------------------------------------------------ storing

    // What a file of a size stores and shows; one byte beyond 1,000 KB is
    // refused.
    void aFileIsStoredUpToTheLimit_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("shown"); // empty: refused
        QTest::addColumn<double>("stored");
        QTest::newRow("0 B") << 0 << "0 KB" << 0.0;
        // The size is stored exactly in units of 1,024 bytes but shown cut to whole KB: 1,023
        // bytes are 0.999 and show as 0 KB, 1,536 are 1.5 and show as 1 KB.
        QTest::newRow("1,023 B") << 1023 << "0 KB" << 1023 / 1024.0;
        QTest::newRow("1,536 B") << 1536 << "1 KB" << 1.5;
        // The limit itself is still allowed: 1,000 times 1,024 is 1,024,000 bytes, and the next
        // row has one byte more.
        QTest::newRow("1,024,000 B") << 1024000 << "1000 KB" << 1000.0;
        QTest::newRow("1,024,001 B") << 1024001 << "" << 0.0;
    }
    void aFileIsStoredUpToTheLimit() {
        QFETCH(int, bytes);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        // The clock is held still so that file_date can be compared to the second.
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(14, 5, 9));
        const QByteArray content(bytes, 'x');
        pressPlus(file("scan.pdf", content));
        // A refusal gives one beep and one message and leaves no trace in either the table or the
        // list.
        if (shown.isEmpty()) {
            QCOMPARE(services().beeps, 1);
            QCOMPARE(services().messages, QStringList{Strings::kError_FileSize()});
            QCOMPARE(storedFiles(), 0);
            QCOMPARE(list()->RowCount(), 0);
            return;
        }
        QCOMPARE(services().beeps, 0);
        QCOMPARE(services().messages, QStringList());
        QCOMPARE(listRows(*list()), QStringList{"scan.pdf|" + shown});
        const RowSet row = db().select("SELECT file_GUID, section, file_size, file_date, file "
                                       "FROM files");
        QCOMPARE(row.rowCount(), 1);
        // file_GUID holds the GUID of the record the file belongs to, not one of the file itself.
        QCOMPARE(row.text(0, "file_GUID"), m_dialog->mCurrentTestGUID);
        QCOMPARE(row.text(0, "section"), QStringLiteral("test"));
        QCOMPARE(row.value(0, "file_size").toDouble(), stored);
        QCOMPARE(row.text(0, "file_date"), QStringLiteral("2025-06-30 14:05:09"));
        QCOMPARE(row.value(0, "file").toByteArray().size(), bytes);
        // A file stored shows the list and hides the hint; Save stays as it was.
        QVERIFY(panel().cb_Attachment->isChecked());
        QVERIFY(panel().cv_Drop->isHidden());
        QVERIFY(!m_dialog->pb_Save->isEnabled());
    }

    void ofSeveralDroppedFilesTheFirstIsStored() {
        const QString first = file("first.txt", "1");
        const QString second = file("second.txt", "2");
        const QString third = file("third.txt", "3");
        // Owned here, because sending the events does not hand the data over.
        std::unique_ptr<QMimeData> data(filesData({first, second, third}));
        QVERIFY(drop(list(), data.get()));
        QCOMPARE(listRows(*list()), QStringList{"first.txt|0 KB"});
        QCOMPARE(storedFiles(), 1);
    }

    // Nothing that is a readable file: nothing stored; a file the system
    // cannot hand over is named in a message.
    void whatCannotBeStored_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("said"); // a message names the file
        QTest::newRow("no file in the drop") << "text" << false;
        QTest::newRow("a web link") << "web" << false;
        QTest::newRow("a folder") << "folder" << true;
        QTest::newRow("a vanished file") << "vanished" << true;
        QTest::newRow("a pipe") << "pipe" << true;
        QTest::newRow("an unreadable file") << "unreadable" << true;
    }
    void whatCannotBeStored() {
        QFETCH(QString, kind);
        QFETCH(bool, said);
        auto data = std::make_unique<QMimeData>();
        QString name;
        if (kind == "text") {
            data->setText("scan.pdf");
        } else if (kind == "web") {
            data->setUrls({QUrl("https://example.org/scan.pdf")});
        } else if (kind == "folder") {
            name = "Scans";
            QVERIFY(QDir(m_dir->path()).mkdir(name));
        } else if (kind == "vanished") {
            // Only the name is set and no such file is made, so the path leads nowhere.
            name = "gone.pdf";
        } else if (kind == "pipe") {
            name = "pipe";
            // Nobody ever writes to this pipe. A plain opening for reading would wait for a
            // writer, so the kind of file has to be found out before its content is read.
            QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(name)).constData(), 0600), 0);
        } else {
            // Taking the permissions away does not stop the superuser, so the case would prove
            // nothing there.
            if (::geteuid() == 0)
                QSKIP("the superuser reads every file");
            name = "locked.pdf";
            file(name, "secret");
            // An empty set of permissions: not even the owner may read the file.
            QVERIFY(QFile::setPermissions(m_dir->filePath(name), QFileDevice::Permissions()));
        }
        // The text and the web link have set their own data and left the name empty. Every other
        // kind is a local path, whatever stands there.
        if (!name.isEmpty())
            data->setUrls({QUrl::fromLocalFile(m_dir->filePath(name))});
        // Only files are taken; what is no file at all is refused at the door.
        QCOMPARE(drop(list(), data.get()), !name.isEmpty());
        QCOMPARE(storedFiles(), 0);
        QCOMPARE(list()->RowCount(), 0);
        if (said) {
            QCOMPARE(services().messages.size(), 1);
            QVERIFY2(services().messages[0].contains(name), qPrintable(services().messages[0]));
        } else {
            QCOMPARE(services().messages, QStringList());
        }
        // The same file chosen with "+" fares the same.
        if (!name.isEmpty()) {
            pressPlus(m_dir->filePath(name));
            QCOMPARE(storedFiles(), 0);
            // One message from the drop and one from "+", as the list of messages is not cleared
            // in between.
            QCOMPARE(services().messages.size(), 2);
        }
    }

    void aCancelledChoiceStoresNothing() {
        // No path laid ready means the user cancels. The dialog must still have been shown once.
        services().openPaths.clear();
        panel().sg_File_Pressed(0);
        QCOMPARE(services().fileDialogs.size(), 1);
        QCOMPARE(storedFiles(), 0);
        QCOMPARE(services().beeps, 0);
    }

    void aRefusedInsertIsSaid() {
        // Only the insert fails. Other statements pass, so an empty list at the end comes from the
        // refused file and not from a failed reading.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QStringLiteral("INSERT INTO files")))
                throw DatabaseError(13, QStringLiteral("database or disk is full"));
        });
        pressPlus(file("a.txt", "a"));
        // The message is the fixed text for a failed insert followed by the reason exactly as the
        // exception gives it.
        QCOMPARE(services().messages,
                 QStringList{"Error inserting into files: database or disk is full"});
        QCOMPARE(list()->RowCount(), 0);
    }

    // A list that cannot be read is left empty, with a message.
    void aListThatCannotBeReadIsSaid() {
        pressPlus(file("a.txt", "a"));
        QCOMPARE(list()->RowCount(), 1);
        // Set only after the first file is stored and listed. It matches the query that fills the
        // list by its opening words, so that query's text and this prefix must change together.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith(QStringLiteral("SELECT GUID, name, file_size FROM files")))
                throw DatabaseError(10, QStringLiteral("disk I/O error"));
        });
        panel().LoadFiles();
        // The row shown before must go as well: an old list left standing would look like the
        // result of the failed reading.
        QCOMPARE(list()->RowCount(), 0);
        QCOMPARE(services().messages.size(), 1);
        QVERIFY(services().messages[0].endsWith(QStringLiteral("disk I/O error")));
    }

    // ------------------------------------------------------------ deleting

    void minusDeletesTheSelectedFileAfterAsking_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // The answer laid ready would confirm the deletion. If "-" asked although nothing is
        // selected, the file would be gone and the case would fail.
        QTest::newRow("nothing selected")
            << false << int(Services::Action) << QStringList{"a.txt|0 KB", "b.txt|0 KB"};
        QTest::newRow("cancelled")
            << true << int(Services::Cancel) << QStringList{"a.txt|0 KB", "b.txt|0 KB"};
        QTest::newRow("confirmed") << true << int(Services::Action) << QStringList{"b.txt|0 KB"};
    }
    void minusDeletesTheSelectedFileAfterAsking() {
        QFETCH(bool, selected);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        pressPlus(file("a.txt", "a"));
        pressPlus(file("b.txt", "b"));
        QCOMPARE(panel().mCurrentFileGUID, QString()); // a reload selects nothing
        if (selected) {
            select("a.txt");
            QVERIFY(!panel().mCurrentFileGUID.isEmpty());
            QVERIFY(panel().sg_File->SegmentEnabled(1));
        }
        services().answers = {answer};
        panel().sg_File_Pressed(1);
        QCOMPARE(services().beeps, selected ? 1 : 0);
        QCOMPARE(services().alerts.size(), selected ? 1 : 0);
        if (selected) {
            QCOMPARE(services().alerts[0].text, Strings::kDelete_Warning());
            // Only the first two buttons are compared; anything the alert lists after them is left
            // open.
            QCOMPARE(services().alerts[0].buttons.mid(0, 2),
                     (QStringList{Strings::kDelete(), Strings::kCancel()}));
        }
        // Sorted because this case is about which files are left, not about their order in the
        // list.
        QStringList rows = listRows(*list());
        rows.sort();
        QCOMPARE(rows, left);
        QCOMPARE(storedFiles(), qint64(left.size()));
        QVERIFY(!m_dialog->pb_Save->isEnabled());
    }

    // "-" is enabled at first, and from the first change of the selection on
    // exactly while a row is selected.
    void theSelectionEnablesMinus() {
        QVERIFY(panel().sg_File->SegmentEnabled(1));
        pressPlus(file("a.txt", "a"));
        select("a.txt");
        QVERIFY(panel().sg_File->SegmentEnabled(1));
        // Each row carries the GUID of its file as its tag, and the selection copies it into
        // mCurrentFileGUID.
        QCOMPARE(panel().mCurrentFileGUID, list()->RowTag(0).toString());
        list()->setListIndex(-1);
        QVERIFY(!panel().sg_File->SegmentEnabled(1));
        QCOMPARE(panel().mCurrentFileGUID, QString());
        list()->openRequested(0); // a double-click with nothing selected
        // Still the one dialog from "+": the double-click opened none.
        QCOMPARE(services().fileDialogs.size(), 1);
    }

    // ------------------------------------------------------------ saving back

    void theSelectedFileIsSavedBack_data() {
        QTest::addColumn<QString>("target"); // what the user chooses
        QTest::addColumn<int>("bytes");      // the stored file's size
        QTest::addColumn<bool>("written");   // whether the target holds it after
        QTest::newRow("a new file") << "new" << 5000 << true;
        QTest::newRow("replacing a file") << "existing" << 5000 << true;
        QTest::newRow("an empty file") << "new" << 0 << true;
        // The folder "out" is made only for the new and existing targets, so here the path has no
        // parent folder.
        QTest::newRow("into a missing folder") << "missing" << 5000 << false;
        QTest::newRow("onto a full disk") << "full" << 500000 << false;
    }
    void theSelectedFileIsSavedBack() {
        QFETCH(QString, target);
        QFETCH(int, bytes);
        QFETCH(bool, written);
        // Left unfilled because the loop sets every byte. Steps of 7 run through all 256 byte
        // values, as 7 and 256 share no factor; at i = 37, for example, 259 wraps to 3. Any change
        // of the content as text would therefore show.
        QByteArray content(bytes, Qt::Uninitialized);
        for (int i = 0; i < bytes; ++i)
            content[i] = char(i * 7);
        pressPlus(file("x-ray.png", content));
        select("x-ray.png");
        // Declared outside the branches so that the small file system lasts until the file on it
        // has been read again at the end.
        std::unique_ptr<SmallFileSystem> small;
        QString path = m_dir->filePath("out/x-ray copy.png");
        if (target == "new" || target == "existing") {
            QVERIFY(QDir(m_dir->path()).mkdir("out"));
            if (target == "existing")
                QVERIFY(writeFile(path, "the old file"));
        } else if (target == "full") {
            small = std::make_unique<SmallFileSystem>(64);
            if (!small->isMounted())
                QSKIP("no small file system can be mounted here");
            path = small->path() + "/x-ray.png";
            // Put there while there is still room. After the failed save it must hold its old
            // content, so the new one may not be written straight over it.
            QVERIFY(writeFile(path, "the old file"));
        }
        services().savePaths = {path};
        list()->openRequested(list()->ListIndex()); // the double-click
        // The first dialog was the "+" that stored the file, the second is the one for saving.
        QCOMPARE(services().fileDialogs.size(), 2);
        // The stored name is proposed.
        QVERIFY2(services().fileDialogs[1].contains("x-ray.png|"),
                 qPrintable(services().fileDialogs[1]));
        if (written) {
            QVERIFY(QFileInfo(path).isFile());
            QCOMPARE(readFile(path), content);
            QCOMPARE(services().messages, QStringList());
            QCOMPARE(services().beeps, 0);
        } else {
            QCOMPARE(services().beeps, 1);
            QCOMPARE(services().messages.size(), 1);
            QVERIFY2(services().messages[0].contains(QFileInfo(path).fileName()),
                     qPrintable(services().messages[0]));
            // A failed replacement keeps the old file whole, and a failed new file leaves nothing
            // behind, not even a part.
            if (target == "full")
                QCOMPARE(readFile(path), QByteArray("the old file"));
            else
                QVERIFY(!QFileInfo::exists(path));
        }
    }

    void aCancelledSaveWritesNothing() {
        pressPlus(file("a.txt", "a"));
        select("a.txt");
        // With no path laid ready the save dialog counts as cancelled, which is neither an error
        // to report nor a reason to beep.
        services().savePaths.clear();
        panel().ExportFile();
        QCOMPARE(services().fileDialogs.size(), 2);
        QCOMPARE(services().messages, QStringList());
        QCOMPARE(services().beeps, 0);
    }

    // A stored name from another system is proposed as one plain name.
    void theProposedNameIsPlain() {
        // Put in through the store, as a real file could not have a slash in its name. The name
        // mixes both kinds of separators and starts with steps to a parent folder.
        AttachmentStore(db()).insert({Guid::make(), m_dialog->mCurrentTestGUID, "test",
                                      "../..\\evil/name.txt", "x", "2025-06-30 10:00:00"});
        panel().LoadFiles();
        list()->setListIndex(0);
        panel().ExportFile();
        // The record of a file dialog is split at the bars, and its second field is the path
        // proposed to the user.
        const QString proposal = services().fileDialogs.last().section(QLatin1Char('|'), 1, 1);
        const QString name = QFileInfo(proposal).fileName();
        QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(proposal));
        // If a slash or a parent step survived in the name, the folder part of the proposal would
        // no longer be the documents folder.
        QCOMPARE(QFileInfo(proposal).absolutePath(), SafeFiles::documentsFolder());
        QVERIFY2(name.endsWith("name.txt"), qPrintable(proposal));
    }

    void aFileGoneMeanwhileIsSaid() {
        pressPlus(file("a.txt", "a"));
        select("a.txt");
        // The row is deleted behind the panel's back, so the list still shows and selects a file
        // whose content is gone.
        db().execute("DELETE FROM files");
        services().savePaths = {m_dir->filePath("back.txt")};
        panel().ExportFile();
        QCOMPARE(services().messages, QStringList{Strings::kFile_NoData()});
        // No empty file may be left where the user wanted the content.
        QVERIFY(!QFileInfo::exists(m_dir->filePath("back.txt")));
    }

    // ------------------------------------------------------------ no record GUID

    void withoutARecordGuidNothingIsStored() {
        TestWindow dialog(*app(), Services::get()); // no entry method: no GUID
        AttachmentPanel& empty = *dialog.mPanel;
        // A marker row: if LoadFiles() cleared the list before noticing that there is no record,
        // it would vanish.
        empty.lb_File->AddRow({"kept", "1 KB"});
        empty.LoadFiles();
        QCOMPARE(empty.lb_File->RowCount(), 1); // unchanged
        services().openPaths = {file("a.txt", "a")};
        empty.sg_File_Pressed(0);
        QCOMPARE(services().fileDialogs.size(), 1); // the dialog still shows
        std::unique_ptr<QMimeData> data(filesData({file("b.txt", "b")}));
        // Whether the list accepts the drop is left open here; what counts is that nothing is
        // stored and nothing is said.
        drop(empty.lb_File, data.get());
        QCOMPARE(storedFiles(), 0);
        QCOMPARE(services().messages, QStringList());
    }

    // ------------------------------------------------------------ the window

    // The box widens the window by the panel about its middle, and narrows
    // it back; a left edge beyond the screen is held at the screen's edge.
    void theBoxWidensTheWindowAboutItsMiddle_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("openLeft");
        QTest::addColumn<int>("closedLeft");
        QTest::addColumn<int>("closedWidth");
        // The open window is 926 wide, 326 more than the closed 600, so each side moves by 163:
        // 400 - 163 = 237, and closing leads back to 400.
        QTest::newRow("600 wide") << 400 << 600 << 237 << 400 << 600;
        // Closing leads to the fixed width of 600 and not back to 700. The middle stays at 750:
        // open the window starts at 750 - 463 = 287, closed at 750 - 300 = 450.
        QTest::newRow("700 wide") << 400 << 700 << 287 << 450 << 600;
        // -1: the frame's left edge on the screen's.
        QTest::newRow("near the left edge") << 100 << 600 << -1 << -1 << 600;
    }
    void theBoxWidensTheWindowAboutItsMiddle() {
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(int, openLeft);
        QFETCH(int, closedLeft);
        QFETCH(int, closedWidth);
        m_dialog->show();
        // The frame's measures taken below are dependable only once the window is really on the
        // screen.
        WAIT_EXPOSED(m_dialog.get());
        const int top = m_dialog->geometry().top();
        const int height = m_dialog->height();
        // The table's positions count from the left edge of the usable screen, which need not be 0
        // where a panel or another screen lies beside it.
        const int screenLeft = m_dialog->screen()->availableGeometry().left();
        // geometry() leaves out the window frame and frameGeometry() includes it; the difference
        // is the width of the left border.
        const int border = m_dialog->geometry().left() - m_dialog->frameGeometry().left();
        left += screenLeft;
        m_dialog->setGeometry(left, top, width, height);
        // The window system may refuse or alter a requested place. Without this check, the later
        // comparisons would blame the panel for it.
        QCOMPARE(m_dialog->geometry(), QRect(left, top, width, height));
        panel().cb_Attachment->click();
        if (openLeft < 0) {
            QCOMPARE(m_dialog->frameGeometry().left(), screenLeft);
            // The frame is held at the screen's edge, so the inner area starts one border further
            // in. Here 100 - 163 would lie 63 beyond the edge.
            openLeft = screenLeft + border;
            // Closing narrows about the middle of the window as it now stands, so it ends 163
            // further right and does not return to 100.
            closedLeft = openLeft + 163;
        } else {
            openLeft += screenLeft;
            closedLeft += screenLeft;
        }
        // Only the left edge and the width may change; the top and the height stay as they were.
        QCOMPARE(m_dialog->geometry(), QRect(openLeft, top, 926, height));
        panel().cb_Attachment->click();
        QCOMPARE(m_dialog->geometry(), QRect(closedLeft, top, closedWidth, height));
    }

    // Closing the panel leaves the list as it was; opening reloads it.
    void closingKeepsTheList() {
        pressPlus(file("a.txt", "a"));
        QVERIFY(panel().cb_Attachment->isChecked());
        // Storing the file has already opened the panel, so this click closes it.
        panel().cb_Attachment->click();
        QCOMPARE(listRows(*list()), QStringList{"a.txt|0 KB"});
    }

    void aStoredRecordWithFilesOpensWide() {
        pressPlus(file("a.txt", "a"));
        // Storing a file leaves Save disabled, and a click on a disabled button does nothing. The
        // typed kind is the change that makes the record savable.
        m_dialog->tf_Kind->setText("Blood count");
        m_dialog->pb_Save->click();
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        const QString guid = m_dialog->mCurrentTestGUID;

        // A second window that knows just the GUID, so all it shows has been read from the
        // database.
        TestWindow stored(*app(), Services::get());
        QVERIFY(stored.EditTest(guid));
        QVERIFY(stored.mPanel->cb_Attachment->isChecked());
        QVERIFY(stored.mPanel->cv_Drop->isHidden());
        QCOMPARE(stored.width(), 926);
        QCOMPARE(listRows(*stored.mPanel->lb_File), QStringList{"a.txt|0 KB"});
        // Filling in the fields and opening the panel while loading must not count as a change by
        // the user.
        QVERIFY(!stored.pb_Save->isEnabled());

        // One without files opens narrow, the hint shown.
        TestWindow bare(*app(), Services::get());
        // Goes through the same saving as the record above but without a file, so the files alone
        // account for the different width.
        bare.NewTest("pet-2");
        bare.tf_Kind->setText("Urine");
        bare.pb_Save->click();
        TestWindow storedBare(*app(), Services::get());
        QVERIFY(storedBare.EditTest(bare.mCurrentTestGUID));
        QVERIFY(!storedBare.mPanel->cb_Attachment->isChecked());
        QCOMPARE(storedBare.width(), 600);
        QVERIFY(!storedBare.mPanel->cv_Drop->isHidden());
    }
};

// Written out instead of using a QTest macro because the application object has to be an App. It
// is made before the test object and outlives it, so windows can be built in every case.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestAttachmentPanel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_attachment_panel.moc"
