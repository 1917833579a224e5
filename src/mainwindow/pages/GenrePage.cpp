/*
 * Lists the breeds with their genre and lets the user search, add, edit, delete and print them.
 * Rows come from Listbox_Genre, which queries the store with the search field's current text and
 * keeps each breed's ID as row tag. Actions on a breed take the ID from the selection, which is
 * why the context menu selects its row first. New, a double-click and a successful Delete refill
 * the list here, while the menu's Edit returns without a reload.
 */
#include "mainwindow/pages/GenrePage.h"

#include "app/AppCore.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "controls/SearchControl.h"
#include "controls/SegmentedButton.h"
#include "db/BreedStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/pages/AdminPageParts.h"
#include "text/strings/MenusStrings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>

using namespace FormAnchors;
GenrePage::GenrePage(MainWindow&, DatabaseProvider& database, Services& services,
                     DialogFactory& dialogs, FormLayout& form, QWidget* parent)
    : QWidget(parent), mDatabase(database), mServices(services), mDialogs(dialogs) {
    setObjectName(QStringLiteral("GenrePage"));
    // Only builds the controls; the list stays empty until it is first loaded. Loading reads the
    // search field, so the controls have to exist by then.
    CreateControls(form);
}

GenrePage::~GenrePage() = default;

void GenrePage::CreateControls(FormLayout& form) {
    cv_Genre = new Canvas(this);
    cv_Genre->setObjectName(QStringLiteral("cv_Genre"));
    form.place(cv_Genre, 220, 20, 48, 48, L | T, 2, NoTabStop);
    lbl_Genre = AdminPageParts::label(this, "lbl_Genre", Strings::kPrefs_GenreInfos(),
                                      AdminPageParts::Left);
    form.place(lbl_Genre, 280, 42, 320, 20, L | T, 3, NoTabStop);

    sc_Genre = new SearchControl(this);
    sc_Genre->setObjectName(QStringLiteral("sc_Genre"));
    sc_Genre->setToolTip(Strings::kSearchHelp());
    sc_Genre->SetPlaceHolderText(Strings::kPet_Breed());
    sc_Genre->SetHasMenu(false);
    sc_Genre->SetHasCancelButton(true);
    sc_Genre->SetSendWholeSearchString(false);
    form.place(sc_Genre, 632, 41, 160, 22, T | R, 4);

    sg_Genre = new SegmentedButton(this);
    sg_Genre->setObjectName(QStringLiteral("sg_Genre"));
    sg_Genre->SetButtonStyle(1);
    // The order of the segments fixes the indexes that sg_Genre_Open and sg_Genre_Pressed use: 0
    // is New and 1 is Print.
    sg_Genre->AddSegment(Strings::kNew(), 100);
    sg_Genre->AddSegment(Strings::kPrint(), 100);
    form.place(sg_Genre, 804, 40, 200, 24, T | R, 5);
    sg_Genre->SizeToFit();

    lb_PrefsGenre = new myListBox(this);
    lb_PrefsGenre->setObjectName(QStringLiteral("lb_PrefsGenre"));
    lb_PrefsGenre->setInitialValue(Strings::kPet_Genre() + QLatin1Char('\t') +
                                   Strings::kPet_Breed());
    lb_PrefsGenre->setColumnWidths(QStringLiteral("15%, *"));
    lb_PrefsGenre->setHeadingsWhole(true);
    lb_PrefsGenre->setToolTip(Strings::kPrefs_GenreBoxHelp());
    form.place(lb_PrefsGenre, 209, 76, 814, 692, L | T | R | B, 6);

    Guard::connect(cv_Genre, &Canvas::Paint, this, &GenrePage::cv_Genre_Paint);
    Guard::connect(cv_Genre, &Canvas::DoubleClick, this, &GenrePage::cv_Genre_DoubleClick);
    Guard::connect(sg_Genre, &SegmentedButton::Pressed, this, &GenrePage::sg_Genre_Pressed);
    Guard::connect(sg_Genre, &SegmentedButton::Open, this, &GenrePage::sg_Genre_Open);
    Guard::connect(sc_Genre, &SearchControl::TextChange, this, &GenrePage::sc_Genre_TextChange);
    Guard::connect(lb_PrefsGenre, &myListBox::openRequested, this,
                   &GenrePage::lb_PrefsGenre_DoubleClick);
    lb_PrefsGenre->setConstructContextualMenuHook([this](QMenu* menu, int row, QPoint) {
        return lb_PrefsGenre_ConstructContextualMenu(menu, row);
    });
    lb_PrefsGenre->setContextualMenuActionHook(
        [this](QAction* item) { return lb_PrefsGenre_ContextualMenuAction(item); });

    // Stands after the connections, so that whatever the button emits while it is polished finds
    // its handlers.
    sg_Genre->ensurePolished();
}

void GenrePage::fill() {
    Listbox_Genre();
}

void GenrePage::Listbox_Genre() {
    // An empty search text is passed on like any other, and a search without matches leaves an
    // empty list.
    const QList<BreedStore::Breed> breeds =
        BreedStore(mDatabase.database()).search(sc_Genre->Text());
    std::vector<ListRow> rows;
    rows.reserve(size_t(breeds.size()));
    // The inner braces hold the cells in the order of the headings, followed by the row tag. A
    // breed "Beagle" of genre "Dog" with ID 7 shows "Dog" and "Beagle", and selectedId() returns 7
    // for its row.
    for (const BreedStore::Breed& breed : breeds)
        rows.push_back({{breed.genre, breed.breed}, breed.id, {}});
    lb_PrefsGenre->SetRows(std::move(rows));
}

void GenrePage::cv_Genre_Paint(QPainter& g) {
    g.drawPixmap(cv_Genre->rect(), Pictures::AnimalImage());
}

void GenrePage::cv_Genre_DoubleClick(int, int) {
    mDialogs.about();
}

void GenrePage::sg_Genre_Open() {
    sg_Genre->SetSegmentHelp(0, Strings::kSG_NewHelp());
    sg_Genre->SetSegmentHelp(1, Strings::kSG_PrintHelp());
}

// The indexes follow the order in which CreateControls added the segments; others are ignored.
void GenrePage::sg_Genre_Pressed(int index) {
    switch (index) {
    case 0:
        mDialogs.newBreed();
        Listbox_Genre(); // saved or cancelled
        break;
    case 1:
        // The rows as shown: a search text narrows the printout.
        mDialogs.printList(*lb_PrefsGenre);
        break;
    default:
        break;
    }
}

// While the field is disabled, a change of its text runs no query.
void GenrePage::sc_Genre_TextChange() {
    if (sc_Genre->isEnabled())
        Listbox_Genre();
}

// Returns 0 without a selection, and a tag that is no number converts to 0 as well. Callers
// therefore act only on IDs above 0.
qint64 GenrePage::selectedId() const {
    const int row = lb_PrefsGenre->ListIndex();
    return row < 0 ? 0 : lb_PrefsGenre->RowTag(row).toLongLong();
}

// An index outside the list ends in a beep; without a selection nothing happens at all.
void GenrePage::lb_PrefsGenre_DoubleClick() {
    try {
        const qint64 id = selectedId();
        if (id <= 0)
            return;
        mDialogs.editBreed(id);
        Listbox_Genre(); // saved or cancelled
    } catch (const OutOfBoundsError&) {
        mServices.beep();
    }
}

bool GenrePage::lb_PrefsGenre_ConstructContextualMenu(QMenu* menu, int row) {
    if (row < 0)
        return false;
    // Both menu actions look up the breed through the selection, so it has to be moved to the
    // clicked row first.
    lb_PrefsGenre->setListIndex(row);
    menu->addAction(Strings::kEdit());
    menu->addSeparator();
    menu->addAction(Strings::kDelete());
    return true;
}

bool GenrePage::lb_PrefsGenre_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    // The items are told apart by their text, ignoring case, so the strings must match those used
    // to build the menu. A text that is neither Edit nor Delete does nothing and returns true.
    const QString text = item->text();
    if (text.compare(Strings::kEdit(), Qt::CaseInsensitive) == 0) {
        // The shared editor, not waited for: its save flags the list.
        if (const qint64 id = selectedId(); id > 0)
            mDialogs.editBreedShared(id);
        return true;
    }
    if (text.compare(Strings::kDelete(), Qt::CaseInsensitive) == 0)
        return deleteSelected();
    return true;
}

// Returns false only when the store failed to delete. No selection and a declined question both
// return true, and the ID is tested first so that no question is asked without a breed to delete.
bool GenrePage::deleteSelected() {
    const qint64 id = selectedId();
    if (id <= 0 || !AdminPageParts::confirmDelete(mServices))
        return true;
    try {
        BreedStore(mDatabase.database()).remove(id);
    } catch (const DatabaseError& error) {
        AdminPageParts::deleteFailed(mServices, QStringLiteral("breed"), error);
        return false;
    }
    // Reached only after a successful delete; after a failure the rows stay as they were.
    Listbox_Genre();
    return true;
}
