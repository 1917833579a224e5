// The value lists, breeds, user accounts, registry setup and backup pages:
// the eight value lists as one table (filled as entered, "+" and editing
// through the value editor, "-" and Delete after a question, a refused or
// vanished delete reported); the breeds searched as typed, opened, edited in
// the shared editor and deleted; the accounts with flags that only show; the
// registry button; the backups listed, a backup named from the clock, File >
// Backup from another page, a restore asked for, refused while another window
// is open, replacing the database or failing with the reason (naming the
// safety backup, in English and German, also when the replacement, the
// opening or the put-back fails); a backup of a
// newer version asked about a second time, Cancel the default (and a
// cancelled restore told with its safety backup); the keys on
// the progress window of a backup or restore (only Escape and a click on
// Cancel end it, and a cancel is told). Where the controls stand at the
// designed and at a larger size, and the Tab key's order.

#include "LayoutCheck.h"
#include "Leftovers.h"
#include "PageFixture.h"
#include "Patience.h"
#include "ProgressKeys.h"
#include "TestFiles.h"

#include "app/BackupRestore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "controls/Canvas.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "controls/TQSourceList.h"
#include "db/BreedStore.h"
#include "db/UserStore.h"
#include "db/ValueListStore.h"
#include "mainwindow/pages/AccountsPage.h"
#include "mainwindow/pages/BackupPage.h"
#include "mainwindow/pages/GenrePage.h"
#include "mainwindow/pages/PetDataTab.h"
#include "mainwindow/pages/PetPage.h"
#include "mainwindow/pages/TassoPage.h"
#include "mainwindow/pages/ValueListGroup.h"
#include "mainwindow/pages/ValueListsPage.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/PrefsStrings.h"
#include "text/strings/RegistryStrings.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace FormAnchors;

Q_DECLARE_METATYPE(BackupRestore::Step)

namespace {

QStringList rowTexts(const myListBox& list) {
    return column(list, 0);
}

// The eight lists: their role and list name.
struct ListCase {
    const char* role;
    QString (*name)(const QString&);
};

const ListCase kLists[] = {
    {"PetGenre", Strings::kVL_PetGenre},     {"PetHousing", Strings::kVL_PetHousing},
    {"PetIntake", Strings::kVL_PetIntake},   {"PetRehome", Strings::kVL_PetRehome},
    {"PetState", Strings::kVL_PetState},     {"PeopleCom", Strings::kVL_PeopleCom},
    {"PeopleContact", Strings::kVL_Contact}, {"PeopleState", Strings::kVL_PeopleState},
};

// Holds the work of a backup or restore at its `n`th statement on a thread
// other than the window's until released: its progress window shows and
// takes keys meanwhile.
class HeldWork {
public:
    explicit HeldWork(int n) {
        Database::setTracer([this, n](const QString&) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread() || ++m_seen != n)
                return;
            m_holding = true;
            while (!m_released)
                QThread::msleep(5);
            m_holding = false;
        });
    }
    ~HeldWork() {
        release();
        Database::setTracer({});
    }
    HeldWork(const HeldWork&) = delete;
    HeldWork& operator=(const HeldWork&) = delete;

    bool holding() const { return m_holding; }
    void release() { m_released = true; }

private:
    std::atomic<int> m_seen{0};
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_released{false};
};

} // namespace

class TestAdminPages : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    RecordingDialogs& dialogs() { return m_fixture->dialogs; }

    QStringList entries(const QString& list) {
        QStringList names;
        for (const ValueListStore::Item& item : ValueListStore(db()).items(list))
            names.append(item.name);
        return names;
    }
    static ValueListGroup* group(MainWindow& window, const QString& role) {
        return window.findChild<ValueListGroup*>("group_" + role);
    }

    // A file in Documents for a restore to choose: a backup of the database
    // as it is now, or a shopping list named like a backup. Answers its name;
    // empty when it could not be made.
    QString toRestore(bool goodFile) {
        if (goodFile)
            return BackupRestore::backup(*app(), documents(),
                                         QDateTime(QDate(2025, 1, 1), QTime(8, 0)))
                .fileName;
        const QString name = "ptl3_backup_notes.sqlite";
        return writeFile(documents() + '/' + name, "a shopping list") ? name : QString();
    }

    // What the progress window's keys are tried on.
    enum class Work { PageBackup, MenuBackup, RestoreWhileBackingUp, RestoreWhileChecking };

    // The progress window of a backup or restore, while it shows.
    static QProgressDialog* shownProgress() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("OperationProgress") && widget->isVisible())
                return qobject_cast<QProgressDialog*>(widget);
        return nullptr;
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<PageFixture>(); }
    void cleanup() {
        Database::setTracer({});
        BackupRestore::setFaultHook({});
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        m_fixture.reset();
    }

    // ---- value lists

    void everyValueList_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("list");
        for (const ListCase& list : kLists)
            QTest::newRow(list.role) << QString::fromLatin1(list.role) << list.name({});
    }

    void everyValueList() {
        QFETCH(QString, role);
        QFETCH(QString, list);
        MainWindow window{app()->windowServices()};
        window.DoPanel_ValueLists();
        QCOMPARE(window.currentPage(), int(MainWindow::PageValueLists));
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PageValueLists));
        auto* box = control<myListBox>(window, qPrintable("lb_" + role));
        auto* button = control<SegmentedButton>(window, qPrintable("sg_" + role));
        QCOMPARE(control<QLabel>(window, qPrintable("lbl_" + role))->text(), list);
        QCOMPARE(button->SegmentTitle(0), QStringLiteral("+"));
        QCOMPARE(button->SegmentTitle(1), QStringLiteral("-"));
        QCOMPARE(button->SegmentHelp(0), Strings::kLB_PlusHelp());
        QCOMPARE(button->SegmentHelp(1), Strings::kLB_MinusHelp());
        QVERIFY(!box->HasHeading());

        // Filled as entered, the entry's ID as tag, nothing chosen, "-" off.
        const QList<ValueListStore::Item> items = ValueListStore(db()).items(list);
        QVERIFY(!items.isEmpty());
        QCOMPARE(rowTexts(*box), entries(list));
        QCOMPARE(box->RowTag(0).toLongLong(), items.first().id);
        QCOMPARE(box->ListIndex(), -1);
        QVERIFY(!button->SegmentEnabled(1));

        // "+": the editor for a new entry of this list; the list refilled.
        dialogs().whileOpen = [&](const RecordingDialogs::Call&) {
            ValueListStore(db()).insert(list, "Zz new");
        };
        button->Pressed(0);
        dialogs().whileOpen = nullptr;
        QCOMPARE(dialogs().calls.last(), (RecordingDialogs::Call{"newValue", {list}}));
        QCOMPARE(rowTexts(*box).last(), QStringLiteral("Zz new"));

        // Opening a row: the editor for that entry; refilled, nothing chosen.
        box->setListIndex(1);
        QVERIFY(button->SegmentEnabled(1));
        Q_EMIT box->openRequested(1);
        QCOMPARE(dialogs().calls.last(),
                 (RecordingDialogs::Call{"editValue", {QString::number(items.at(1).id), list}}));
        QCOMPARE(box->ListIndex(), -1);
        QVERIFY(!button->SegmentEnabled(1));

        // "-" with nothing chosen: nothing, not even a question.
        button->Pressed(1);
        QVERIFY(services().alerts.isEmpty());

        // "-" on the new entry: Cancel keeps it chosen, Delete deletes it.
        const int last = box->RowCount() - 1;
        box->setListIndex(last);
        services().answers = {Services::Cancel};
        button->Pressed(1);
        QCOMPARE(services().alerts.size(), 1);
        QCOMPARE(services().alerts.first().text, Strings::kDelete_Warning());
        QCOMPARE(services().alerts.first().buttons.mid(0, 2),
                 (QStringList{Strings::kDelete(), Strings::kCancel()}));
        QCOMPARE(box->ListIndex(), last);
        QVERIFY(entries(list).contains("Zz new"));
        button->Pressed(1);
        QVERIFY(!entries(list).contains("Zz new"));
        QCOMPARE(rowTexts(*box), entries(list));
        QCOMPARE(box->ListIndex(), -1);
        QVERIFY(!button->SegmentEnabled(1));
        QCOMPARE(services().beeps, 2);
    }

    void valueListContextMenu() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_ValueLists();
        ValueListGroup* rehome = group(window, "PetRehome");
        QMenu below;
        QVERIFY(!rehome->ConstructContextualMenu(&below, -1));
        QVERIFY(below.isEmpty());
        QMenu menu;
        QVERIFY(rehome->ConstructContextualMenu(&menu, 2));
        QCOMPARE(itemTexts(menu), (QStringList{Strings::kEdit(), "-", Strings::kDelete()}));
        // The row right-clicked is the row acted on.
        QCOMPARE(rehome->list->ListIndex(), 2);
        QVERIFY(!rehome->ContextualMenuAction(nullptr));
        QVERIFY(rehome->ContextualMenuAction(itemNamed(menu, Strings::kEdit())));
        QCOMPARE(dialogs().calls.last().method, QStringLiteral("editValue"));
        QCOMPARE(dialogs().calls.last().arguments.last(), QStringLiteral("Petrehome"));

        rehome->list->setListIndex(2);
        QVERIFY(rehome->ContextualMenuAction(itemNamed(menu, Strings::kDelete())));
        QCOMPARE(entries("Petrehome"), (QStringList{"Adoption", "Return to holder"}));
    }

    void aRefusedOrVanishedDeleteIsReported() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_ValueLists();
        ValueListGroup* rehome = group(window, "PetRehome");
        QMenu menu;
        rehome->ConstructContextualMenu(&menu, 0);
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith("DELETE FROM valuelist"))
                throw DatabaseError(8, "attempt to write a readonly database");
        });
        QVERIFY(!rehome->ContextualMenuAction(itemNamed(menu, Strings::kDelete())));
        Database::setTracer({});
        QCOMPARE(
            services().messages,
            QStringList{"Error deleting from valuelist: attempt to write a readonly database"});
        QCOMPARE(rehome->list->RowCount(), 3);
        QCOMPARE(rehome->list->ListIndex(), 0);

        // Deleted meanwhile elsewhere: an error, not a success.
        db().execute("DELETE FROM valuelist WHERE ID = ?", {rehome->list->RowTag(0)});
        rehome->Pressed(1);
        QCOMPARE(services().messages.last(),
                 "Error deleting from valuelist: " + Strings::kError_RowGone());
    }

    void valueListsPlacesAndTabOrder() {
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        window.DoPanel_ValueLists();
        static constexpr LayoutCheck::Place places[] = {
            {"lbl_ValuelistsTitle", 228, 20, 100, 20, L | T},
            {"lbl_PetGenre", 232, 52, 120, 20, L | T},
            {"lb_PetGenre", 228, 74, 184, 300, L | T},
            {"sg_PetGenre", 232, 376, 48, 22, L | T},
            {"lbl_PetHousing", 428, 52, 120, 20, L | T},
            {"lb_PetHousing", 424, 74, 184, 300, L | T},
            {"sg_PetHousing", 424, 376, 48, 22, L | T},
            {"lbl_PetIntake", 624, 52, 120, 20, L | T},
            {"lb_PetIntake", 620, 74, 184, 300, L | T},
            {"sg_PetIntake", 620, 376, 48, 22, L | T},
            {"lbl_PetRehome", 820, 52, 120, 20, L | T},
            {"lb_PetRehome", 816, 74, 188, 300, L | T | R},
            {"sg_PetRehome", 816, 376, 48, 22, L | T},
            {"lbl_PetState", 232, 410, 120, 20, L | T},
            {"lb_PetState", 228, 435, 184, 289, L | T | B},
            {"sg_PetState", 228, 726, 48, 22, L | B},
            {"lbl_PeopleCom", 424, 410, 120, 20, L | T},
            {"lb_PeopleCom", 424, 435, 184, 289, L | T | B},
            {"sg_PeopleCom", 424, 726, 48, 22, L | B},
            {"lbl_PeopleContact", 624, 410, 120, 20, L | T},
            {"lb_PeopleContact", 620, 435, 184, 289, L | T | B},
            {"sg_PeopleContact", 620, 726, 48, 22, L | B},
            {"lbl_PeopleState", 820, 410, 120, 20, L | T},
            {"lb_PeopleState", 816, 435, 188, 289, L | T | R | B},
            {"sg_PeopleState", 816, 726, 48, 22, L | B},
        };
        const QStringList misplaced = LayoutCheck::misplaced(window, places);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
        QStringList order;
        for (const char* role : {"PetGenre", "PetHousing", "PetIntake", "PetRehome", "PetState",
                                 "PeopleCom", "PeopleContact", "PeopleState"})
            order << QStringLiteral("lb_%1").arg(role) << QStringLiteral("sg_%1").arg(role);
        QCOMPARE(LayoutCheck::tabChain(window, "lb_PetGenre", int(order.size())), order);
    }

    // ---- breeds

    void breedsSearchedAsTyped() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_Genre();
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PageGenre));
        GenrePage* page = window.genre();
        myListBox* list = page->lb_PrefsGenre;
        const qint64 all = ListData::count(db(), "breed");
        QCOMPARE(list->RowCount(), int(all));
        QCOMPARE(list->Heading(0), Strings::kPet_Genre());
        QCOMPARE(list->Heading(1), Strings::kPet_Breed());
        QCOMPARE(page->sc_Genre->PlaceHolderText(), Strings::kPet_Breed());
        QVERIFY(!page->sc_Genre->HasMenu());
        // Each keystroke narrows the list.
        QTest::keyClicks(page->sc_Genre, "terr");
        const int terr = list->RowCount();
        QVERIFY(terr > 0 && terr < all);
        QTest::keyClicks(page->sc_Genre, "ier x");
        QCOMPARE(list->RowCount(), 0);
        QTest::keyClick(page->sc_Genre, Qt::Key_Backspace);
        QTest::keyClick(page->sc_Genre, Qt::Key_Backspace);
        for (int row = 0; row < list->RowCount(); ++row)
            QVERIFY(list->Cell(row, 1).contains("terrier", Qt::CaseInsensitive));
        // The search text stays when the page is left and shown again.
        window.DoPanel_Central();
        window.DoPanel_Genre();
        QCOMPARE(page->sc_Genre->Text(), QStringLiteral("terrier"));
        QVERIFY(list->RowCount() < all);
        page->sc_Genre->clear();
        QCOMPARE(list->RowCount(), int(all));
    }

    void breedsOpenedEditedAndDeleted() {
        db().execute("DELETE FROM breed");
        BreedStore breeds(db());
        const qint64 agama = breeds.insert("Lizard", "Agama");
        const qint64 python = breeds.insert("Snake", "Python");
        MainWindow window{app()->windowServices()};
        window.DoPanel_Genre();
        GenrePage* page = window.genre();
        myListBox* list = page->lb_PrefsGenre;
        QCOMPARE(column(*list, 1), (QStringList{"Agama", "Python"}));

        // New: the editor, waited for; the list refilled.
        QVERIFY(page->sg_Genre->SegmentEnabled(0));
        dialogs().whileOpen = [&](const RecordingDialogs::Call&) {
            breeds.insert("Bird", "Macaw");
        };
        page->sg_Genre_Pressed(0);
        dialogs().whileOpen = nullptr;
        QCOMPARE(dialogs().calls.last().method, QStringLiteral("newBreed"));
        QCOMPARE(column(*list, 1), (QStringList{"Macaw", "Agama", "Python"}));

        // A double-click: the editor for that breed, waited for.
        list->setListIndex(1);
        Q_EMIT list->openRequested(1);
        QCOMPARE(dialogs().calls.last(),
                 (RecordingDialogs::Call{"editBreed", {QString::number(agama)}}));
        QCOMPARE(list->ListIndex(), -1);

        // The context menu's Edit: the shared editor, not waited for; its
        // save reaches the list through the reload flag.
        QMenu menu;
        QVERIFY(!page->lb_PrefsGenre_ConstructContextualMenu(&menu, -1));
        QVERIFY(page->lb_PrefsGenre_ConstructContextualMenu(&menu, 2));
        QCOMPARE(itemTexts(menu), (QStringList{Strings::kEdit(), "-", Strings::kDelete()}));
        QVERIFY(page->lb_PrefsGenre_ContextualMenuAction(itemNamed(menu, Strings::kEdit())));
        QCOMPARE(dialogs().calls.last(),
                 (RecordingDialogs::Call{"editBreedShared", {QString::number(python)}}));
        breeds.update(python, "Snake", "Ball python");
        window.reload_LB_Genre = true;
        QCOMPARE(list->Cell(2, 1), QStringLiteral("Python"));
        window.Reload_LB();
        QCOMPARE(list->Cell(2, 1), QStringLiteral("Ball python"));
        QVERIFY(!window.reload_LB_Genre);

        // Delete: asked first; an animal keeps the breed's text.
        ListData::pet(db(), {{"name", "Spike"}, {"breed", "Agama"}});
        list->setListIndex(1);
        services().answers = {Services::Cancel};
        QVERIFY(page->lb_PrefsGenre_ContextualMenuAction(itemNamed(menu, Strings::kDelete())));
        QCOMPARE(list->RowCount(), 3);
        QVERIFY(page->lb_PrefsGenre_ContextualMenuAction(itemNamed(menu, Strings::kDelete())));
        QCOMPARE(column(*list, 1), (QStringList{"Macaw", "Ball python"}));
        QCOMPARE(db().select("SELECT breed FROM pet").text("breed"), QStringLiteral("Agama"));
        // A refused delete is reported; the row stays.
        list->setListIndex(0);
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith("DELETE FROM breed"))
                throw DatabaseError(5, "database is locked");
        });
        QVERIFY(!page->lb_PrefsGenre_ContextualMenuAction(itemNamed(menu, Strings::kDelete())));
        Database::setTracer({});
        QCOMPARE(services().messages.last(),
                 QStringLiteral("Error deleting from breed: database is locked"));
        QCOMPARE(list->RowCount(), 2);
    }

    void breedsPrintAndIcon() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_Genre();
        QVERIFY(window.genre()->sg_Genre->SegmentEnabled(1));
        window.genre()->sg_Genre_Pressed(1);
        QCOMPARE(dialogs().calls.last().method, QStringLiteral("printList"));
        window.genre()->cv_Genre_DoubleClick(1, 1);
        QCOMPARE(dialogs().calls.last().method, QStringLiteral("about"));
    }

    // ---- user accounts and registry setup

    void accountsListed() {
        db().execute("INSERT INTO user (GUID, name, email, admin, active) VALUES "
                     "('G1', 'Zora', 'z@example.org', 0, 1), ('G2', 'Adam', NULL, 2, 0)");
        MainWindow window{app()->windowServices()};
        const TQSourceListItem* before = window.NavigationList->selectedItem();
        window.DoPanel_Accounts();
        QCOMPARE(window.currentPage(), int(MainWindow::PageAccounts));
        QCOMPARE(window.NavigationList->selectedItem(), before); // no item of its own
        AccountsPage* page = window.accounts();
        myListBox* list = page->lb_User;
        QCOMPARE(column(*list, 0), (QStringList{"Administrator", "Zora", "Adam"}));
        QCOMPARE(list->RowTag(1).toString(), QStringLiteral("G1"));
        QCOMPARE(list->ColumnType(2), myListBox::CellType::CheckBox);
        QCOMPARE(list->ColumnType(3), myListBox::CellType::CheckBox);
        QVERIFY(list->CellCheck(0, 2) && list->CellCheck(0, 3));
        QVERIFY(!list->CellCheck(1, 2) && list->CellCheck(1, 3));
        QVERIFY(!list->CellCheck(2, 2) && !list->CellCheck(2, 3));
        // The flags only show: clicks on them are taken, the others are not.
        QVERIFY(page->lb_User_CellClick(1, 2) && page->lb_User_CellClick(1, 3));
        QVERIFY(!page->lb_User_CellClick(1, 0) && !page->lb_User_CellClick(1, 1));
        QCOMPARE(page->sg_User->SegmentHelp(0), Strings::kSG_NewHelp());

        // A row opens in the user dialog; the list is refilled after it.
        list->setListIndex(1);
        Q_EMIT list->openRequested(1);
        QCOMPARE(dialogs().calls.last(), (RecordingDialogs::Call{"editUser", {"G1"}}));
        QCOMPARE(list->ListIndex(), -1);

        // A new account saved in the shared dialog reaches the list through
        // the reload flag.
        page->sg_User_Pressed(0);
        QCOMPARE(dialogs().calls.last().method, QStringLiteral("newUser"));
        db().execute("INSERT INTO user (GUID, name) VALUES ('G3', 'Neu')");
        window.reload_LB_User = true;
        window.Reload_LB();
        QCOMPARE(column(*list, 0).last(), QStringLiteral("Neu"));
        QVERIFY(!window.reload_LB_User);
    }

    void accountsPlacesAndTabOrder() {
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        window.DoPanel_Accounts();
        static constexpr LayoutCheck::Place places[] = {
            {"lb_User", 209, 76, 814, 692, L | T | R | B},
            {"cv_User", 220, 20, 48, 48, L | T},
            {"lbl_UserInfo", 280, 42, 718, 20, L | T},
            {"sg_User", 804, 40, 200, 24, T | R},
        };
        const QStringList misplaced = LayoutCheck::misplaced(window, places);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
        QCOMPARE(LayoutCheck::tabChain(window, "sg_User", 2), (QStringList{"sg_User", "lb_User"}));
    }

    void registrySetup() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_Tasso();
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PageTasso));
        TassoPage* page = window.tasso();
        QCOMPARE(page->lbl_Tasso->text(), Strings::kTasso());
        QCOMPARE(page->Label1->text(), Strings::kTasso_Help());
        QVERIFY(page->pb_Tasso->isEnabled());
        QTest::mouseClick(page->pb_Tasso, Qt::LeftButton);
        QTest::mouseClick(page->pb_Tasso, Qt::LeftButton);
        QCOMPARE(dialogs().methods(), (QStringList{"tassoRegister", "tassoRegister"}));
    }

    // ---- backup and restore

    void backupsListedNewestFirst() {
        QDir().mkpath(documents());
        const QDateTime noon(QDate(2025, 6, 30), QTime(12, 0));
        for (int i = 0; i < 3; ++i) {
            QFile file(documents() + QStringLiteral("/ptl3_backup_%1.sqlite").arg(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write("x"), 1);
            QVERIFY(file.flush());
            const QDateTime written = noon.addSecs(-600 * (i == 1 ? 0 : i + 1));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
            QCOMPARE(file.fileTime(QFileDevice::FileModificationTime), written);
        }
        QVERIFY(QDir(documents()).mkdir("ptl3_backups"));
        QVERIFY(QFile(documents() + "/my ptl3_backup.sqlite").open(QIODevice::WriteOnly));
        MainWindow window{app()->windowServices()};
        window.DoPanel_Backup();
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PageBackup));
        BackupPage* page = window.backup();
        QStringList rows;
        for (int row = 0; row < page->pm_Backup->RowCount(); ++row)
            rows.append(page->pm_Backup->List(row));
        QCOMPARE(rows, (QStringList{"ptl3_backup_1.sqlite", "ptl3_backup_0.sqlite",
                                    "ptl3_backup_2.sqlite"}));
        QCOMPARE(page->pm_Backup->ListIndex(), -1);
        QVERIFY(!page->pb_Restore->isEnabled());
        page->pm_Backup->setListIndex(1);
        QVERIFY(page->pb_Restore->isEnabled());
        // Shown again: nothing chosen, so nothing to restore.
        window.DoPanel_Central();
        window.DoPanel_Backup();
        QCOMPARE(page->pm_Backup->ListIndex(), -1);
        QVERIFY(!page->pb_Restore->isEnabled());
    }

    void backupFromThePageAndFromTheMenu() {
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(21, 0, 0));
        MainWindow window{app()->windowServices()};
        window.DoPanel_Backup();
        QTest::mouseClick(window.backup()->pb_Backup, Qt::LeftButton);
        const QString name = "ptl3_backup_2025-06-30 21-00-00.sqlite";
        QCOMPARE(services().messages, QStringList{Strings::kPrefs_BackupFinished() + name});
        QVERIFY(QFile::exists(documents() + '/' + name));
        // Listed once the page is shown again.
        QCOMPARE(window.backup()->pm_Backup->RowCount(), 0);
        window.DoPanel_Backup();
        QCOMPARE(window.backup()->pm_Backup->RowCount(), 1);

        // File > Backup on another page with unsaved edits asks nothing and
        // leaves the page as it is.
        window.DoPanel_Prefs();
        control<QLineEdit>(window, "tf_PrefsCity")->setText("Edited");
        services().fixedNow = services().fixedNow.addSecs(61);
        QVERIFY(app()->_FileBackup_Action());
        QVERIFY(services().alerts.isEmpty());
        QCOMPARE(window.currentPage(), int(MainWindow::PagePrefs));
        QVERIFY(window.mChanged);
        QCOMPARE(services().messages.last(),
                 Strings::kPrefs_BackupFinished() + "ptl3_backup_2025-06-30 21-01-01.sqlite");
    }

    void aBackupThatFailsSaysWhy() {
        // A file stands where the Documents folder should be.
        QFile blocker(documents());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MainWindow window{app()->windowServices()};
        window.BackupSync();
        QCOMPARE(services().messages.size(), 1);
        QVERIFY(services().messages.first().startsWith(Strings::kError_Backup()));
        QVERIFY(services().beeps > 0);
    }

    void restore_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("otherWindow");
        QTest::addColumn<bool>("goodFile");
        QTest::addColumn<bool>("restored");
        QTest::newRow("Restore") << int(Services::Action) << false << true << true;
        QTest::newRow("Cancel") << int(Services::Cancel) << false << true << false;
        QTest::newRow("another window open") << int(Services::Action) << true << true << false;
        QTest::newRow("not a backup") << int(Services::Action) << false << false << false;
    }

    void restore() {
        QFETCH(int, answer);
        QFETCH(bool, otherWindow);
        QFETCH(bool, goodFile);
        QFETCH(bool, restored);
        QDir().mkpath(documents());
        db().execute("UPDATE prefs SET name = 'Before', street = 'Weg 1', zip = '1', city = 'A'");
        const QString rex = ListData::pet(db(), {{"name", "Rex"}});
        const QString chosen = toRestore(goodFile);
        QVERIFY(!chosen.isEmpty());
        db().execute("UPDATE prefs SET name = 'After'");
        ListData::pet(db(), {{"name", "Later"}});
        ValueListStore(db()).insert(Strings::kVL_PetGenre(), "Axolotl");
        app()->LoadShelterValues();
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(21, 0));

        MainWindow window{app()->windowServices()};
        window.show();
        window.mCurrentPetGUID = rex;
        window.DoPanel_Backup();
        BackupPage* page = window.backup();
        page->pm_Backup->SelectValue(chosen);
        QDialog other;
        if (otherWindow) {
            other.show();
            WAIT_EXPOSED(&other);
        }
        services().answers = {answer};
        QTest::mouseClick(page->pb_Restore, Qt::LeftButton);

        if (otherWindow) {
            QVERIFY(services().alerts.isEmpty());
            QCOMPARE(services().messages, QStringList{Strings::kRestore_OtherWindows()});
        } else {
            QCOMPARE(services().alerts.size(), 1);
            QCOMPARE(services().alerts.first().text, Strings::kRestore_Question().arg(chosen));
            QCOMPARE(services().alerts.first().buttons.mid(0, 2),
                     (QStringList{Strings::kRestore(), Strings::kCancel()}));
        }
        const int pets = int(ListData::count(db(), "pet"));
        // The animal record's genre popup holds the value list of the
        // database in use.
        QCOMPARE(window.pet()->data->pm_pet_Genre->findText("Axolotl") >= 0, !restored);
        if (restored) {
            // The control centre shows the restored shelter; no record of the
            // old database is current.
            QCOMPARE(window.currentPage(), int(MainWindow::PageCentral));
            QCOMPARE(control<QLabel>(window, "lbl_Address")->text(),
                     QStringLiteral("Before\nWeg 1\n1 A"));
            QCOMPARE(pets, 1);
            QVERIFY(window.mCurrentPetGUID.isEmpty());
            QCOMPARE(services().messages, QStringList{Strings::kRestore_Done().arg(chosen)});
            QCOMPARE(services().explanations.last(), Strings::kRestore_DoneExplanation().arg(
                                                         "ptl3_backup_2025-06-30 21-00-00.sqlite"));
        } else {
            QCOMPARE(window.currentPage(), int(MainWindow::PageBackup));
            QCOMPARE(pets, 2);
            QCOMPARE(window.mCurrentPetGUID, rex);
            QCOMPARE(app()->mAddress.section('\n', 0, 0), QStringLiteral("After"));
        }
        if (!goodFile) {
            QCOMPARE(services().messages, QStringList{Strings::kRestore_Failed()});
            QVERIFY(services().explanations.last().startsWith(Strings::kRestore_WrongKey()));
            // The safety backup made first is listed now.
            QCOMPARE(page->pm_Backup->RowCount(), 2);
        }
        // The safety backup is there only when the restore went ahead.
        const bool safety = QFile::exists(documents() + "/ptl3_backup_2025-06-30 21-00-00.sqlite");
        QCOMPARE(safety, answer == Services::Action && !otherWindow);
    }

    void aRefusedRestoreNamesItsSafetyBackup_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("goodFile");
        QTest::addColumn<QList<BackupRestore::Step>>("failing");
        QTest::addColumn<bool>("unchanged"); // the database said to be open and unchanged
        using Step = BackupRestore::Step;
        for (const char* language : {"en", "de"}) {
            QTest::addRow("not a backup, %s", language)
                << language << false << QList<Step>{} << true;
            QTest::addRow("replacing the database file, %s", language)
                << language << true << QList<Step>{Step::Replace} << true;
            // The previous one put back: the message says so itself.
            QTest::addRow("opening the restored file, %s", language)
                << language << true << QList<Step>{Step::Open} << false;
            QTest::addRow("putting the previous one back, %s", language)
                << language << true << QList<Step>{Step::Open, Step::PutBack} << false;
        }
    }

    // A restore refused once its safety backup is written names that backup
    // in the interface language: a file that is no backup, a failed
    // replacement, a restored file that does not open, and a previous one
    // that cannot be put back, where the safety backup is the user's copy of
    // the database as it was and nothing is said to be unchanged. The file
    // named is there and holds the database as it was.
    void aRefusedRestoreNamesItsSafetyBackup() {
        QFETCH(QString, language);
        QFETCH(bool, goodFile);
        QFETCH(QList<BackupRestore::Step>, failing);
        QFETCH(bool, unchanged);
        Catalogue::setInterfaceLanguage(language);
        QDir().mkpath(documents());
        ListData::pet(db(), {{"name", "Rex"}});
        const QString chosen = toRestore(goodFile);
        QVERIFY(!chosen.isEmpty());
        ListData::pet(db(), {{"name", "Later"}});
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(21, 0));
        const QString safety = BackupRestore::fileName(services().fixedNow);
        BackupRestore::setFaultHook(
            [&failing](BackupRestore::Step step) { return failing.contains(step); });

        MainWindow window{app()->windowServices()};
        window.show();
        window.DoPanel_Backup();
        BackupPage* page = window.backup();
        page->pm_Backup->SelectValue(chosen);
        services().answers = {int(Services::Action)};
        QTest::mouseClick(page->pb_Restore, Qt::LeftButton);
        BackupRestore::setFaultHook({});

        QCOMPARE(services().messages, QStringList{Strings::kRestore_Failed()});
        const QString explanation = services().explanations.last();
        const QString named = Strings::kRestore_CancelledSafety().arg(safety);
        QVERIFY2(explanation.endsWith(named), qPrintable(explanation));
        QCOMPARE(explanation.contains(Strings::kRestore_Unchanged()), unchanged);
        if (language == QLatin1String("de"))
            QVERIFY(named != Strings::kRestore_CancelledSafety(QStringLiteral("en")).arg(safety));
        // The backup named opens under the key and holds both animals; the
        // page lists it.
        Database copy;
        copy.open(documents() + '/' + safety, AppCore::databaseKey(), Database::OpenMode::ReadOnly);
        QCOMPARE(ListData::count(copy, "pet"), 2);
        QCOMPARE(page->pm_Backup->RowCount(), 2);
    }

    void restoreOfANewerBackup_data() {
        QTest::addColumn<int>("answer"); // to the second question
        QTest::addColumn<bool>("restored");
        QTest::newRow("Cancel, the default") << int(Services::Action) << false;
        QTest::newRow("Restore anyway") << int(Services::Alternate) << true;
    }

    // A backup stamped by a newer version of Pawtrail: after the restore
    // question comes a second one, on which Return cancels. Cancelled, the
    // live file stays byte for byte as it was.
    void restoreOfANewerBackup() {
        QFETCH(int, answer);
        QFETCH(bool, restored);
        QDir().mkpath(documents());
        ListData::pet(db(), {{"name", "Rex"}});
        const QString chosen =
            BackupRestore::backup(*app(), documents(), QDateTime(QDate(2025, 1, 1), QTime(8, 0)))
                .fileName;
        {
            Database copy;
            copy.open(documents() + '/' + chosen, AppCore::databaseKey(),
                      Database::OpenMode::Existing);
            copy.execute("UPDATE version SET version = 99999");
        }
        ListData::pet(db(), {{"name", "Later"}});
        const QByteArray before = readFile(AppCore::databasePath());
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(21, 0));

        MainWindow window{app()->windowServices()};
        window.show();
        window.DoPanel_Backup();
        BackupPage* page = window.backup();
        page->pm_Backup->SelectValue(chosen);
        services().answers = {int(Services::Action), answer};
        QTest::mouseClick(page->pb_Restore, Qt::LeftButton);

        QCOMPARE(services().alerts.size(), 2);
        const FakeServices::Alert& newer = services().alerts.at(1);
        QCOMPARE(newer.icon, Services::Icon::Caution);
        QCOMPARE(newer.text, Strings::kRestore_NewerQuestion().arg(chosen));
        QCOMPARE(newer.explanation, Strings::kRestore_NewerExplanation());
        // Asked as a risky question: Cancel takes Return, "Restore anyway"
        // must be pressed.
        QCOMPARE(newer.buttons,
                 (QStringList{Strings::kCancel(), QString(), Strings::kRestore_Anyway()}));
        QCOMPARE(int(ListData::count(db(), "pet")), restored ? 1 : 2);
        if (restored) {
            QCOMPARE(window.currentPage(), int(MainWindow::PageCentral));
            QCOMPARE(services().messages, QStringList{Strings::kRestore_Done().arg(chosen)});
        } else {
            QCOMPARE(window.currentPage(), int(MainWindow::PageBackup));
            QVERIFY(readFile(AppCore::databasePath()) == before);
            // The safety backup made first is named and listed.
            QCOMPARE(services().messages, QStringList{Strings::kRestore_Cancelled()});
            QCOMPARE(services().explanations.last(),
                     Strings::kRestore_CancelledSafety().arg(
                         BackupRestore::fileName(services().fixedNow)));
            QCOMPARE(page->pm_Backup->RowCount(), 2);
        }
    }

    // ---- the keys on the progress window of a backup or restore

    void progressWindowKeys_data() {
        QTest::addColumn<int>("work");
        addProgressKeyColumns();
        const struct {
            Work work;
            const char* name;
        } works[] = {
            {Work::PageBackup, "Backup button"},
            {Work::MenuBackup, "File > Backup over another window"},
            {Work::RestoreWhileBackingUp, "Restore, backing up first"},
            {Work::RestoreWhileChecking, "Restore, checking the backup"},
        };
        for (const auto& work : works)
            for (const ProgressKey& key : kProgressKeys)
                QTest::addRow("%s, %s", work.name, key.name) << int(work.work) << key;
    }

    // While the progress window shows, its work waits on its thread; then a
    // key goes to the window as a typed one would. Return, Enter and Space
    // leave the work to end as it would have; Escape and a click on Cancel
    // end it with nothing written beside the Documents and the data folder,
    // the database as it was, and a message that says so.
    void progressWindowKeys() {
        QFETCH(int, work);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, cancels);
        const Work what = Work(work);
        const bool restoring =
            what == Work::RestoreWhileBackingUp || what == Work::RestoreWhileChecking;
        QDir().mkpath(documents());
        ListData::pet(db(), {{"name", "Rex"}});
        QString chosen;
        if (restoring) {
            chosen = BackupRestore::backup(*app(), documents(),
                                           QDateTime(QDate(2025, 1, 1), QTime(8, 0)))
                         .fileName;
            QVERIFY(!chosen.isEmpty());
        }
        ListData::pet(db(), {{"name", "Later"}});
        services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(21, 0));
        const QString written = "ptl3_backup_2025-06-30 21-00-00.sqlite";
        const QStringList documentsBefore = folderEntries(documents());
        const QStringList dataBefore = folderEntries(AppCore::dataFolder());
        const QByteArray liveBefore = readFile(AppCore::databasePath());

        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_ACTIVE(&window);
        window.DoPanel_Backup();
        BackupPage* page = window.backup();
        QDialog other; // another window of the program in front
        if (what == Work::MenuBackup) {
            other.show();
            WAIT_ACTIVE(&other);
        }

        // The work's statements on its own thread: opening the database
        // (and then the copy), then, of a restore, opening and checking
        // the backup.
        HeldWork held(what == Work::RestoreWhileChecking ? 3 : 1);
        bool pressed = false;
        bool cancelledAtOnce = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QProgressDialog* progress = shownProgress();
            if (pressed || !held.holding() || !progress)
                return;
            pressed = true;
            press(*progress, key, modifiers);
            cancelledAtOnce = progress->wasCanceled();
            held.release();
        });
        poll.start();
        // Should the window never show, the work goes on all the same.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [&] { held.release(); });
        giveUp.start(20000);
        if (what == Work::PageBackup) {
            QTest::mouseClick(page->pb_Backup, Qt::LeftButton);
        } else if (what == Work::MenuBackup) {
            QVERIFY(app()->_FileBackup_Action());
        } else {
            page->pm_Backup->SelectValue(chosen);
            services().answers = {int(Services::Action)};
            QTest::mouseClick(page->pb_Restore, Qt::LeftButton);
        }
        poll.stop();
        QVERIFY2(pressed, "the progress window did not show while the work waited");
        QCOMPARE(cancelledAtOnce, cancels);
        QVERIFY(!shownProgress());
        QVERIFY(db().isOpen());

        // What was written, and what the message says.
        const QStringList documentsAdded = newEntries(documents(), documentsBefore);
        const QStringList dataAdded = newEntries(AppCore::dataFolder(), dataBefore);
        QVERIFY2(dataAdded.isEmpty(), qPrintable(dataAdded.join(' ')));
        QCOMPARE(services().messages.size(), 1);
        const bool safetyWritten = restoring && (!cancels || what == Work::RestoreWhileChecking);
        if (!restoring && !cancels) {
            QCOMPARE(services().messages.first(), Strings::kPrefs_BackupFinished() + written);
        } else if (!restoring) {
            QCOMPARE(services().messages.first(), Strings::kBackup_Cancelled());
        } else if (!cancels) {
            QCOMPARE(services().messages.first(), Strings::kRestore_Done().arg(chosen));
        } else {
            QCOMPARE(services().messages.first(), Strings::kRestore_Cancelled());
            QCOMPARE(services().explanations.first(),
                     safetyWritten ? Strings::kRestore_CancelledSafety().arg(written) : QString());
        }
        if (restoring ? safetyWritten : !cancels) {
            QCOMPARE(documentsAdded, QStringList{written});
            // The backup opens under the key and holds both animals.
            Database copy;
            copy.open(documents() + '/' + written, AppCore::databaseKey(),
                      Database::OpenMode::ReadOnly);
            QCOMPARE(ListData::count(copy, "pet"), 2);
        } else {
            QVERIFY2(documentsAdded.isEmpty(), qPrintable(documentsAdded.join(' ')));
        }
        if (restoring && !cancels) {
            QCOMPARE(ListData::count(db(), "pet"), 1);
            QCOMPARE(window.currentPage(), int(MainWindow::PageCentral));
        } else {
            QVERIFY(readFile(AppCore::databasePath()) == liveBefore);
            QCOMPARE(ListData::count(db(), "pet"), 2);
        }
    }

    void backupPagePlacesAndTabOrder() {
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        window.DoPanel_Backup();
        static constexpr LayoutCheck::Place places[] = {
            {"lbl_BackupTitle", 228, 20, 160, 20, L | T},
            {"pb_Backup", 221, 52, 120, 20, L | T},
            {"lbl_BackupInfo", 353, 52, 651, 60, L | T | R},
            {"Separator6", 221, 124, 783, 4, L | T},
            {"lbl_Title", 228, 140, 320, 20, L | T | R},
            {"pm_Backup", 228, 172, 320, 20, L | T | R},
            {"lbl_Text", 228, 204, 776, 56, L | T | R | B},
            {"pb_Restore", 228, 272, 120, 20, L | T},
        };
        const QStringList misplaced = LayoutCheck::misplaced(window, places);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
    }

    void breedsAndRegistryPlaces() {
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        window.DoPanel_Genre();
        static constexpr LayoutCheck::Place breeds[] = {
            {"lbl_Genre", 280, 42, 320, 20, L | T},
            {"cv_Genre", 220, 20, 48, 48, L | T},
            {"sg_Genre", 804, 40, 200, 24, T | R},
            {"sc_Genre", 632, 41, 160, 22, T | R},
            {"lb_PrefsGenre", 209, 76, 814, 692, L | T | R | B},
        };
        QStringList misplaced = LayoutCheck::misplaced(window, breeds);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
        QCOMPARE(LayoutCheck::tabChain(window, "sc_Genre", 3),
                 (QStringList{"sc_Genre", "sg_Genre", "lb_PrefsGenre"}));

        window.DoPanel_Tasso();
        static constexpr LayoutCheck::Place registry[] = {
            {"lbl_Tasso", 228, 20, 120, 20, L | T},
            {"pb_Tasso", 228, 52, 156, 20, L | T},
            {"Label1", 558, 52, 446, 696, L | T | R | B},
        };
        misplaced = LayoutCheck::misplaced(window, registry);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestAdminPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_admin_pages.moc"
