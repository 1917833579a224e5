#pragma once

// The people of the animal record's intake tab: the former owner, the agent
// and the new owner (adopter), each an address block with a find button
// (pick a person and link them), an "x" (remove the link) and an arrow that
// opens the person. The former owner and the adopter are links of table
// people_x_pet (with the intake or rehome day and kind of the moment they
// are made); the agent is the animal's own column agentGUID.
//
// Each block is linked (the address shown, "x" and the arrow visible, the
// find button hidden) or unlinked (the reverse). A block changes only after
// its write succeeded; a failed write says why and leaves the block, its
// member and the stored data as they were. Links are written at once, apart
// from the record's Save and Cancel, and never mark the record as changed.
// An agent picked for a new animal that has no row yet stays pending in
// PetPage::mCurrentAgentGUID; the first save stores it.

#include <QObject>
#include <QString>

class DatabaseProvider;
class DialogFactory;
class MainWindow;
class PetIntakeTab;
class PetPage;
class PictureButton;
class QLabel;
class QPushButton;
class Services;

class PetIntakeBlocks final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PetIntakeBlocks)

public:
    enum class Block { FormerOwner, Agent, Adopter };

    PetIntakeBlocks(MainWindow& window, DatabaseProvider& database, Services& services,
                    DialogFactory& dialogs, PetPage& page, PetIntakeTab& tab);
    ~PetIntakeBlocks() override;

    // Fills the three blocks from the stored links and the record's agent.
    void Load();
    // All three blocks unlinked and their members empty (a new record).
    void clear();

    // Picks a person and links them in `block`; cancelled: nothing.
    void find(Block block);
    // Removes the link of `block`.
    void remove(Block block);
    // Opens the person of `block` on the person page (after the
    // unsaved-changes question).
    void goTo(Block block);

    // ---- handlers
    void pb_OwnerFind_Action() { find(Block::FormerOwner); }
    void pb_OwnerX_Action() { remove(Block::FormerOwner); }
    void pb_OwnerForward_Action() { goTo(Block::FormerOwner); }
    void pb_AgentFind_Action() { find(Block::Agent); }
    void pb_AgentX_Action() { remove(Block::Agent); }
    void pb_AgentForward_Action() { goTo(Block::Agent); }
    void pb_AdopterFind_Action() { find(Block::Adopter); }

private:
    struct Controls {
        QLabel* label;
        QPushButton* find;
        PictureButton* remove;
        PictureButton* goTo;
    };
    Controls controls(Block block) const;
    QString& member(Block block);
    // The block linked to `guid`'s address, or unlinked for an empty GUID.
    void show(Block block, const QString& guid);

    MainWindow& mWindow;
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    PetPage& mPage;
    PetIntakeTab& mTab;
};
