/*
 * Builds five of the animal record's tabs: pictures, characteristics, people, diary and
 * description. Each constructor adds its widget to the tab widget, then creates its controls and
 * places them through the shared form layout; the record page connects and fills them later
 * through the public pointers. Only the pictures tab has behaviour of its own: it watches its list
 * for size changes to keep the drop hint in the middle.
 */
#include "mainwindow/pages/PetListTabs.h"

#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "controls/RecordPageParts.h"
#include "controls/SegmentedButton.h"
#include "controls/TextArea.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/SuppliedStrings.h"
#include "text/strings/TabsStrings.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>

using namespace FormAnchors;
using namespace RecordPageParts;

namespace {

// Joins the column titles with tabs, the form in which the lists take their headings: three texts
// such as "Date", "Author", "Entry" become "Date\tAuthor\tEntry", three columns. The order must
// match that of the widths passed beside it.
QString headings(const QStringList& texts) {
    return texts.join(QLatin1Char('\t'));
}

} // namespace

// ---------------------------------------------------------------- 1 Pictures

PetPicturesTab::PetPicturesTab(QTabWidget& tabs, FormLayout& form) {
    setObjectName(QStringLiteral("PetPicturesTab"));
    // addTab makes the tab widget the parent, and so the owner, of this widget, which is why the
    // constructor asks for no parent. The tab's index follows from when it is constructed, so the
    // order in PetPage::CreateControls counts.
    tabs.addTab(this, Strings::kPet_Tab1());

    lb_Picture = listBox(this, "lb_Picture",
                         headings({Strings::kID(), Strings::kPet_Picture(),
                                   Strings::kPet_PictureName(), Strings::kPet_PicturePath()}),
                         QStringLiteral("1, 240, 30%, *"));
    // The numbers share the frame of tp_Pet, which lies at 208, 22 and is 816 by 694; they do not
    // start at the tab's own corner. So x 209 is one pixel inside the left edge, and 86 + 630 =
    // 716 meets the bottom at 22 + 694.
    form.place(lb_Picture, 209, 86, 814, 630, L | T | R | B, 4);

    // Lies on the list, in its middle, while the animal has no pictures.
    cv_Drop = canvas(lb_Picture, "cv_Drop");
    // The hint covers part of the list; with this attribute Qt delivers mouse events to the list
    // beneath as if the hint were not there.
    cv_Drop->setAttribute(Qt::WA_TransparentForMouseEvents);
    cv_Drop->resize(76, 51);
    Guard::connect(cv_Drop, &Canvas::Paint, this, [this](QPainter& g) {
        g.drawPixmap(cv_Drop->rect(), Pictures::DropFileImage());
    });
    // The hint is a child of the list but in no layout, so it would stay put when the list grows.
    // The call after this one sets the first position, as resizes before the filter was installed
    // went unseen.
    lb_Picture->installEventFilter(this);
    centreDropHint();

    sg_Picture = plusMinus(this, "sg_Picture");
    form.place(sg_Picture, 956, 60, 48, 22, T | R, 3);
}

PetPicturesTab::~PetPicturesTab() = default;

bool PetPicturesTab::eventFilter(QObject* watched, QEvent* event) {
    Guard::run([&] {
        if (watched == lb_Picture && event->type() == QEvent::Resize)
            centreDropHint();
    });
    // The resize is only observed: the base class returns false, so the list still handles the
    // event itself. Its width and height are already the new ones, since Qt sets the geometry
    // before it sends a resize event.
    return QWidget::eventFilter(watched, event);
}

void PetPicturesTab::centreDropHint() {
    // 38 and 26 are half of the hint's 76 by 51, the height rounded up, and must change with that
    // size. In a list of 814 by 630 the hint lands at 407 - 38 = 369 and 315 - 26 = 289.
    cv_Drop->move(lb_Picture->width() / 2 - 38, lb_Picture->height() / 2 - 26);
}

// ---------------------------------------------------------------- 2 Characteristics

PetCharacteristicsTab::PetCharacteristicsTab(Services& services, SpellChecker& spelling,
                                             QTabWidget& tabs, FormLayout& form) {
    setObjectName(QStringLiteral("PetCharacteristicsTab"));
    tabs.addTab(this, Strings::kPet_Tab2());
    QWidget* tab = this;

    lbl_PetCharacteristicsBox =
        title(tab, "lbl_PetCharacteristicsBox", Strings::kPet_CharacteristicsBox());
    form.place(lbl_PetCharacteristicsBox, 228, 60, 160, 20, L | T, 3, NoTabStop);
    lbl_pet_Characteristics =
        label(tab, "lbl_pet_Characteristics", Strings::kPet_Characteristics());
    form.place(lbl_pet_Characteristics, 228, 96, 112, 20, L | T, 4, NoTabStop);
    ta_pet_Characteristics = textArea(tab, "ta_pet_Characteristics",
                                      Strings::kPet_CharacteristicsHelp(), services, spelling);
    // Anchored left and right, this field takes all the added width, while the tolerance field
    // keeps its 240 pixels and moves with the right edge. The gap to the tolerance label, 640 -
    // 592 = 48, therefore stays the same.
    form.place(ta_pet_Characteristics, 352, 96, 240, 278, L | T | R, 5);
    lbl_pet_Tolerance = label(tab, "lbl_pet_Tolerance", Strings::kPet_Tolerance());
    form.place(lbl_pet_Tolerance, 640, 96, 112, 20, T | R, 6, NoTabStop);
    ta_pet_Tolerance =
        textArea(tab, "ta_pet_Tolerance", Strings::kPet_ToleranceHelp(), services, spelling);
    form.place(ta_pet_Tolerance, 764, 96, 240, 278, T | R, 7);
    lbl_pet_Behavior = label(tab, "lbl_pet_Behavior", Strings::kPet_Behavior());
    form.place(lbl_pet_Behavior, 228, 386, 112, 20, L | T, 8, NoTabStop);
    ta_pet_Behavior =
        textArea(tab, "ta_pet_Behavior", Strings::kPet_BehaviorHelp(), services, spelling);
    // The only field here tied to top and bottom, so it alone takes added height. It ends at 385 +
    // 78 = 463, and the title below, at 475 and tied to the bottom, keeps its distance of 12.
    form.place(ta_pet_Behavior, 352, 385, 652, 78, L | T | R | B, 9);
    lbl_PetParticularityBox =
        title(tab, "lbl_PetParticularityBox", Strings::kPet_ParticularityBox());
    form.place(lbl_PetParticularityBox, 228, 475, 160, 20, L | B, 10, NoTabStop);
    ta_pet_Particularity = textArea(tab, "ta_pet_Particularity", Strings::kPet_ParticularityHelp(),
                                    services, spelling);
    form.place(ta_pet_Particularity, 228, 507, 776, 189, L | R | B, 11);

    keepTextsWhole(form, this);
}

PetCharacteristicsTab::~PetCharacteristicsTab() = default;

// ---------------------------------------------------------------- 4 People

PetPeopleTab::PetPeopleTab(QTabWidget& tabs, FormLayout& form) {
    setObjectName(QStringLiteral("PetPeopleTab"));
    tabs.addTab(this, Strings::kPet_Tab4());

    lb_pet_People = listBox(
        this, "lb_pet_People",
        headings({Strings::kDate(), Strings::kPet_XPeopleName(), Strings::kPet_XPeopleStatus()}),
        QStringLiteral("70, 60%, *"));
    // After 70 pixels for the date and 60% for the name, about 488 of 814, the status column is
    // left with some 256.
    form.place(lb_pet_People, 209, 86, 814, 630, L | T | R | B, 3);
    sg_PetPeople = plusMinus(this, "sg_PetPeople");
    form.place(sg_PetPeople, 956, 60, 48, 22, T | R, 5);
}

PetPeopleTab::~PetPeopleTab() = default;

// ---------------------------------------------------------------- 5 Diary

PetDiaryTab::PetDiaryTab(QTabWidget& tabs, FormLayout& form) {
    setObjectName(QStringLiteral("PetDiaryTab"));
    tabs.addTab(this, Strings::kPet_Tab5());

    lb_Diary = listBox(this, "lb_Diary",
                       headings({Strings::kDate(), Strings::kAuthor(), Strings::kEntry()}),
                       QStringLiteral("70, 150, *"));
    form.place(lb_Diary, 209, 86, 814, 630, L | T | R | B, 4);
    sg_Diary = plusMinus(this, "sg_Diary");
    form.place(sg_Diary, 956, 60, 48, 22, T | R, 3);
}

PetDiaryTab::~PetDiaryTab() = default;

// ---------------------------------------------------------------- 7 Description

PetDescriptionTab::PetDescriptionTab(Services& services, SpellChecker& spelling, QTabWidget& tabs,
                                     FormLayout& form) {
    setObjectName(QStringLiteral("PetDescriptionTab"));
    tabs.addTab(this, Strings::kPet_Tab7());

    ta_pet_Description =
        textArea(this, "ta_pet_Description", Strings::kPet_DescriptionHelp(), services, spelling);
    ta_pet_Description->SetHasBorder(false);
    // Fills the same rectangle as the lists on the pictures, people and diary tabs.
    form.place(ta_pet_Description, 209, 86, 814, 630, L | T | R | B, 4);
    lbl_DescriptionTitle = title(this, "lbl_DescriptionTitle", Strings::kPet_Description());
    form.place(lbl_DescriptionTitle, 228, 60, 160, 20, L | T, 3, NoTabStop);
}

PetDescriptionTab::~PetDescriptionTab() = default;
