// The animal record's pictures and files, its linked people and the intake
// tab's former owner, agent and adopter, in a started program: what the
// lists show, what each button and menu item writes (exact rows), the
// questions and prompts answered by the test's doubles, the size limits and
// unreadable files, saving back, the thumbnails, failed writes that change
// nothing on the page, and a new animal that is never saved leaving nothing
// behind.

#include "PetPageFixture.h"

#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/SafeFiles.h"
#include "controls/Canvas.h"
#include "controls/PictureButton.h"
#include "controls/SegmentedButton.h"
#include "db/PetStore.h"
#include "db/PictureStore.h"
#include "mainwindow/pages/PetIntakeBlocks.h"
#include "mainwindow/pages/PetPeopleList.h"
#include "mainwindow/pages/PetPictureList.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/RemindersStrings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

// Drives the record page of a started program through its own signals, buttons and menu functions,
// then checks the database rows, the controls and what the test's doubles recorded. init gives
// each test a new fixture and a new file folder, and cleanup takes them down again. Replies are
// queued in services() and dialogs() before the action that asks for them; a picker or prompt
// without a queued reply counts as cancelled, while a delete question without one is confirmed.
// Failed writes come from failOn, whose tracer belongs to Database as a whole and stays set until
// it is replaced or cleared.
class TestPetSublists : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PetPageFixture> m;
    // The folder for files that a test drops, picks or saves to. It is new for each test, so names
    // such as a.png can be used again.
    std::unique_ptr<QTemporaryDir> m_files;

    // These accessors look the control up on every call and keep no pointer, so they work only
    // between init and cleanup.
    PetPicturesTab& picturesTab() { return *m->page().pictures; }
    myListBox& pictures() { return *picturesTab().lb_Picture; }
    SegmentedButton& sgPicture() { return *picturesTab().sg_Picture; }
    myListBox& people() { return *m->page().people->lb_pet_People; }
    SegmentedButton& sgPeople() { return *m->page().people->sg_PetPeople; }

    // Writes the bytes and returns the path; an existing file of that name is replaced, which
    // savingBackWritesTheStoredBytes uses to change a file after it was added. The file is closed
    // when the function returns, before the caller uses the path. A failed write ends the whole
    // run, since the checks after it would mean nothing.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = m_files->filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Makes a real image file in one colour, for tests that decode the picture. Where the content
    // does not matter, file() with a few bytes is enough.
    QString picture(const QString& name, int width, int height, QColor colour = Qt::red) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_files->filePath(name);
        image.save(path);
        return path;
    }
    // Builds what a file manager would hand over in a drag: a list of local file URLs, in the
    // order of the paths.
    static std::unique_ptr<QMimeData> drag(const QStringList& paths) {
        auto item = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        item->setUrls(urls);
        return item;
    }
    // Sends the list's drop signal directly, without a real drag. The item lives until the
    // function returns, so a receiver must take what it needs during the signal.
    void drop(const QString& path) {
        const auto item = drag({path});
        Q_EMIT pictures().DropObject(item.get());
    }
    // Queues the path as the reply of the next open dialog, then presses segment 0, the "+"
    // button. Segment 1 is "-".
    void choose(const QString& path) {
        m->services().openPaths = {path};
        Q_EMIT sgPicture().Pressed(0);
    }
    qint64 count(const QString& table) { return ListData::count(m->db(), table); }
    // Stores an animal and opens its record; the GUID returned is the one its pictures and links
    // carry.
    QString openPet(const QString& name = QStringLiteral("Rex")) {
        const QString guid = m->add(name);
        m->open(guid);
        return guid;
    }
    // Loads the page explicitly after the switch, because QTabWidget reports no change when the
    // tab is already the current one. Tests also rely on this to show rows they wrote straight to
    // the database.
    void showTab(PetPage::Tab tab) {
        m->page().tp_Pet->setCurrentIndex(tab);
        m->page().Load_PetPanel();
    }
    // The three named columns are put in last, so they win over equal keys in more. The city is a
    // QVariant so that a test can store NULL by passing an empty one.
    QString person(const QString& last, const QString& first, const QVariant& city,
                   const QVariantMap& more = {}) {
        QVariantMap columns = more;
        columns.insert(QStringLiteral("lastname"), last);
        columns.insert(QStringLiteral("firstname"), first);
        columns.insert(QStringLiteral("city"), city);
        return ListData::person(m->db(), columns);
    }
    // Every column of every link row, "|" between, in the table's order.
    QStringList linkRows() {
        // IFNULL turns NULL into the word NULL, so it can be told from an empty text. An undated
        // former owner's link reads NULL|person|pet|NULL|1|0|state.
        const RowSet rows = m->db().select(
            QStringLiteral("SELECT IFNULL(GUID, 'NULL') AS g, people_GUID, pet_GUID, IFNULL(date, "
                           "'NULL') AS d, donor, receiver, state FROM people_x_pet ORDER BY ID"));
        QStringList result;
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList cells;
            for (const char* column :
                 {"g", "people_GUID", "pet_GUID", "d", "donor", "receiver", "state"})
                cells.append(rows.text(row, QString::fromLatin1(column)));
            result.append(cells.join(QLatin1Char('|')));
        }
        return result;
    }
    // Asks the page to build the context menu for a row, as a right click would, and returns its
    // item texts. An empty list means that the page said no menu is to be shown. The address of
    // the list decides which of the two handlers is called.
    QStringList menuOf(myListBox& list, int row) {
        QMenu menu;
        const bool shown =
            &list == &people()
                ? m->page().peopleList->lb_pet_People_ConstructContextualMenu(&menu, row)
                : m->page().pictureList->lb_Picture_ConstructContextualMenu(&menu, row);
        return shown ? itemTexts(menu) : QStringList();
    }
    // Hands the page's menu handler an item that carries nothing but its text, so the handler has
    // to know it by that text. The result says whether it did.
    bool chooseFromMenu(myListBox& list, const QString& text) {
        QMenu menu;
        QAction* item = menu.addAction(text);
        return &list == &people() ? m->page().peopleList->lb_pet_People_ContextualMenuAction(item)
                                  : m->page().pictureList->lb_Picture_ContextualMenuAction(item);
    }
    // Makes statements that begin with the given text fail with a fixed error. The comparison is
    // exact, including case and blanks, so a start that no longer matches the program's SQL lets
    // the statement through and the test then fails for lack of an error. It stays in force until
    // setTracer is called again, so tests clear it before an action that has to succeed.
    void failOn(const QString& start) {
        Database::setTracer([start](const QString& sql) {
            if (sql.startsWith(start))
                throw DatabaseError(1, QStringLiteral("disk on fire"));
        });
    }

private Q_SLOTS:
    void init() {
        m = std::make_unique<PetPageFixture>();
        m_files = std::make_unique<QTemporaryDir>();
        // The cache is static and outlives the fixture, so thumbnails from an earlier test are
        // dropped here.
        PetPictureList::clearThumbnailCache();
    }
    // The fixture goes before the file folder, so the page is no longer there when the files it
    // shows disappear.
    void cleanup() {
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
        m_files.reset();
    }

    // ---------------------------------------------------------------- pictures and files

    void theSizeLimitsOfDropAndPlus_data() {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("stored");
        // The two ways have limits of their own, and both limits are themselves allowed: 1000
        // times 1024 bytes for a drop and 2000 times 1024 for "+". A file of 1,500,000 bytes lies
        // between them, so it is refused when dropped and stored when picked.
        QTest::newRow("drop at the limit") << true << 1024000 << true;
        QTest::newRow("drop one byte over") << true << 1024001 << false;
        QTest::newRow("drop 1.5 MB") << true << 1500000 << false;
        QTest::newRow("drop empty file") << true << 0 << true;
        QTest::newRow("plus 1.5 MB") << false << 1500000 << true;
        QTest::newRow("plus at the limit") << false << 2048000 << true;
        QTest::newRow("plus one byte over") << false << 2048001 << false;
    }
    void theSizeLimitsOfDropAndPlus() {
        QFETCH(bool, dropped);
        QFETCH(int, size);
        QFETCH(bool, stored);
        const QString pet = openPet();
        showTab(PetPage::TabPictures);
        // The drop area is showing while the list is empty. isVisibleTo answers as if the tab
        // itself were on screen, so the check does not need a visible window.
        QVERIFY(picturesTab().cv_Drop->isVisibleTo(&picturesTab()));
        QByteArray bytes(size, '\0');
        // A running pattern with zero bytes and values above 127, which would show any cut at a
        // zero or any conversion to text. It runs 0, 7, 14 up to 245 and goes on with 1, since 36
        // times 7 is 252. With size 0 the loop does nothing and the file is empty.
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 % 251);
        const QString path = file(QStringLiteral("scan 1.jpg"), bytes);
        if (dropped)
            drop(path);
        else
            choose(path);
        // The database, the list and the drop area have to agree: one row and no drop area when
        // stored, no row and the drop area when refused.
        QCOMPARE(count(QStringLiteral("picture")), stored ? 1 : 0);
        QCOMPARE(pictures().RowCount(), stored ? 1 : 0);
        QCOMPARE(picturesTab().cv_Drop->isVisibleTo(&picturesTab()), !stored);
        // A refusal gives exactly one beep and one message, the same for both ways.
        if (!stored) {
            QCOMPARE(m->services().beeps, 1);
            QCOMPARE(m->services().messages, QStringList{Strings::kError_FileSize()});
            return;
        }
        QVERIFY(m->services().messages.isEmpty());
        const RowSet row = m->db().select(
            QStringLiteral("SELECT GUID, pet_GUID, content, name, path FROM picture"));
        QCOMPARE(row.text(QStringLiteral("pet_GUID")), pet);
        // The bytes are compared whole, so a shortened or converted copy fails even when a row was
        // written.
        QCOMPARE(row.blob(0, QStringLiteral("content")), bytes);
        QCOMPARE(row.text(QStringLiteral("name")), QStringLiteral("scan 1.jpg"));
        QCOMPARE(row.text(QStringLiteral("path")), QDir::toNativeSeparators(path));
        // The GUID is 32 hexadecimal digits in capitals, without hyphens or braces.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$"))
                    .match(row.text(QStringLiteral("GUID")))
                    .hasMatch());
        // The row: GUID, no text, name, path; GUID as the row tag, the path
        // as the thumbnail's cell tag; 160 points high; nothing selected.
        QCOMPARE(pictures().Cell(0, 0), row.text(QStringLiteral("GUID")));
        QCOMPARE(pictures().Cell(0, 1), QString());
        QCOMPARE(pictures().Cell(0, 2), QStringLiteral("scan 1.jpg"));
        QCOMPARE(pictures().RowTag(0).toString(), row.text(QStringLiteral("GUID")));
        QCOMPARE(pictures().CellTag(0, 1).toString(), QDir::toNativeSeparators(path));
        QCOMPARE(pictures().DefaultRowHeight(), 160);
        QCOMPARE(pictures().ListIndex(), -1);
    }

    void theWaysOfAddingAndWhatTheyIgnore() {
        const QString pet = openPet();
        showTab(PetPage::TabPictures);
        const QString first = file(QStringLiteral("a.pdf"), "pdf");
        const QString second = file(QStringLiteral("b.txt"), "text");
        // Several files dragged at once: the first goes in, of any type.
        const auto item = drag({first, second});
        Q_EMIT pictures().DropObject(item.get());
        QCOMPARE(column(pictures(), 2), QStringList{QStringLiteral("a.pdf")});
        // Rows keep the order of adding; the same file twice is two rows.
        drop(second);
        drop(first);
        QCOMPARE(column(pictures(), 2),
                 QStringList(
                     {QStringLiteral("a.pdf"), QStringLiteral("b.txt"), QStringLiteral("a.pdf")}));
        // "+" offers JPEG and PNG only; cancelling it stores nothing.
        Q_EMIT sgPicture().Pressed(0);
        QCOMPARE(m->services().fileDialogs.size(), 1);
        // The double records a dialog as one text with "|" between its parts. The filter starts at
        // part 2 and may itself contain "|", so everything from there on is taken.
        const QString filter = m->services().fileDialogs.first().section(QLatin1Char('|'), 2);
        QVERIFY2(filter.contains(QStringLiteral("*.jpg")) &&
                     filter.contains(QStringLiteral("*.png")) &&
                     !filter.contains(QStringLiteral("(*)")),
                 qPrintable(filter));
        QCOMPARE(count(QStringLiteral("picture")), 3);
        // A drag without a local file, and a drop with no animal shown.
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        Q_EMIT pictures().DropObject(&text);
        // The window's current GUID decides which animal a file belongs to. Without it a drop and
        // a pick both have to be ignored silently: no row, no message and no beep.
        m->window.mCurrentPetGUID.clear();
        drop(first);
        choose(first);
        QCOMPARE(count(QStringLiteral("picture")), 3);
        QVERIFY(m->services().messages.isEmpty());
        QCOMPARE(m->services().beeps, 0);
        Q_UNUSED(pet);
    }

    void anUnreadableFileIsSaidAndNothingStored() {
        openPet();
        showTab(PetPage::TabPictures);
        // A folder, a path that is gone, and (for a user the system holds
        // to permissions) a file without read permission.
        const QString folder = m_files->filePath(QStringLiteral("Scans"));
        // A folder is a local path like any other in a drag, so it gets a reason of its own and is
        // not reported as missing.
        QDir().mkpath(folder);
        drop(folder);
        choose(m_files->filePath(QStringLiteral("gone.jpg")));
        QStringList expected = {Strings::kFile_ErrorRead().arg(QStringLiteral("Scans"),
                                                               Strings::kError_NotAPlainFile()),
                                Strings::kFile_ErrorRead().arg(QStringLiteral("gone.jpg"),
                                                               Strings::kFile_ErrorMissing())};
        // The superuser can read the file whatever its permission bits say, so this part runs for
        // other users only.
        if (::geteuid() != 0) {
            const QString locked = file(QStringLiteral("locked.jpg"), "x");
            QFile::setPermissions(locked, QFileDevice::WriteOwner);
            drop(locked);
            QCOMPARE(m->services().messages.size(), 3);
            // The reason at the end is worded by the system, so only the part up to the file name
            // is compared. The message is then taken off the list, which lets the two others be
            // compared exactly below.
            QVERIFY(m->services().messages.last().startsWith(
                Strings::kFile_ErrorRead().arg(QStringLiteral("locked.jpg"), QString())));
            m->services().messages.removeLast();
        }
        QCOMPARE(m->services().messages, expected);
        QCOMPARE(count(QStringLiteral("picture")), 0);
    }

    void aFailedInsertOrListLeavesTheListAsItWas() {
        const QString pet = openPet();
        showTab(PetPage::TabPictures);
        drop(file(QStringLiteral("a.png"), "a"));
        failOn(QStringLiteral("INSERT INTO picture"));
        drop(file(QStringLiteral("b.png"), "b"));
        // The message names the table and passes on the database's own text. The list still shows
        // a.png alone, because b.png was never stored.
        QCOMPARE(m->services().messages,
                 QStringList{QStringLiteral("Error inserting into picture: disk on fire")});
        QCOMPARE(pictures().RowCount(), 1);
        // A list that cannot be read never keeps another animal's rows.
        failOn(QStringLiteral("SELECT GUID, name, path FROM picture"));
        // a.png is still stored at this point, yet the list has to come up empty with the drop
        // area showing. This call replaces the tracer for the insert, so just the reading fails,
        // and it adds the second message.
        m->page().Listbox_Picture();
        Database::setTracer({});
        QCOMPARE(pictures().RowCount(), 0);
        QVERIFY(picturesTab().cv_Drop->isVisibleTo(&picturesTab()));
        QCOMPARE(m->services().messages.size(), 2);
        Q_UNUSED(pet);
    }

    void savingBackWritesTheStoredBytes() {
        openPet();
        showTab(PetPage::TabPictures);
        // The length is given because the text holds a zero byte after its first 8 bytes, where a
        // length found by searching for the end would stop. The 16 bytes are those 8, the zero,
        // the six letters and the closing zero of the literal.
        const QByteArray bytes("\x89PNG\r\n\x1a\n\0stored", 16);
        const QString original = file(QStringLiteral(".photo.png"), bytes);
        // From here on the database has its own copy of the bytes, which is what the rest of the
        // test depends on.
        drop(original);
        // The file on disk changes afterwards: saving writes the stored copy.
        file(QStringLiteral(".photo.png"), "changed");

        // Nothing selected: no dialog.
        Q_EMIT pictures().openRequested(-1);
        QVERIFY(m->services().fileDialogs.isEmpty());

        pictures().setListIndex(0);
        // Cancelled: nothing read, nothing written.
        Q_EMIT pictures().openRequested(0);
        QCOMPARE(m->services().fileDialogs.size(), 1);
        // The proposal is the stored name made plain, in the Documents folder.
        const QString proposal = m->services().fileDialogs.first().section(QLatin1Char('|'), 1, 1);
        // The stored name is .photo.png; the proposal drops the leading dot, so the saved file
        // would not be a hidden one.
        QCOMPARE(proposal,
                 QDir(SafeFiles::documentsFolder()).filePath(QStringLiteral("photo.png")));

        const QString target = m_files->filePath(QStringLiteral("saved.png"));
        // The target already exists, so this also shows that saving replaces a file and leaves
        // none of its old content.
        file(QStringLiteral("saved.png"), "an older file");
        m->services().savePaths = {target};
        Q_EMIT pictures().openRequested(0);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The bytes read back are those from before the file on disk was changed, including the
        // zero bytes.
        QCOMPARE(saved.readAll(), bytes);
        QVERIFY(m->services().messages.isEmpty());

        // A place that cannot be written: a message naming the file.
        m->services().savePaths = {m_files->filePath(QStringLiteral("no/such/folder/out.png"))};
        // The folders of this path do not exist. The message is compared by its start alone, as
        // the reason that follows the file name comes from the system.
        Q_EMIT pictures().openRequested(0);
        QCOMPARE(m->services().messages.size(), 1);
        QVERIFY2(m->services().messages.first().startsWith(
                     Strings::kFile_ErrorWrite().arg(QStringLiteral("out.png"), QString())),
                 qPrintable(m->services().messages.first()));

        // The row deleted meanwhile: said, nothing written.
        m->db().execute(QStringLiteral("DELETE FROM picture"));
        // The list still has its row selected while the database row is gone. The page has to
        // notice this without leaving an empty file at the chosen place.
        m->services().savePaths = {m_files->filePath(QStringLiteral("other.png"))};
        Q_EMIT pictures().openRequested(0);
        QCOMPARE(m->services().messages.last(), Strings::kFile_NoData());
        QVERIFY(!QFile::exists(m_files->filePath(QStringLiteral("other.png"))));
    }

    // An empty content must not be taken for a missing row. The missing row gives the message
    // kFile_NoData, whereas this file is written with size 0 and nothing is said.
    void anEmptyStoredFileIsSavedAsAnEmptyFile() {
        openPet();
        showTab(PetPage::TabPictures);
        drop(file(QStringLiteral("empty.txt"), QByteArray()));
        pictures().setListIndex(0);
        const QString target = m_files->filePath(QStringLiteral("back.txt"));
        m->services().savePaths = {target};
        Q_EMIT pictures().openRequested(0);
        QVERIFY(QFileInfo(target).isFile());
        QCOMPARE(QFileInfo(target).size(), 0);
        QVERIFY(m->services().messages.isEmpty());
    }

    void deletingAsksFirstAndMinusFollowsTheSelection_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("minus") << false;
        QTest::newRow("context menu") << true;
    }
    // Runs the same course by "-" and by the context menu: nothing selected, cancelled, confirmed,
    // row already gone, and failed delete. The two ways differ in the wording of the question and
    // of the database error.
    void deletingAsksFirstAndMinusFollowsTheSelection() {
        QFETCH(bool, byMenu);
        openPet();
        showTab(PetPage::TabPictures);
        const QString path = file(QStringLiteral("a.png"), "a");
        drop(path);
        drop(file(QStringLiteral("b.png"), "b"));
        auto remove = [&] {
            if (byMenu)
                QVERIFY(chooseFromMenu(pictures(), Strings::kDelete()));
            else
                Q_EMIT sgPicture().Pressed(1);
        };
        // The context menu only over a row; its one item acts on the
        // selected row.
        QCOMPARE(menuOf(pictures(), -1), QStringList());
        QCOMPARE(menuOf(pictures(), 1), QStringList{Strings::kDelete()});
        // Nothing selected: no beep, no question.
        remove();
        // Without a selection there is nothing to delete, so the page must not ask about it.
        QCOMPARE(m->services().beeps, 0);
        QVERIFY(m->services().alerts.isEmpty());

        pictures().setListIndex(0);
        QVERIFY(sgPicture().SegmentEnabled(1));
        // One reply is queued, for the first question only.
        m->services().answers = {Services::Cancel};
        remove();
        QCOMPARE(count(QStringLiteral("picture")), 2);
        QCOMPARE(m->services().alerts.size(), 1);
        const FakeServices::Alert& question = m->services().alerts.first();
        QCOMPARE(question.text,
                 byMenu ? Strings::kDelete_DocWarning() : Strings::kDelete_Warning());
        QCOMPARE(question.buttons,
                 QStringList({Strings::kDelete(), Strings::kCancel(), QString()}));
        // The question has two buttons, the third being empty, and no further explanation.
        QCOMPARE(question.explanation, QString());

        // No reply is queued this time, and the double then confirms. The two beeps counted below
        // cover the cancelled and the confirmed delete together.
        remove();
        QCOMPARE(m->services().beeps, 2);
        QCOMPARE(column(pictures(), 2), QStringList{QStringLiteral("b.png")});
        // The row below does not inherit the selection, and "-" goes off with it, so a second
        // press cannot delete another file.
        QCOMPARE(pictures().ListIndex(), -1);
        QVERIFY(!sgPicture().SegmentEnabled(1));
        QVERIFY(QFile::exists(path)); // the file on disk stays

        // Deleted elsewhere meanwhile: said, and the list reloads.
        pictures().setListIndex(0);
        // Removes the row behind the page's back, so the list still shows it and the delete finds
        // nothing. The list must then be read again, or the dead row would stay.
        m->db().execute(QStringLiteral("DELETE FROM picture"));
        remove();
        QCOMPARE(m->services().messages.size(), 1);
        QVERIFY(m->services().messages.first().endsWith(Strings::kError_RowGone()));
        QCOMPARE(pictures().RowCount(), 0);
        QVERIFY(picturesTab().cv_Drop->isVisibleTo(&picturesTab()));

        // A failed delete keeps the row and the list.
        drop(path);
        pictures().setListIndex(0);
        failOn(QStringLiteral("DELETE FROM picture"));
        remove();
        Database::setTracer({});
        // The error text depends on the way: the menu says "deleting from picture", the button
        // "deleting picture".
        QCOMPARE(m->services().messages.last(),
                 (byMenu ? QStringLiteral("Error deleting from picture: ")
                         : QStringLiteral("Error deleting picture: ")) +
                     QStringLiteral("disk on fire"));
        QCOMPARE(pictures().RowCount(), 1);
    }

    // The frame is 240 by 160. A picture wider than it is high is brought to width 240: 480 by 160
    // becomes 240 by 80, and 400 by 300 becomes 240 by 180, of which the top 160 rows are kept.
    // The tall and the square one are brought to height 160: 300 by 400 becomes 120 by 160, and 50
    // by 50 is enlarged to 160 by 160.
    void thumbnails_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("wide") << QSize(480, 160) << QRect(0, 0, 240, 80);
        QTest::newRow("wide, cut below") << QSize(400, 300) << QRect(0, 0, 240, 160);
        QTest::newRow("tall") << QSize(300, 400) << QRect(0, 0, 120, 160);
        QTest::newRow("square") << QSize(50, 50) << QRect(0, 0, 160, 160);
    }
    void thumbnails() {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        // The fetched size is also called picture and hides the helper, hence the call through
        // this.
        const QString path =
            this->picture(QStringLiteral("p.png"), picture.width(), picture.height());
        const QImage thumb = PetPictureList::thumbnail(path);
        // The image has the full frame size whatever the picture's shape; the part not covered is
        // left transparent.
        QCOMPARE(thumb.size(), QSize(240, 160));
        // The opaque part is the scaled picture at the top left.
        QRect opaque;
        // Unites the opaque pixels into their bounding rectangle. A null QRect adds nothing to a
        // union, so the first opaque pixel alone sets the start.
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x)
                if (qAlpha(thumb.pixel(x, y)) == 255)
                    opaque |= QRect(x, y, 1, 1);
        QCOMPARE(opaque, drawn);
    }

    // The thumbnail is asked for again under the same path after the file was replaced and after
    // it was removed. A cached image that took no notice of the disk would fail both checks.
    void theThumbnailFollowsTheFileOnDisk() {
        // No picture at all, or gone: the placeholder.
        QVERIFY(PetPictureList::thumbnail(file(QStringLiteral("t.txt"), "text")).isNull());
        QVERIFY(PetPictureList::thumbnail(m_files->filePath(QStringLiteral("gone.png"))).isNull());
        // A folder gives a null image too, just like a text file or a missing one.
        QVERIFY(PetPictureList::thumbnail(m_files->path()).isNull());
        // A file replaced by another picture shows the new one.
        const QString path = picture(QStringLiteral("p.png"), 240, 160, Qt::red);
        QCOMPARE(PetPictureList::thumbnail(path).pixelColor(10, 10), QColor(Qt::red));
        QFile::remove(path);
        // Same path, but blue and one pixel row higher. The red thumbnail made a moment ago must
        // not come back.
        picture(QStringLiteral("p.png"), 240, 161, Qt::blue);
        QCOMPARE(PetPictureList::thumbnail(path).pixelColor(10, 10), QColor(Qt::blue));
        QFile::remove(path);
        QVERIFY(PetPictureList::thumbnail(path).isNull());
    }

    void theListPaintsThumbnailsFlushRightAndThePlaceholder() {
        openPet();
        showTab(PetPage::TabPictures);
        m->window.resize(1024, 768);
        // The list has to be painted here, not just filled, so the window gets a fixed size and is
        // shown.
        m->window.show();
        const QString shown = picture(QStringLiteral("green.png"), 240, 160, Qt::green);
        drop(shown);
        const QString later = picture(QStringLiteral("moved.png"), 240, 160, Qt::green);
        drop(later);
        QFile::remove(later); // moved away after it was added
        QApplication::processEvents();
        // Grabbed from the viewport, because visualRect gives its rectangles in viewport
        // coordinates and the two can then be used together.
        const QImage grab = pictures().viewport()->grab().toImage();
        const QRect first = pictures().visualRect(pictures().model()->index(0, 1));
        const QRect second = pictures().visualRect(pictures().model()->index(1, 1));
        QCOMPARE(first.height(), 160);
        // The first frame fills its cell; the second shows the placeholder at
        // (105, 65) and no green.
        QCOMPARE(grab.pixelColor(first.right() - 5, first.top() + 80), QColor(Qt::green));
        QVERIFY(grab.pixelColor(second.left() + 10, second.top() + 10) != QColor(Qt::green));
        const QImage camera = Pictures::CameraOffImage().toImage();
        QVERIFY(!camera.isNull());
        bool placeholder = false;
        // Looks for an opaque pixel of the placeholder that appears at its place in the cell.
        // Transparent pixels are passed over, since the cell's background shows there. The search
        // ends at the first match.
        for (int y = 0; y < camera.height() && !placeholder; ++y)
            for (int x = 0; x < camera.width() && !placeholder; ++x)
                placeholder = qAlpha(camera.pixel(x, y)) == 255 &&
                              grab.pixel(second.left() + 105 + x, second.top() + 65 + y) ==
                                  camera.pixel(x, y);
        QVERIFY(placeholder);
    }

    // ---------------------------------------------------------------- linked people

    void theLinkedPeopleList() {
        const QString pet = openPet();
        const QString anna =
            person(QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("Bonn"));
        const QString ben =
            person(QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("Ulm"));
        const QString carl = person(QStringLiteral("Adler"), QStringLiteral("Carl"), QVariant());
        // Inserted column by column to get a link with donor 1 and a NULL GUID, the form in which
        // the intake tab stores a former owner. The other two links are ordinary ones, each with a
        // GUID.
        ListData::insert(m->db(), QStringLiteral("people_x_pet"),
                         {{QStringLiteral("GUID"), QVariant()},
                          {QStringLiteral("people_GUID"), anna},
                          {QStringLiteral("pet_GUID"), pet},
                          {QStringLiteral("date"), QStringLiteral("2025-01-02 00:00:00")},
                          {QStringLiteral("donor"), 1},
                          {QStringLiteral("receiver"), 0},
                          {QStringLiteral("state"), QStringLiteral("Found")}});
        LinkStore(m->db()).addLink(QStringLiteral("L1"), ben, pet,
                                   QStringLiteral("2024-12-31 23:00:00"), QStringLiteral("Vet"));
        // The empty date makes this the undated link.
        LinkStore(m->db()).addLink(QStringLiteral("L2"), carl, pet, QString(),
                                   QStringLiteral("Walker"));
        showTab(PetPage::TabPeople);
        // The rows come undated first and then from the older date to the newer, although they
        // were stored the other way round. A person without a city keeps the comma and the blank
        // after the name.
        QCOMPARE(column(people(), 1),
                 QStringList({QStringLiteral("Carl Adler, "), QStringLiteral("Anna Meyer, Ulm"),
                              QStringLiteral("Anna Meyer, Bonn")}));
        // The date is shown in the short form of the locale without the time, so 2024-12-31
        // 23:00:00 must still read as 31 December.
        QCOMPARE(
            column(people(), 0),
            QStringList({QString(), QLocale().toString(QDate(2024, 12, 31), QLocale::ShortFormat),
                         QLocale().toString(QDate(2025, 1, 2), QLocale::ShortFormat)}));
        QCOMPARE(column(people(), 2), QStringList({QStringLiteral("Walker"), QStringLiteral("Vet"),
                                                   QStringLiteral("Found")}));
        // The hidden tags carry what the menu and the buttons need: the person's GUID on the row,
        // the link's GUID on the name cell, and "x" on the status cell of a link that may be
        // edited and deleted. For the former owner's link the second is empty and the third is not
        // set.
        QCOMPARE(people().RowTag(2).toString(), anna);
        QCOMPARE(people().CellTag(1, 1).toString(), QStringLiteral("L1"));
        QCOMPARE(people().CellTag(2, 1).toString(), QString());
        QCOMPARE(people().CellTag(1, 2).toString(), QStringLiteral("x"));
        QVERIFY(!people().CellTag(2, 2).isValid());

        // By date: the undated first ascending, last descending.
        people().setHeadingIndex(0);
        people().setSortDirection(Qt::AscendingOrder);
        people().Sort();
        QCOMPARE(column(people(), 2), QStringList({QStringLiteral("Walker"), QStringLiteral("Vet"),
                                                   QStringLiteral("Found")}));
        people().setSortDirection(Qt::DescendingOrder);
        people().Sort();
        QCOMPARE(column(people(), 2), QStringList({QStringLiteral("Found"), QStringLiteral("Vet"),
                                                   QStringLiteral("Walker")}));

        // The menu and "-" by the kind of link.
        const int former = rowOf(people(), 2, QStringLiteral("Found"));
        const int added = rowOf(people(), 2, QStringLiteral("Vet"));
        QCOMPARE(menuOf(people(), former), QStringList()); // nothing selected
        people().setListIndex(added);
        QVERIFY(sgPeople().SegmentEnabled(1));
        // The items follow the selected row, not the row the menu is opened over: here the pointer
        // is on the former owner while an ordinary link is selected, so the status and delete
        // items are offered. Further down the two are swapped and those items are missing.
        QCOMPARE(menuOf(people(), former),
                 QStringList({Strings::kEdit(), Strings::kReminder(), QStringLiteral("-"),
                              Strings::kEdit_Status(), Strings::kDelete()}));
        // Even with a row selected, no menu appears outside the rows.
        QCOMPARE(menuOf(people(), -1), QStringList());
        people().setListIndex(former);
        QVERIFY(!sgPeople().SegmentEnabled(1));
        QCOMPARE(menuOf(people(), added), QStringList({Strings::kEdit(), Strings::kReminder()}));
        // "-" on a former owner's row deletes nothing even if pressed.
        Q_EMIT sgPeople().Pressed(1);
        QVERIFY(m->services().alerts.isEmpty());
        // A cleared selection keeps "-" as it was.
        people().setListIndex(added);
        people().setListIndex(-1);
        QVERIFY(sgPeople().SegmentEnabled(1));

        // A reminder about the person: "name date", a trailing blank when
        // undated.
        people().setListIndex(rowOf(people(), 2, QStringLiteral("Walker")));
        QVERIFY(chooseFromMenu(people(), Strings::kReminder()));
        // Two blanks stand at the end: one belongs to the name text, which ends in a comma and a
        // blank for lack of a city, and one parts the name from the empty date.
        QCOMPARE(m->dialogs().calls.last().arguments,
                 QStringList({QStringLiteral("people"), carl, QStringLiteral("Carl Adler,  ")}));
    }

    void addingEditingAndDeletingLinks() {
        const QString pet = openPet();
        const QString anna =
            person(QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("Bonn"));
        showTab(PetPage::TabPeople);
        RecordingDialogs& dialogs = m->dialogs();
        // The picker cancelled: no prompt, no row.
        Q_EMIT sgPeople().Pressed(0);
        // The person is picked first and the status asked for second, so a cancelled picker must
        // leave the recorded calls at just this one.
        QCOMPARE(dialogs.methods(), QStringList{QStringLiteral("pickPerson")});
        // The prompt cancelled: no row.
        dialogs.pickAnswers = {anna};
        // A person is picked now, but no prompt reply is queued, so the second step is the
        // cancelled one.
        Q_EMIT sgPeople().Pressed(0);
        QCOMPARE(dialogs.calls.last().arguments,
                 QStringList({Strings::kPet_PeopleAdd(), QString(), QStringLiteral("20"),
                              QStringLiteral("224"), QStringLiteral("Left")}));
        QCOMPARE(count(QStringLiteral("people_x_pet")), 0);
        // Both answered: the row as typed, dated now, and the list reloaded.
        dialogs.pickAnswers = {anna};
        dialogs.promptAnswers = {QStringLiteral(" Vet ")};
        Q_EMIT sgPeople().Pressed(0);
        const QStringList rows = linkRows();
        QCOMPARE(rows.size(), 1);
        // The status keeps the blanks around it exactly as typed. Donor and receiver are both 0,
        // which sets this link apart from a former owner's or an adopter's. The date is the
        // program's clock, standing at 9:00 on 30 June 2025, and not the real time.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{32}\\|") + anna + QLatin1Char('|') +
                                    pet + QStringLiteral("\\|2025-06-30 09:00:00\\|0\\|0\\| Vet $"))
                     .match(rows.first())
                     .hasMatch(),
                 qPrintable(rows.first()));
        QCOMPARE(people().RowCount(), 1);
        // A link is written at once, so it must not mark the animal's record as having unsaved
        // edits.
        QVERIFY(!m->window.mChanged);

        // Edit status: the prompt starts from the status; cancel writes nothing.
        people().setListIndex(0);
        QVERIFY(chooseFromMenu(people(), Strings::kEdit_Status()));
        QCOMPARE(
            dialogs.calls.last().arguments,
            QStringList({Strings::kEdit_Status(), QStringLiteral(" Vet "), QStringLiteral("20"),
                         QStringLiteral("224"), QStringLiteral("Left")}));
        // The prompt had no reply queued, so the status stays as it was, blanks included.
        QVERIFY(linkRows().first().endsWith(QStringLiteral("| Vet ")));
        dialogs.promptAnswers = {QStringLiteral("Sitter")};
        QVERIFY(chooseFromMenu(people(), Strings::kEdit_Status()));
        // Read from the list and not from the table, so this also shows that the list was reloaded
        // after the change.
        QCOMPARE(column(people(), 2), QStringList{QStringLiteral("Sitter")});

        // Delete: cancelled keeps it; confirmed removes the link only.
        people().setListIndex(0);
        m->services().answers = {Services::Cancel};
        Q_EMIT sgPeople().Pressed(1);
        QCOMPARE(count(QStringLiteral("people_x_pet")), 1);
        QCOMPARE(m->services().alerts.last().text, Strings::kDelete_Warning());
        // No reply is queued, so the question is confirmed. The link goes while the person's own
        // row remains.
        Q_EMIT sgPeople().Pressed(1);
        QCOMPARE(count(QStringLiteral("people_x_pet")), 0);
        QCOMPARE(count(QStringLiteral("people")), 1);
        QCOMPARE(people().RowCount(), 0);

        // A status update or delete that finds no row is said, then reloaded.
        LinkStore(m->db()).addLink(QStringLiteral("L9"), anna, pet, QString(), QStringLiteral("k"));
        // Reads the new link into the list first; it is then deleted underneath, which leaves the
        // page holding a row that no longer exists.
        m->page().Listbox_PetPeople();
        people().setListIndex(0);
        m->db().execute(QStringLiteral("DELETE FROM people_x_pet"));
        dialogs.promptAnswers = {QStringLiteral("new")};
        QVERIFY(chooseFromMenu(people(), Strings::kEdit_Status()));
        // An update that touches no row raises no database error, so the page has to report it
        // itself, and the stale row must vanish from the list.
        QCOMPARE(m->services().messages,
                 QStringList{QStringLiteral("Error updating people_x_pet: ") +
                             Strings::kError_RowGone()});
        QCOMPARE(people().RowCount(), 0);

        // A failed insert: said, nothing reloaded.
        failOn(QStringLiteral("INSERT INTO people_x_pet"));
        dialogs.pickAnswers = {anna};
        dialogs.promptAnswers = {QStringLiteral("k")};
        Q_EMIT sgPeople().Pressed(0);
        Database::setTracer({});
        QCOMPARE(m->services().messages.last(),
                 QStringLiteral("Error adding people_x_pet: disk on fire"));
    }

    void openingALinkedPerson_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("double-click") << false;
        QTest::newRow("Edit") << true;
    }
    // A double-click and the Edit item lead to the same place: the window's current person is set
    // and the People page is shown. The GUID has to be the person's, not the link's L1.
    void openingALinkedPerson() {
        QFETCH(bool, byMenu);
        const QString pet = openPet();
        const QString anna =
            person(QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("Bonn"));
        LinkStore(m->db()).addLink(QStringLiteral("L1"), anna, pet, QString(), QStringLiteral("k"));
        showTab(PetPage::TabPeople);
        people().setListIndex(0);
        if (byMenu)
            QVERIFY(chooseFromMenu(people(), Strings::kEdit()));
        else
            Q_EMIT people().openRequested(0);
        QCOMPARE(m->window.mCurrentPeopleGUID, anna);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePeople));
    }

    // ---------------------------------------------------------------- intake blocks

    void theFormerOwnerAndAdopterLinks_data() {
        QTest::addColumn<bool>("former");
        QTest::addColumn<bool>("dated");
        QTest::newRow("former owner") << true << true;
        QTest::newRow("former owner, no day") << true << false;
        QTest::newRow("adopter") << false << true;
        QTest::newRow("adopter, no day") << false << false;
    }
    // Former owner and adopter are two blocks of the same make, so one body tests both and the
    // flag picks the controls. Each is taken through a cancelled pick, a failed write, a stored
    // link, a reload, a failed delete and a delete.
    void theFormerOwnerAndAdopterLinks() {
        QFETCH(bool, former);
        QFETCH(bool, dated);
        const QString pet = openPet();
        const QString anna =
            person(QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("Bonn"),
                   {{QStringLiteral("salutation"), QStringLiteral("Frau")},
                    {QStringLiteral("street"), QStringLiteral("Hauptstr. 1")},
                    {QStringLiteral("zip"), QStringLiteral("53111")}});
        showTab(PetPage::TabIntake);
        PetIntakeTab& tab = m->intake();
        QLabel* block = former ? tab.lbl_pet_From : tab.lbl_Pet_To;
        QPushButton* find = former ? tab.pb_OwnerFind : tab.pb_AdopterFind;
        PictureButton* x = former ? tab.pb_OwnerX : tab.pb_AdopterX;
        PictureButton* go = former ? tab.pb_OwnerForward : tab.pb_AdopterForward;
        DateControl* day = former ? tab.dc_pet_IntakeDay : tab.dc_pet_RehomeDay;
        SelectablePopupMenu* kind = former ? tab.pm_pet_IntakeKind : tab.pm_pet_RehomeKind;
        // The day's box unticked: NULL, whatever day the control keeps.
        // (A field that allows no date keeps the day it shows, unticked.)
        day->SetDate(QDate(2025, 3, 4));
        if (!dated && day->EmptyDates())
            day->SetChecked(false);
        else if (!dated)
            day->SetNoDate();
        // Makes sure that the box really is in the state this row of the table asks for, before
        // the date stored with the link is judged by it.
        QCOMPARE(day->Checked(), dated);
        if (kind->RowCount() > 0)
            kind->setListIndex(0);
        // The text of the kind chosen on the tab becomes the status of the link. It is read here
        // so that the expected row does not depend on the language or on the entries of the list.
        const QString kindText = kind->Text();
        // Links are no edit of the record: the change flag stays as it is.
        m->window.mChanged = false;
        // An unlinked block offers the find button alone; a linked one shows "x" and the forward
        // button in its place.
        QVERIFY(find->isVisibleTo(&tab) && !x->isVisibleTo(&tab) && !go->isVisibleTo(&tab));

        // Cancelled: nothing.
        find->click();
        QCOMPARE(count(QStringLiteral("people_x_pet")), 0);
        QVERIFY(block->text().isEmpty());

        // A failed write: said, and the block stays unlinked.
        m->dialogs().pickAnswers = {anna};
        failOn(QStringLiteral("INSERT INTO people_x_pet"));
        // The picked person must not show up in the block or in the page's current GUID, or the
        // page would claim a link that was never stored.
        find->click();
        Database::setTracer({});
        QCOMPARE(m->services().messages,
                 QStringList{QStringLiteral("Error adding people_x_pet: disk on fire")});
        QVERIFY(block->text().isEmpty());
        QVERIFY(find->isVisibleTo(&tab));
        QVERIFY((former ? m->page().mCurrentOwnerGUID : m->page().mCurrentAdopterGUID).isEmpty());

        m->dialogs().pickAnswers = {anna};
        find->click();
        // The link has a NULL GUID, unlike those added on the People tab. A former owner gives
        // donor 1 and receiver 0, an adopter 0 and 1. With the day's box ticked the date is
        // 2025-03-04 00:00:00, otherwise NULL.
        QCOMPARE(
            linkRows(),
            QStringList{QStringLiteral("NULL|") + anna + QLatin1Char('|') + pet + QLatin1Char('|') +
                        (dated ? QStringLiteral("2025-03-04 00:00:00") : QStringLiteral("NULL")) +
                        (former ? QStringLiteral("|1|0|") : QStringLiteral("|0|1|")) + kindText});
        // Four lines: salutation, name, street, then zip and city. The blank after the salutation
        // is part of the text.
        QCOMPARE(block->text(), QStringLiteral("Frau \nAnna Meyer\nHauptstr. 1\n53111 Bonn"));
        QVERIFY(!find->isVisibleTo(&tab) && x->isVisibleTo(&tab) && x->isEnabled() &&
                go->isVisibleTo(&tab));
        QVERIFY(!m->window.mChanged);

        // The link shows again on the next load, and on the People tab as
        // read only.
        showTab(PetPage::TabPeople);
        QCOMPARE(people().RowCount(), 1);
        // Without the mark on the status cell, the People tab offers neither a status change nor a
        // delete for this link.
        QVERIFY(!people().CellTag(0, 2).isValid());
        showTab(PetPage::TabIntake);
        QCOMPARE(block->text(), QStringLiteral("Frau \nAnna Meyer\nHauptstr. 1\n53111 Bonn"));

        // "x": a failed delete keeps the block; then it goes.
        failOn(QStringLiteral("DELETE FROM people_x_pet"));
        Q_EMIT x->Action();
        Database::setTracer({});
        QCOMPARE(m->services().messages.last(),
                 QStringLiteral("Error deleting people_x_pet: disk on fire"));
        // The block still shows its "x" after the failure, so the user can try again, as the next
        // line does.
        QVERIFY(x->isVisibleTo(&tab));
        Q_EMIT x->Action();
        QCOMPARE(count(QStringLiteral("people_x_pet")), 0);
        QVERIFY(block->text().isEmpty());
        QVERIFY(find->isVisibleTo(&tab) && !x->isVisibleTo(&tab) && !go->isVisibleTo(&tab));
    }

    // The agent of a stored animal is written to the pet row as soon as the person is picked,
    // without a save of the record and without a link row. The page's GUID and the block follow
    // only when that write worked.
    void theAgentOfAStoredAnimal() {
        const QString pet = openPet();
        const QString anna =
            person(QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("Bonn"));
        showTab(PetPage::TabIntake);
        PetIntakeTab& tab = m->intake();
        // Reads the column straight from the table and shows NULL as a word, so that clearing the
        // agent can be checked to leave an empty text.
        auto agent = [&] {
            return m->db()
                .select(
                    QStringLiteral("SELECT IFNULL(agentGUID, 'NULL') AS a FROM pet WHERE GUID = ?"),
                    {pet})
                .text(QStringLiteral("a"));
        };
        m->dialogs().pickAnswers = {anna};
        failOn(QStringLiteral("UPDATE pet SET agentGUID"));
        tab.pb_AgentFind->click();
        Database::setTracer({});
        QCOMPARE(m->services().messages,
                 QStringList{QStringLiteral("Error updating pet: disk on fire")});
        QVERIFY(tab.lbl_Agent->text().isEmpty());
        QVERIFY(m->page().mCurrentAgentGUID.isEmpty());

        m->dialogs().pickAnswers = {anna};
        tab.pb_AgentFind->click();
        QCOMPARE(agent(), anna);
        QCOMPARE(m->page().mCurrentAgentGUID, anna);
        // Lines with missing parts are kept: a lone blank for the salutation, an empty line for
        // the street, and a blank before the city where the zip would be.
        QCOMPARE(tab.lbl_Agent->text(), QStringLiteral(" \nAnna Meyer\n\n Bonn"));
        QVERIFY(!tab.pb_AgentFind->isVisibleTo(&tab) && tab.pb_AgentX->isVisibleTo(&tab));

        Q_EMIT tab.pb_AgentForward->Action();
        QCOMPARE(m->window.mCurrentPeopleGUID, anna);
        QCOMPARE(m->window.currentPage(), int(MainWindow::PagePeople));
        // The forward button has left the page, so the animal is opened again. The block now has
        // to come from the stored column and not from what the page remembered.
        m->open(pet);
        showTab(PetPage::TabIntake);
        QCOMPARE(tab.lbl_Agent->text(), QStringLiteral(" \nAnna Meyer\n\n Bonn"));

        Q_EMIT tab.pb_AgentX->Action();
        QCOMPARE(agent(), QString()); // the empty text, not NULL
        QVERIFY(tab.lbl_Agent->text().isEmpty());
        QVERIFY(tab.pb_AgentFind->isVisibleTo(&tab) && !tab.pb_AgentX->isVisibleTo(&tab));
    }

    void anAgentPickedBeforeTheFirstSaveIsStoredWithIt() {
        const QString anna =
            person(QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("Bonn"));
        // A new animal has no row in the pet table yet, so a picked agent cannot be written at
        // once. It waits in mCurrentAgentGUID until the first save inserts the record.
        m->window.Pet_New();
        m->data().tf_pet_Name->setText(QStringLiteral("Bella"));
        m->data().pm_pet_Genre->SelectValue(QStringLiteral("Cat"));
        m->data().pm_pet_Breed->SelectValue(QStringLiteral("Siamese"));
        m->data().pm_pet_State->SelectValue(QStringLiteral("Shelter"));
        showTab(PetPage::TabIntake);
        m->dialogs().pickAnswers = {anna};
        m->intake().pb_AgentFind->click();
        // The pick must not try to update the missing row, which would be reported as an error.
        QVERIFY(m->services().messages.isEmpty());
        QCOMPARE(m->page().mCurrentAgentGUID, anna);
        QVERIFY(m->page().Pet_Save());
        const QString guid = m->page().mShownGUID;
        QCOMPARE(PetStore(m->db()).record(guid)->text(QStringLiteral("agentGUID")), anna);
        // Later saves leave the column to the agent buttons.
        m->db().execute(QStringLiteral("UPDATE pet SET agentGUID = 'OTHER'"));
        m->data().tf_pet_Name->setText(QStringLiteral("Bella II"));
        QVERIFY(m->page().Pet_Save());
        QCOMPARE(PetStore(m->db()).record(guid)->text(QStringLiteral("agentGUID")),
                 QStringLiteral("OTHER"));
    }

    // ---------------------------------------------------------------- a new animal never saved

    void aNewAnimalNeverSavedLeavesNothingBehind_data() {
        QTest::addColumn<QString>("leaving");
        QTest::newRow("another new record") << QStringLiteral("new");
        QTest::newRow("another animal opened") << QStringLiteral("open");
        QTest::newRow("Cancel, Don't save") << QStringLiteral("cancel");
        QTest::newRow("window closed") << QStringLiteral("close");
    }
    // Pictures and links of a new animal are stored at once under the GUID the page has given it,
    // before there is a pet row. When the record is given up, those rows must be removed,
    // whichever of the four ways is taken, and without touching another animal's.
    void aNewAnimalNeverSavedLeavesNothingBehind() {
        QFETCH(QString, leaving);
        const QString stored = m->add(QStringLiteral("Rex"));
        const QString anna =
            person(QStringLiteral("Meyer"), QStringLiteral("Anna"), QStringLiteral("Bonn"));
        // A stored animal's own picture and link stay whatever happens.
        PictureStore(m->db()).insert(QStringLiteral("KEEP"), stored, "k", QStringLiteral("k.png"),
                                     QStringLiteral("/k.png"));
        LinkStore(m->db()).addLink(QStringLiteral("KEEPL"), anna, stored, QString(),
                                   QStringLiteral("k"));

        m->window.Pet_New();
        // Kept now, since leaving may put another GUID in its place, and the last checks still
        // need this one.
        const QString unsaved = m->page().mShownGUID;
        showTab(PetPage::TabPictures);
        drop(file(QStringLiteral("a.png"), "a"));
        // One row belongs to the stored animal and one to the new one; the same goes for the links
        // below.
        QCOMPARE(count(QStringLiteral("picture")), 2);
        showTab(PetPage::TabIntake);
        m->dialogs().pickAnswers = {anna};
        m->intake().pb_OwnerFind->click();
        QCOMPARE(count(QStringLiteral("people_x_pet")), 2);

        // The unsaved-changes question is answered "Don't save".
        m->services().answers = {Services::Alternate, Services::Alternate};
        // Two replies are queued above, so a way of leaving that asks more than once still gets
        // "Don't save".
        if (leaving == QLatin1String("new")) {
            m->window.Pet_New();
        } else if (leaving == QLatin1String("open")) {
            m->open(stored);
        } else if (leaving == QLatin1String("cancel")) {
            m->page().pb_CancelPet->click();
        } else {
            m->window.close();
        }
        QCOMPARE(count(QStringLiteral("picture")), 1);
        QCOMPARE(count(QStringLiteral("people_x_pet")), 1);
        // The counts alone would not show whose row went, so both animals are looked at by GUID.
        QVERIFY(PictureStore(m->db()).list(unsaved).empty());
        QCOMPARE(PictureStore(m->db()).list(stored).size(), size_t(1));
    }

    // Leaving the page by the side bar keeps the record to come back to,
    // with its files.
    void aSideBarTripKeepsTheNewRecordsFiles() {
        m->window.Pet_New();
        const QString unsaved = m->page().mShownGUID;
        showTab(PetPage::TabPictures);
        drop(file(QStringLiteral("a.png"), "a"));
        m->services().answers = {Services::Alternate};
        // Unlike the ways of leaving in the test before, this keeps the picture although the
        // question is answered "Don't save": the record is not given up yet.
        m->window.DoPanel_Central();
        QCOMPARE(m->window.currentPage(), int(MainWindow::PageCentral));
        QCOMPARE(count(QStringLiteral("picture")), 1);
        // The unsaved GUID is set again before the page is opened, and the page must still take
        // the record for a new one, though the pet table has no row for it.
        m->window.mCurrentPetGUID = unsaved;
        m->window.DoPanel_Pet();
        QVERIFY(m->page().mNewPet);
        QCOMPARE(pictures().RowCount(), 1);
    }

    void aSavedNewAnimalKeepsItsPicturesAndLinks() {
        m->window.Pet_New();
        m->data().tf_pet_Name->setText(QStringLiteral("Bella"));
        m->data().pm_pet_Genre->SelectValue(QStringLiteral("Cat"));
        m->data().pm_pet_Breed->SelectValue(QStringLiteral("Siamese"));
        m->data().pm_pet_State->SelectValue(QStringLiteral("Shelter"));
        showTab(PetPage::TabPictures);
        drop(file(QStringLiteral("a.png"), "a"));
        // The save makes the animal a stored one, so its picture no longer counts as left behind.
        QVERIFY(m->page().Pet_Save());
        m->window.DoPanel_PetList();
        // Starting another record removes the files of an unsaved one, as an earlier test shows.
        // Here it must leave the picture of the saved animal alone.
        m->window.Pet_New();
        QCOMPARE(count(QStringLiteral("picture")), 1);
    }
};

int main(int argc, char** argv) {
    // The application object comes first and outlives the test object, whose functions reach the
    // program through app().
    App application(argc, argv);
    TestPetSublists test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pet_sublists.moc"
