// The preferences page: filled from the stored row with Save disabled and
// nothing marked as changed; every field's edit enabling Save and counting as
// unsaved; Save writing the page and the running program following (address,
// country, numbering, registry); a stored choice that a popup lacks kept by a
// save; a refused save keeping the edits; a missing row inserted; Cancel and
// the question on leaving; the logo taken from dropped pictures and PNG or
// JPEG files, refused for other drops and for files without a picture,
// removed with Delete and stored empty then; where every control stands at
// the designed and at a larger size, and the Tab key's order.

#include "LayoutCheck.h"
#include "PageFixture.h"
#include "Patience.h"

#include "app/FileTypes.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "controls/Canvas.h"
#include "controls/TQSourceList.h"
#include "db/PrefsStore.h"
#include "db/ValueListStore.h"
#include "mainwindow/pages/PrefsPage.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace FormAnchors;

namespace {

// Left half yellow, right half blue, so that a test can tell from single pixels whether a picture
// was scaled whole or cut. At 480 x 320 the colours meet at x = 240.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::yellow);
    return image;
}

// Carries one local file as a drag from a file manager does. Nothing is read here, so the file may
// hold anything.
std::unique_ptr<QMimeData> fileDrop(const QString& path) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

// The text fields and the text area with their columns.
struct TextField {
    // The member pointer lets one loop compare or set the column that belongs to a control, as
    // prefs.*field.member.
    const char* control;
    QString PrefsStore::Prefs::*member;
};

// The order counts: the save test writes "value 1", "value 2" and so on by position and expects
// name, street, ZIP and city as values 1, 3, 4 and 5 in the address. New fields belong at the end,
// or that expectation has to change too.
const TextField kTextFields[] = {
    {"tf_PrefsName", &PrefsStore::Prefs::name},
    {"tf_PrefsChairman", &PrefsStore::Prefs::chairman},
    {"tf_PrefsStreet", &PrefsStore::Prefs::street},
    {"tf_PrefsZIP", &PrefsStore::Prefs::zip},
    {"tf_PrefsCity", &PrefsStore::Prefs::city},
    {"tf_PrefsRegister", &PrefsStore::Prefs::registerNumber},
    {"tf_PrefsTaxNo", &PrefsStore::Prefs::taxNumber},
    {"tf_PrefsVatID", &PrefsStore::Prefs::vatNumber},
    {"ta_PrefsOthers", &PrefsStore::Prefs::other},
    {"tf_PrefsPhone", &PrefsStore::Prefs::phone},
    {"tf_PrefsFax", &PrefsStore::Prefs::fax},
    {"tf_PrefsMobile", &PrefsStore::Prefs::mobile},
    {"tf_PrefsMail", &PrefsStore::Prefs::email},
    {"tf_PrefsHomepage", &PrefsStore::Prefs::homepage},
    {"tf_PrefsBank", &PrefsStore::Prefs::bank},
    {"tf_PrefsIBAN", &PrefsStore::Prefs::iban},
    {"tf_PrefsBIC", &PrefsStore::Prefs::bic},
    {"tf_PrefsSEPA", &PrefsStore::Prefs::sepaNumber},
    {"tf_PrefsPaypal", &PrefsStore::Prefs::paypal},
};

} // namespace

// Each test starts with one stored preferences row, makes its own window, shows the page and edits
// controls by their names. What was saved is read back through a new store on the same database,
// not from the page, so a value that merely stayed on screen cannot pass as saved. The text fields
// are covered by loops over the table above; the three popups and the logo have their own steps.
// Failing statements are played by a tracer that throws.
class TestPrefsPage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;
    // Belongs to the test object and not to the fixture, so files outlive a single test; a test
    // that uses a name again writes the file anew.
    QTemporaryDir m_files;

    Database& db() { return m_fixture->db(); }
    FakeServices& services() { return m_fixture->services; }
    PrefsStore::Prefs stored() { return PrefsStore(db()).read(); }
    void store(const PrefsStore::Prefs& prefs) { PrefsStore(db()).save(prefs, "GUID"); }

    // A stored shelter: the seeded row with the values tests look for.
    PrefsStore::Prefs shelter() {
        // Starts from the seeded row, so columns not set here, such as the numbering, keep a value
        // that the page can show.
        PrefsStore::Prefs prefs = stored();
        prefs.name = "Tierhilfe";
        prefs.street = "Weg 1";
        prefs.zip = "12345";
        prefs.city = "Stadt";
        prefs.country = "AT";
        prefs.petRegister = "IFTA";
        // The line break checks that the text area's content comes through whole.
        prefs.other = "Two\nlines";
        return prefs;
    }

    // The text area is tried first: the lookup by type gives null for a line edit, and the second
    // lookup then has to find one. A name that belongs to neither kind must not be passed.
    static QString text(MainWindow& window, const char* name) {
        if (auto* area = control<QPlainTextEdit>(window, name))
            return area->toPlainText();
        return control<QLineEdit>(window, name)->text();
    }
    // Replaces the whole text instead of adding to it, and without key events: setText() sends
    // textChanged but not textEdited, so the page has to react to the former. Setting the text a
    // line edit already has sends nothing; a test that wants an edit must pass a different text.
    static void type(MainWindow& window, const char* name, const QString& text) {
        auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* area = qobject_cast<QPlainTextEdit*>(widget))
            area->setPlainText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(text);
    }
    QString file(const QString& name, const QByteArray& format) {
        const QString path = m_files.filePath(name);
        // An empty format asks for a file that is no picture whatever its name says; otherwise the
        // format passed, not the file's ending, decides how the picture is written.
        if (format.isEmpty()) {
            QFile junk(path);
            junk.open(QIODevice::WriteOnly);
            junk.write("this is no picture at all");
        } else {
            picture(480, 320).save(path, format.constData());
        }
        return path;
    }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<PageFixture>();
        store(shelter());
    }
    // The tracer is removed here as well, because a failed check leaves the test function at once,
    // before its own line that removes it. Otherwise the next test's fixture would run into it.
    void cleanup() {
        Database::setTracer({});
        m_fixture.reset();
    }

    // ---- showing and editing

    void showingFillsThePageWithSaveDisabled() {
        MainWindow window{app()->windowServices()};
        PrefsPage* page = window.prefs();
        // Before the first showing Save is off and the numbering popup holds
        // the list's name.
        QVERIFY(!page->pb_SavePrefs->isEnabled());
        QCOMPARE(page->pm_PrefsNumber->Text(), Strings::kVL_PrefsNumber());

        window.DoPanel_Prefs();
        QCOMPARE(window.currentPage(), int(MainWindow::PagePrefs));
        // The side bar's selection has to follow the page method, not just a click in the side
        // bar.
        QCOMPARE(window.NavigationList->selectedItem(),
                 window.navigationItem(MainWindow::PagePrefs));
        const PrefsStore::Prefs prefs = stored();
        for (const TextField& field : kTextFields)
            QCOMPARE(text(window, field.control), prefs.*field.member);
        QCOMPARE(page->pm_PrefsCountry->Text(), QStringLiteral("AT"));
        QCOMPARE(page->pm_PetRegister->Text(), QStringLiteral("IFTA"));
        // The numbering schemes of the interface language, the stored one chosen.
        const QStringList schemes =
            ValueListStore(db()).entriesAsEntered(Strings::kVL_PrefsNumber());
        // More than one scheme is needed further down, where the save test chooses row 1.
        QVERIFY(schemes.size() > 1);
        // The row count also shows that a stored scheme found in the list is selected there and
        // not added a second time.
        QCOMPARE(page->pm_PrefsNumber->RowCount(), schemes.size());
        for (int row = 0; row < schemes.size(); ++row)
            QCOMPARE(page->pm_PrefsNumber->List(row), schemes.at(row));
        QCOMPARE(page->pm_PrefsNumber->Text(), prefs.numbering);
        // Filling the controls changes their contents just as a user would; the page must not take
        // that for an edit.
        QVERIFY(!page->pb_SavePrefs->isEnabled());
        QVERIFY(!window.mChanged);
    }

    // One data row per text field and popup, named after the control, so a failure tells which one
    // is not connected. A field added to the table above is covered without further work.
    void anEditEnablesSaveAndCountsAsUnsaved_data() {
        QTest::addColumn<QString>("control");
        for (const TextField& field : kTextFields)
            QTest::newRow(field.control) << QString::fromLatin1(field.control);
        QTest::newRow("pm_PrefsCountry") << "pm_PrefsCountry";
        QTest::newRow("pm_PetRegister") << "pm_PetRegister";
        QTest::newRow("pm_PrefsNumber") << "pm_PrefsNumber";
    }

    void anEditEnablesSaveAndCountsAsUnsaved() {
        QFETCH(QString, control);
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        const QByteArray name = control.toLatin1();
        // The leading :: is needed because the local variable of the same name hides the function.
        // It gives null for the text fields, which then take the other branch.
        if (auto* popup = ::control<SelectablePopupMenu>(window, name.constData()))
            popup->setListIndex(popup->ListIndex() == 0 ? 1 : 0);
        else
            type(window, name.constData(), text(window, name.constData()) + "x");
        QVERIFY(window.prefs()->pb_SavePrefs->isEnabled());
        QVERIFY(window.mChanged);
        QVERIFY(window.canSaveShownPage());
    }

    void saveWritesThePageAndTheProgramFollows() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        PrefsPage* page = window.prefs();
        // Starts from the stored row, so the comparison after saving also catches a column that
        // the save changed without being asked, such as the logo.
        PrefsStore::Prefs expected = stored();
        int i = 0;
        for (const TextField& field : kTextFields) {
            const QString value = QStringLiteral("value %1").arg(++i);
            type(window, field.control, value);
            expected.*field.member = value;
        }
        // Both codes have to be among the popups' rows and differ from the stored "AT" and "IFTA",
        // or the save would prove nothing for these columns.
        page->pm_PrefsCountry->SelectValue("CH");
        page->pm_PetRegister->SelectValue("NDG");
        page->pm_PrefsNumber->setListIndex(1);
        expected.country = "CH";
        expected.petRegister = "NDG";
        // Read from the popup, as the scheme's wording depends on the interface language.
        expected.numbering = page->pm_PrefsNumber->Text();

        // A real click, which a disabled button would ignore: the edits above must have enabled
        // Save.
        QTest::mouseClick(page->pb_SavePrefs, Qt::LeftButton);
        QCOMPARE(stored(), expected);
        QVERIFY(!page->pb_SavePrefs->isEnabled());
        QVERIFY(!window.mChanged);
        QCOMPARE(window.currentPage(), int(MainWindow::PagePrefs));
        QVERIFY(services().messages.isEmpty());
        // The running program: the address as the control centre prints it,
        // a new person's country, new animals' numbering and registry.
        AppCore& core = *app();
        // Name, street, then ZIP and city on one line. The chairman, value 2, is not part of the
        // address.
        QCOMPARE(core.mAddress, QStringLiteral("value 1\nvalue 3\nvalue 4 value 5"));
        QCOMPARE(core.mCountry, QStringLiteral("CH"));
        QCOMPARE(core.mNumbering, expected.numbering);
        QCOMPARE(core.mPetRegister, QStringLiteral("NDG"));
        window.DoPanel_Central();
        // The label takes the new address when the control centre is shown again, without a
        // restart.
        QCOMPARE(control<QLabel>(window, "lbl_Address")->text(), core.mAddress);
    }

    // A stored choice that a popup lacks (another language's scheme, an old
    // registry, imported data) is shown and survives a save of other fields;
    // choosing a row replaces it.
    void storedChoicesThePopupsLackAreKept_data() {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("value");
        QTest::newRow("numbering") << "pm_PrefsNumber"
                                   << "JJJJ-ART-xxxx";
        QTest::newRow("country") << "pm_PrefsCountry"
                                 << "Deutschland";
        QTest::newRow("registry") << "pm_PetRegister"
                                  << "Old registry";
    }

    void storedChoicesThePopupsLackAreKept() {
        QFETCH(QString, popup);
        QFETCH(QString, value);
        // The column's name goes into the statement as text, since a placeholder can stand for a
        // value but not for a column. It is one of these three fixed names.
        const QString column = popup == "pm_PrefsNumber"    ? "numbering"
                               : popup == "pm_PrefsCountry" ? "country"
                                                            : "petregister";
        // Written past the store and before the window is made, the way imported data might
        // already be in the row when the page first reads it.
        db().execute(QStringLiteral("UPDATE prefs SET %1 = ?").arg(column), {value});
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        auto* menu = control<SelectablePopupMenu>(window, qPrintable(popup));
        // The popup shows the stored value although none of its rows has it.
        QCOMPARE(menu->Text(), value);
        // The edit is in another field on purpose: the save writes the whole row, and the popup
        // must hand back the value it shows, not an empty one.
        type(window, "tf_PrefsName", "Another name");
        QVERIFY(window.prefs()->Prefs_Save());
        QCOMPARE(db().select(QStringLiteral("SELECT %1 FROM prefs").arg(column)).text(column),
                 value);

        // Once a row is chosen, the kept value has to give way; a save that went on preferring the
        // old one would fail here.
        menu->setListIndex(0);
        const QString chosen = menu->Text();
        QVERIFY(window.prefs()->Prefs_Save());
        QCOMPARE(db().select(QStringLiteral("SELECT %1 FROM prefs").arg(column)).text(column),
                 chosen);
    }

    void aRefusedSaveKeepsEverything() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        // Remembered to show that a refused save leaves the running program on the old address as
        // well.
        const QString address = app()->mAddress;
        type(window, "tf_PrefsName", "Changed");
        // Fails the writing statement alone. Reading still works, so the page stays usable and the
        // stored row can be checked.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith("UPDATE prefs"))
                throw DatabaseError(13, "database or disk is full");
        });
        QVERIFY(!window.prefs()->Prefs_Save());
        Database::setTracer({});
        // The user sees the database's own words behind a fixed beginning, so the reason is not
        // lost.
        QCOMPARE(services().messages,
                 QStringList{"Error updating prefs: database or disk is full"});
        // Save stays enabled and the page counts as changed, so the user can try again without
        // typing anything anew.
        QVERIFY(window.prefs()->pb_SavePrefs->isEnabled());
        QVERIFY(window.mChanged);
        QCOMPARE(text(window, "tf_PrefsName"), QStringLiteral("Changed"));
        QCOMPARE(stored().name, QStringLiteral("Tierhilfe"));
        QCOMPARE(app()->mAddress, address);
        // Leaving the page with Save answered: the save fails again, the page stays.
        Database::setTracer([](const QString& sql) {
            if (sql.startsWith("UPDATE prefs"))
                throw DatabaseError(13, "database or disk is full");
        });
        // Action is the answer that saves. As that save fails too, the change of page must be
        // given up, or the edits would be gone.
        services().answers = {Services::Action};
        window.DoPanel_Central();
        Database::setTracer({});
        QCOMPARE(window.currentPage(), int(MainWindow::PagePrefs));
        QCOMPARE(text(window, "tf_PrefsName"), QStringLiteral("Changed"));
    }

    void aMissingRowIsInsertedBySave() {
        // Deleted before the window exists, so the page finds no row at all when it is shown.
        db().execute("DELETE FROM prefs");
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        QCOMPARE(text(window, "tf_PrefsName"), QString());
        QVERIFY(!window.prefs()->pb_SavePrefs->isEnabled());
        type(window, "tf_PrefsName", "Neu e.V.");
        // With no row to update, the save has to insert one; an update alone would change nothing
        // and the name would be lost.
        QVERIFY(window.prefs()->Prefs_Save());
        // Exactly one row, as the preferences are a single record.
        QCOMPARE(ListData::count(db(), "prefs"), 1);
        QCOMPARE(stored().name, QStringLiteral("Neu e.V."));
        QCOMPARE(app()->mAddress.section('\n', 0, 0), QStringLiteral("Neu e.V."));
    }

    void cancelDropsTheEditsAndAsksNothing() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        type(window, "tf_PrefsCity", "Elsewhere");
        // Cancel throws the edit away before it leaves the page. If it left first, the question
        // about unsaved changes would come up.
        QTest::mouseClick(window.prefs()->pb_CancelPrefs, Qt::LeftButton);
        QCOMPARE(window.currentPage(), int(MainWindow::PageCentral));
        QVERIFY(services().alerts.isEmpty());
        QVERIFY(!window.mChanged);
        QCOMPARE(stored().city, QStringLiteral("Stadt"));
        window.DoPanel_Prefs();
        // The page is filled from the database again on each showing, so the dropped text does not
        // come back.
        QCOMPARE(text(window, "tf_PrefsCity"), QStringLiteral("Stadt"));
    }

    // Both answers lead on to the page asked for; they differ in what is stored afterwards, the
    // typed city or the old one.
    void leavingWithEditsAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("city");
        QTest::newRow("Save") << int(Services::Action) << "Elsewhere";
        QTest::newRow("Don't save") << int(Services::Alternate) << "Stadt";
    }

    void leavingWithEditsAsks() {
        QFETCH(int, answer);
        QFETCH(QString, city);
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        type(window, "tf_PrefsCity", "Elsewhere");
        // Queued before the page method runs, because the question is asked and answered inside
        // that call.
        services().answers = {answer};
        window.DoPanel_ValueLists();
        QCOMPARE(services().alerts.size(), 1);
        QCOMPARE(services().alerts.first().text, Strings::kUnsaved_Warning());
        QCOMPARE(window.currentPage(), int(MainWindow::PageValueLists));
        QCOMPARE(stored().city, city);
        QVERIFY(!window.mChanged);
        // Back on the page: what is stored.
        window.DoPanel_Prefs();
        QCOMPARE(text(window, "tf_PrefsCity"), city);
        QVERIFY(!window.prefs()->pb_SavePrefs->isEnabled());
    }

    // ---- the logo

    void logoDrops_data() {
        // "taken" and "becomes" part ways in the last row: while dragging, the file's name is
        // enough for the canvas, and its content is looked at after the drop.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("taken");   // the canvas accepts the drag
        QTest::addColumn<bool>("becomes"); // it becomes the logo
        QTest::newRow("picture data") << "image" << true << true;
        QTest::newRow("a PNG file") << "png" << true << true;
        QTest::newRow("a JPEG file") << "jpg" << true << true;
        QTest::newRow("text") << "text" << false << false;
        QTest::newRow("a GIF file") << "gif" << false << false;
        QTest::newRow("a .png without a picture") << "junk" << true << false;
    }

    void logoDrops() {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        QFETCH(bool, becomes);
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        PrefsPage* page = window.prefs();
        std::unique_ptr<QMimeData> data;
        if (kind == "image") {
            data = std::make_unique<QMimeData>();
            data->setImageData(picture(480, 320));
        } else if (kind == "text") {
            data = std::make_unique<QMimeData>();
            data->setText("a logo");
        } else if (kind == "junk") {
            data = fileDrop(file("junk.png", {}));
        } else if (kind == "gif") {
            // Qt writes no GIF: a file of that name and type is enough here.
            QFile gif(m_files.filePath("logo.gif"));
            gif.open(QIODevice::WriteOnly);
            gif.write("GIF89a");
            data = fileDrop(gif.fileName());
        } else {
            // The kind is also the ending, giving logo.png or logo.jpg, while the picture writer
            // is told PNG or JPEG.
            data = fileDrop(file("logo." + kind, kind == "jpg" ? "JPEG" : "PNG"));
        }
        // Asked directly first, as this decides what the user sees while dragging.
        QCOMPARE(page->cv_Logo->accepts(data.get()), taken);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        // Sent straight to the canvas, without a mouse. The drop follows even where the drag was
        // refused, so the drop by itself must also turn away text and GIF files.
        QCoreApplication::sendEvent(page->cv_Logo, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page->cv_Logo, &drop);

        QCOMPARE(!page->logo().isNull(), becomes);
        // A refused drop must not look like an edit: Save stays off and leaving the page asks
        // nothing.
        QCOMPARE(page->pb_SavePrefs->isEnabled(), becomes);
        QCOMPARE(window.mChanged, becomes);
        if (becomes) {
            // The 480 x 320 picture is halved to the canvas's own size, 240 x 160, so what gets
            // stored is the small picture.
            QCOMPARE(page->logo().size(), QSize(240, 160));
            QVERIFY(page->Prefs_Save());
            const QString logo = stored().logo;
            QVERIFY(!logo.contains('\n'));
            // The logo is stored as Base64 text of a PNG, for a dropped JPEG too; the decoded
            // bytes start with the PNG signature. The line above requires the text to be free of
            // line breaks.
            QVERIFY(QByteArray::fromBase64(logo.toLatin1()).startsWith("\x89PNG"));
            QCOMPARE(PrefsStore::logoPicture(logo).size(), QSize(240, 160));
        }
        // A file without a picture is refused with a message.
        QCOMPARE(services().messages.size(), kind == "junk" ? 1 : 0);
        if (kind == "junk")
            QCOMPARE(services().messages.first(), Strings::kPrefs_LogoNoPicture().arg("junk.png"));
    }

    void logoChosenByDoubleClick() {
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        PrefsPage* page = window.prefs();
        // Cancelled: nothing changes.
        page->cv_Logo_DoubleClick(5, 5);
        // The dialog did open and came back without a path, as none had been queued.
        QCOMPARE(services().fileDialogs.size(), 1);
        QVERIFY(page->logo().isNull());
        QVERIFY(!page->pb_SavePrefs->isEnabled());
        // Any file may be chosen; a picture becomes the logo.
        QVERIFY(services().fileDialogs.first().endsWith(FileTypes::Any().nameFilter()));
        // The path is handed out by the next file dialog, so it must be set before the second
        // double click.
        services().openPaths = {file("chosen.png", "PNG")};
        page->cv_Logo_DoubleClick(5, 5);
        QCOMPARE(page->logo().size(), QSize(240, 160));
        QVERIFY(page->pb_SavePrefs->isEnabled());
        // The picture keeps its proportions: 480 x 320 fills the frame.
        QCOMPARE(page->logo().pixelColor(10, 80), QColor(Qt::yellow));
        // Scaled to half, the colours meet at x = 120: x = 10 is yellow, x = 230 blue. As 480:320
        // and 240:160 are both 3:2, no margin is left, and a point near the lower right corner is
        // still picture.
        QCOMPARE(page->logo().pixelColor(230, 150), QColor(Qt::blue));
    }

    void deleteThenSaveStoresNoLogo() {
        PrefsStore::Prefs prefs = stored();
        prefs.logo = PrefsStore::logoText(picture(240, 160));
        // Stored before the window is made, so the page starts with a logo that can be deleted.
        store(prefs);
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        PrefsPage* page = window.prefs();
        QCOMPARE(page->logo().size(), QSize(240, 160));
        QMenu menu;
        QVERIFY(page->cv_Logo_ConstructContextualMenu(&menu, 5, 5));
        QCOMPARE(itemTexts(menu), QStringList{Strings::kDelete()});
        // Without an item the handler reports nothing handled, and the logo must still be there
        // for the next line.
        QVERIFY(!page->cv_Logo_ContextualMenuAction(nullptr));
        QVERIFY(page->cv_Logo_ContextualMenuAction(menu.actions().first()));
        QVERIFY(page->logo().isNull()); // the placeholder is painted
        // Deleting is an edit like the others: it takes effect in the database with the save, not
        // at once.
        QVERIFY(page->pb_SavePrefs->isEnabled());
        QVERIFY(page->Prefs_Save());
        QCOMPARE(db().select("SELECT logo FROM prefs").value(0, 0), QVariant(QString()));
        // Shown again: the placeholder, from an empty column.
        window.DoPanel_Prefs();
        QVERIFY(page->logo().isNull());
        // The text behind the logo is empty too, so a later save does not bring the deleted
        // picture back.
        QCOMPARE(page->logoText(), QString());
    }

    void aStoredLogoThatDoesNotDecodeStays() {
        // Text that no picture can be made of, written past the store.
        db().execute("UPDATE prefs SET logo = 'bm90IGEgcGljdHVyZQ=='");
        MainWindow window{app()->windowServices()};
        window.DoPanel_Prefs();
        PrefsPage* page = window.prefs();
        QVERIFY(page->logo().isNull()); // the placeholder
        // A logo that cannot be shown is neither reported nor counted as a change; opening the
        // preferences must not push the user to save.
        QVERIFY(!page->pb_SavePrefs->isEnabled());
        QVERIFY(services().messages.isEmpty());
        type(window, "tf_PrefsFax", "0301");
        QVERIFY(page->Prefs_Save());
        // The save writes back the stored text as it was. Were it made from the picture shown,
        // which is null here, saving a fax number would wipe the logo column.
        QCOMPARE(stored().logo, QStringLiteral("bm90IGEgcGljdHVyZQ=="));
        QCOMPARE(stored().fax, QStringLiteral("0301"));
    }

    // ---- layout

    void placesAtTheDesignedAndALargerSize() {
        MainWindow window{app()->windowServices()};
        // The window has to be shown and exposed first, because a hidden window's controls may not
        // have been laid out yet.
        window.show();
        WAIT_EXPOSED(&window);
        window.DoPanel_Prefs();
        const QStringList misplaced = LayoutCheck::misplaced(window, kPlaces);
        // The entries are joined into the failure message, so one run names the misplaced controls
        // together.
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join('\n')));
    }

    void theTabKeysOrder() {
        MainWindow window{app()->windowServices()};
        window.show();
        WAIT_EXPOSED(&window);
        window.DoPanel_Prefs();
        // This is the order on the form, not in the table of text fields: the country comes before
        // the ZIP code, the registry between the remarks and the phone, and the numbering last
        // before Cancel.
        const QStringList order = {
            "tf_PrefsName",   "tf_PrefsChairman", "tf_PrefsStreet",   "pm_PrefsCountry",
            "tf_PrefsZIP",    "tf_PrefsCity",     "tf_PrefsRegister", "tf_PrefsTaxNo",
            "tf_PrefsVatID",  "ta_PrefsOthers",   "pm_PetRegister",   "tf_PrefsPhone",
            "tf_PrefsFax",    "tf_PrefsMobile",   "tf_PrefsMail",     "tf_PrefsHomepage",
            "tf_PrefsBank",   "tf_PrefsIBAN",     "tf_PrefsBIC",      "tf_PrefsSEPA",
            "tf_PrefsPaypal", "pm_PrefsNumber",   "pb_CancelPrefs"};
        // Save is disabled after the showing; the Tab key passes it by.
        QCOMPARE(LayoutCheck::tabChain(window, "tf_PrefsName", int(order.size())), order);
        // The canvas takes the focus by a click but not by Tab, which is why it is missing from
        // the order above.
        QCOMPARE(window.prefs()->cv_Logo->focusPolicy(), Qt::ClickFocus);
    }

private:
    // Name, left, top, width, height at the designed size, then the window edges the control keeps
    // its distance to. Held left and right, it grows in width: in a window 100 wider,
    // tf_PrefsRegister is 340 wide instead of 240. Held right and not left, it moves: pb_SavePrefs
    // goes from 924 to 1024. ta_PrefsOthers is held on four sides and takes up the extra height as
    // well. A control moved on the page has to be moved here too.
    static constexpr LayoutCheck::Place kPlaces[] = {
        {"lbl_PrefsAddress", 228, 20, 120, 20, L | T},
        {"lbl_PrefsName", 228, 53, 112, 20, L | T},
        {"tf_PrefsName", 352, 52, 240, 22, L | T},
        {"lbl_PrefsChairman", 228, 84, 112, 20, L | T},
        {"tf_PrefsChairman", 352, 84, 240, 22, L | T},
        {"lbl_PrefsStreet", 228, 117, 112, 20, L | T},
        {"tf_PrefsStreet", 352, 116, 240, 22, L | T},
        {"lbl_PrefsCountry", 228, 149, 112, 20, L | T},
        {"pm_PrefsCountry", 352, 148, 104, 20, L | T},
        {"lbl_PrefsZIP", 228, 181, 112, 20, L | T},
        {"tf_PrefsZIP", 352, 180, 104, 22, L | T},
        {"lbl_PrefsCity", 228, 213, 112, 20, L | T},
        {"tf_PrefsCity", 352, 212, 240, 22, L | T},
        {"lbl_PrefsRegister", 632, 54, 120, 20, L | T},
        {"tf_PrefsRegister", 764, 52, 240, 22, L | T | R},
        {"lbl_PrefsTaxNo", 632, 85, 120, 20, L | T},
        {"tf_PrefsTaxNo", 764, 84, 240, 22, L | T | R},
        {"lbl_PrefsVatID", 632, 117, 120, 20, L | T},
        {"tf_PrefsVatID", 764, 116, 240, 22, L | T | R},
        {"lbl_PrefsOthers", 632, 150, 120, 20, L | T},
        {"ta_PrefsOthers", 764, 148, 240, 125, L | T | R | B},
        {"pb_SavePrefs", 924, 728, 80, 20, R | B},
        {"pb_CancelPrefs", 824, 728, 88, 20, R | B},
        {"lbl_PrefsInfos", 632, 20, 120, 20, L | T},
        {"lbl_PrefsCommunication", 228, 333, 120, 20, L | B},
        {"lbl_PrefsAccount", 632, 333, 120, 20, L | B},
        {"lbl_PrefsPhone", 228, 365, 112, 20, L | B},
        {"tf_PrefsPhone", 352, 365, 240, 22, L | B},
        {"lbl_PrefsFax", 228, 397, 112, 20, L | B},
        {"tf_PrefsFax", 352, 396, 240, 22, L | B},
        {"lbl_PrefsMobile", 228, 429, 112, 20, L | B},
        {"tf_PrefsMobile", 352, 429, 240, 22, L | B},
        {"lbl_PrefsMail", 228, 461, 112, 20, L | B},
        {"tf_PrefsMail", 352, 461, 240, 22, L | B},
        {"lbl_PrefsHomepage", 228, 493, 112, 20, L | B},
        {"tf_PrefsHomepage", 352, 493, 240, 22, L | B},
        {"lbl_PrefsBank", 632, 366, 120, 20, L | B},
        {"tf_PrefsBank", 764, 365, 240, 22, L | R | B},
        {"lbl_PrefsIBAN", 632, 397, 120, 20, L | B},
        {"tf_PrefsIBAN", 764, 396, 240, 22, L | R | B},
        {"lbl_PrefsBIC", 632, 430, 120, 20, L | B},
        {"tf_PrefsBIC", 764, 429, 240, 22, L | R | B},
        {"lbl_PrefsSEPA", 632, 461, 120, 20, L | B},
        {"tf_PrefsSEPA", 764, 460, 240, 22, L | R | B},
        {"lbl_PrefsPaypal", 632, 493, 120, 20, L | B},
        {"tf_PrefsPaypal", 764, 493, 240, 22, L | R | B},
        {"lbl_PrefsNumbering", 228, 543, 120, 20, L | B},
        {"lbl_PrefsLogo", 632, 543, 120, 20, L | B},
        {"pm_PrefsNumber", 352, 575, 240, 20, L | B},
        {"lbl_PrefsNumberInfo", 228, 607, 364, 109, L | B},
        {"cv_Logo", 764, 543, 240, 160, L | B},
        {"Separator1", 220, 317, 784, 4, L | R | B},
        {"Separator2", 220, 527, 784, 4, L | R | B},
        {"Separator3", 604, 24, 2, 281, L | T | B},
        {"Separator4", 604, 337, 2, 178, L | B},
        {"Separator5", 604, 543, 2, 173, L | B},
        // The registry's label goes down with its popup (not kept at the top).
        {"lbl_PrefsPetRegister", 632, 285, 120, 20, L | B},
        {"pm_PetRegister", 764, 285, 138, 20, L | B},
    };
};

// The application object is made before the test object and outlives it, as locals are destroyed
// in reverse order; the temporary folder goes with the test object.
int main(int argc, char** argv) {
    App application(argc, argv);
    TestPrefsPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prefs_page.moc"
