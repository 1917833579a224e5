#pragma once

// The smaller tabs of the animal record, each a list or a few texts under a
// bold title: 1 "Pictures" (the animal's pictures and files, with the drop
// hint over the empty list), 2 "Characteristics" (four texts), 4 "People"
// (the people linked to the animal), 5 "Diary" and 7 "Description". Each
// builds and places its controls; the record page fills them.

#include <QWidget>

class Canvas;
class FormLayout;
class QLabel;
class QTabWidget;
class Services;
class SpellChecker;
class SegmentedButton;
class TextArea;
class myListBox;

class PetPicturesTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetPicturesTab)

public:
    PetPicturesTab(QTabWidget& tabs, FormLayout& form);
    ~PetPicturesTab() override;

    SegmentedButton* sg_Picture = nullptr;
    myListBox* lb_Picture = nullptr;
    // The drop hint, kept in the middle of the list.
    Canvas* cv_Drop = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreDropHint();
};

class PetCharacteristicsTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetCharacteristicsTab)

public:
    PetCharacteristicsTab(Services& services, SpellChecker& spelling, QTabWidget& tabs,
                          FormLayout& form);
    ~PetCharacteristicsTab() override;

    QLabel* lbl_PetCharacteristicsBox = nullptr;
    QLabel* lbl_pet_Characteristics = nullptr;
    TextArea* ta_pet_Characteristics = nullptr;
    QLabel* lbl_pet_Tolerance = nullptr;
    TextArea* ta_pet_Tolerance = nullptr;
    QLabel* lbl_pet_Behavior = nullptr;
    TextArea* ta_pet_Behavior = nullptr;
    QLabel* lbl_PetParticularityBox = nullptr;
    TextArea* ta_pet_Particularity = nullptr;
};

class PetPeopleTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetPeopleTab)

public:
    PetPeopleTab(QTabWidget& tabs, FormLayout& form);
    ~PetPeopleTab() override;

    myListBox* lb_pet_People = nullptr;
    SegmentedButton* sg_PetPeople = nullptr;
};

class PetDiaryTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetDiaryTab)

public:
    PetDiaryTab(QTabWidget& tabs, FormLayout& form);
    ~PetDiaryTab() override;

    SegmentedButton* sg_Diary = nullptr;
    myListBox* lb_Diary = nullptr;
};

class PetDescriptionTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PetDescriptionTab)

public:
    PetDescriptionTab(Services& services, SpellChecker& spelling, QTabWidget& tabs,
                      FormLayout& form);
    ~PetDescriptionTab() override;

    QLabel* lbl_DescriptionTitle = nullptr;
    TextArea* ta_pet_Description = nullptr;
};
