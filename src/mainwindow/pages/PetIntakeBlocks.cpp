/*
 * Runs the find, remove and go-to buttons of three person boxes through one set of functions that
 * take a Block. controls() maps the block to its widgets and member() to the GUID that PetPage
 * holds, so the state lives in the page and this class keeps no copy. find() and remove() write to
 * the database first, then change the member, then call show(), which sets the address and the
 * buttons from the GUID alone. Load() and clear() end in the same show(). Load() relies on the
 * page having set its shown animal and agent beforehand.
 */
#include "mainwindow/pages/PetIntakeBlocks.h"

#include "app/AppCore.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/FormRules.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/DateControl.h"
#include "controls/PictureButton.h"
#include "db/LinkStore.h"
#include "db/PeopleStore.h"
#include "db/PetStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetIntakeTab.h"
#include "mainwindow/pages/PetPage.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The link's date: the day the control shows, as a date and time; NULL
// while the control holds no date (its box unticked).
QVariant linkDate(const DateControl* control) {
    const QDate day = control->Date();
    // An invalid QDate turns into an empty string, so without this test the stored value would be
    // just the time part.
    if (!day.isValid())
        return QVariant();
    // Month and day are padded to two digits: month 3 and day 5 give 03-05, followed by midnight.
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

} // namespace

// The tab is the parent, so this object is deleted with it. The tab must have created its buttons
// before, because they are connected here at once; the other references must outlive this object.
PetIntakeBlocks::PetIntakeBlocks(MainWindow& window, DatabaseProvider& database, Services& services,
                                 DialogFactory& dialogs, PetPage& page, PetIntakeTab& tab)
    : QObject(&tab), mWindow(window), mDatabase(database), mServices(services), mDialogs(dialogs),
      mPage(page), mTab(tab) {
    setObjectName(QStringLiteral("PetIntakeBlocks"));
    Guard::connect(mTab.pb_OwnerFind, &QPushButton::clicked, this,
                   &PetIntakeBlocks::pb_OwnerFind_Action);
    Guard::connect(mTab.pb_OwnerX, &PictureButton::Action, this,
                   &PetIntakeBlocks::pb_OwnerX_Action);
    Guard::connect(mTab.pb_OwnerForward, &PictureButton::Action, this,
                   &PetIntakeBlocks::pb_OwnerForward_Action);
    Guard::connect(mTab.pb_AgentFind, &QPushButton::clicked, this,
                   &PetIntakeBlocks::pb_AgentFind_Action);
    Guard::connect(mTab.pb_AgentX, &PictureButton::Action, this,
                   &PetIntakeBlocks::pb_AgentX_Action);
    Guard::connect(mTab.pb_AgentForward, &PictureButton::Action, this,
                   &PetIntakeBlocks::pb_AgentForward_Action);
    Guard::connect(mTab.pb_AdopterFind, &QPushButton::clicked, this,
                   &PetIntakeBlocks::pb_AdopterFind_Action);
    // The adopter's "x" and arrow are the page's own handlers, which come
    // here.
}

PetIntakeBlocks::~PetIntakeBlocks() = default;

PetIntakeBlocks::Controls PetIntakeBlocks::controls(Block block) const {
    switch (block) {
    case Block::FormerOwner:
        return {mTab.lbl_pet_From, mTab.pb_OwnerFind, mTab.pb_OwnerX, mTab.pb_OwnerForward};
    case Block::Agent:
        return {mTab.lbl_Agent, mTab.pb_AgentFind, mTab.pb_AgentX, mTab.pb_AgentForward};
    case Block::Adopter:
        // Leaves the switch for the return below, which keeps a return at the end of the function
        // for any value.
        break;
    }
    return {mTab.lbl_Pet_To, mTab.pb_AdopterFind, mTab.pb_AdopterX, mTab.pb_AdopterForward};
}

// Returns a reference into the page, so assigning to the result or clearing it changes the page's
// own GUID.
QString& PetIntakeBlocks::member(Block block) {
    switch (block) {
    case Block::FormerOwner:
        return mPage.mCurrentOwnerGUID;
    case Block::Agent:
        return mPage.mCurrentAgentGUID;
    case Block::Adopter:
        break;
    }
    return mPage.mCurrentAdopterGUID;
}

// Changes only widgets. The caller sets the member, and has to pass the same GUID here or the box
// and the page disagree.
void PetIntakeBlocks::show(Block block, const QString& guid) {
    const Controls box = controls(block);
    const bool linked = !guid.isEmpty();
    // A link to a person deleted meanwhile shows an empty address, with the
    // "x" that removes it.
    box.label->setText(linked ? PeopleStore(mDatabase.database()).address(guid).block()
                              : QString());
    box.remove->setVisible(linked);
    box.remove->setEnabled(linked);
    box.find->setVisible(!linked);
    box.goTo->setVisible(linked);
}

void PetIntakeBlocks::Load() {
    LinkStore links(mDatabase.database());
    // Only two roles are read from the links. The agent's GUID is used as the page already holds
    // it.
    mPage.mCurrentOwnerGUID = links.personAs(LinkStore::Role::FormerOwner, mPage.mShownGUID);
    mPage.mCurrentAdopterGUID = links.personAs(LinkStore::Role::Adopter, mPage.mShownGUID);
    for (Block block : {Block::FormerOwner, Block::Agent, Block::Adopter})
        show(block, member(block));
}

void PetIntakeBlocks::clear() {
    for (Block block : {Block::FormerOwner, Block::Agent, Block::Adopter}) {
        // Only memory and widgets are reset; no stored link is removed.
        member(block).clear();
        show(block, QString());
    }
}

// ---------------------------------------------------------------- find, remove, go to

void PetIntakeBlocks::find(Block block) {
    const QString pet = mPage.mShownGUID;
    if (pet.isEmpty())
        return;
    const bool former = block == Block::FormerOwner;
    // For the agent this yields the rehome day as well, but neither the check nor the write below
    // uses it then.
    DateControl* day = former ? mTab.dc_pet_IntakeDay : mTab.dc_pet_RehomeDay;
    // The link is stored with the day its field shows: never one shown in
    // place of a typing the field refused.
    if (block != Block::Agent && FormRules::report(mServices, !day->EndTyping()))
        return;
    // Asked after the date check, so that nobody picks a person only to have the date refused.
    const QString person = mDialogs.pickPerson();
    if (person.isEmpty())
        return;
    try {
        if (block == Block::Agent) {
            // A new animal has no row yet: its first save stores the agent.
            if (!mPage.mNewPet)
                PetStore(mDatabase.database()).setAgent(pet, person);
        } else {
            LinkStore(mDatabase.database())
                .linkAs(former ? LinkStore::Role::FormerOwner : LinkStore::Role::Adopter, person,
                        pet, linkDate(day),
                        (former ? mTab.pm_pet_IntakeKind : mTab.pm_pet_RehomeKind)->Text());
        }
    } catch (const DatabaseError& error) {
        mServices.writeFailed(
            block == Block::Agent
                ? WriteErrors::line(WriteErrors::Updating, QStringLiteral("pet"), {})
                : WriteErrors::line(WriteErrors::Adding, QStringLiteral("people_x_pet"), {}),
            error);
        return;
    }
    // Reached after a successful write, or for the agent of a new animal, whose GUID waits here
    // for the first save.
    member(block) = person;
    show(block, person);
}

void PetIntakeBlocks::remove(Block block) {
    const QString pet = mPage.mShownGUID;
    // A copy is needed: unlinkAs() takes the person, and the member is cleared further down.
    const QString person = member(block);
    try {
        if (block == Block::Agent) {
            // Removed: the empty text, not NULL. A pending agent was never
            // stored.
            if (!mPage.mNewPet)
                PetStore(mDatabase.database()).setAgent(pet, QString(""));
        } else {
            LinkStore(mDatabase.database())
                .unlinkAs(block == Block::FormerOwner ? LinkStore::Role::FormerOwner
                                                      : LinkStore::Role::Adopter,
                          person, pet);
        }
    } catch (const DatabaseError& error) {
        // The block stays as it is.
        mServices.writeFailed(
            block == Block::Agent
                ? WriteErrors::line(WriteErrors::Updating, QStringLiteral("pet"), {})
                : WriteErrors::line(WriteErrors::Deleting, QStringLiteral("people_x_pet"), {}),
            error);
        return;
    }
    member(block).clear();
    show(block, QString());
}

void PetIntakeBlocks::goTo(Block block) {
    // A copy rather than the reference, so the target stays the same whatever the save question
    // does to the page.
    const QString person = member(block);
    if (person.isEmpty())
        return;
    if (!mWindow.SaveChangedOrStay())
        return;
    // Set before the page is selected, since that page is to open with this person.
    mWindow.mCurrentPeopleGUID = person;
    // By the item itself: its row moves when a section above is collapsed.
    mWindow.SelectNavigationItem(MainWindow::PagePeople);
}
