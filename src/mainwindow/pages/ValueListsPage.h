#pragma once

// Page 8 of the main window, the value lists: eight of the choice lists of the
// records side by side (see ValueListGroup), the animal's genre, housing,
// intake kind, rehome kind and state in the top row and the animal state,
// the person's communication kind, contact kind and state below.

#include <QList>
#include <QWidget>

class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class QLabel;
class SegmentedButton;
class Services;
class ValueListGroup;
class myListBox;

class ValueListsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ValueListsPage)

public:
    ValueListsPage(MainWindow& window, DatabaseProvider& database, Services& services,
                   DialogFactory& dialogs, FormLayout& form, QWidget* parent);
    ~ValueListsPage() override;

    QLabel* lbl_ValuelistsTitle = nullptr;
    // The eight lists, each with its label, list and "+"/"-" button.
    ValueListGroup* PetGenre = nullptr;
    ValueListGroup* PetHousing = nullptr;
    ValueListGroup* PetIntake = nullptr;
    ValueListGroup* PetRehome = nullptr;
    ValueListGroup* PetState = nullptr;
    ValueListGroup* PeopleCom = nullptr;
    ValueListGroup* PeopleContact = nullptr;
    ValueListGroup* PeopleState = nullptr;

    // The lists by their controls' names (lb_PetGenre …).
    myListBox* lb_PetGenre = nullptr;
    myListBox* lb_PetHousing = nullptr;
    myListBox* lb_PetIntake = nullptr;
    myListBox* lb_PetRehome = nullptr;
    myListBox* lb_PetState = nullptr;
    myListBox* lb_PeopleCom = nullptr;
    myListBox* lb_PeopleContact = nullptr;
    myListBox* lb_PeopleState = nullptr;

    // The eight groups in the order the page fills them.
    QList<ValueListGroup*> groups() const;

    // The page's part of DoPanel_ValueLists: every list refilled.
    void fill();

private:
    void CreateControls(FormLayout& form);

    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
};
