/*
 * Builds the first tab of the animal record and decides what may be typed as a chip number. The
 * constructor creates each control through the helpers of RecordPageParts, stores it in a public
 * member and places it on the form at fixed coordinates; it loads no record and connects no
 * control to a handler, which is left to the page that owns the data. The one piece of behaviour
 * is the validator on the chip-number field: it remembers the text set while the field is disabled
 * and asks transponderAccepts about every later edit. Records must therefore be filled in with
 * that field disabled.
 */
#include "mainwindow/pages/PetDataTab.h"

#include "app/widgets/Pictures.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Guard.h"
#include "controls/Canvas.h"
#include "controls/DateControl.h"
#include "controls/FormLayout.h"
#include "controls/PictureButton.h"
#include "controls/RecordPageParts.h"
#include "controls/TextArea.h"
#include "text/Strings.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/MedicationStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/SuppliedStrings.h"
#include "text/strings/TabsStrings.h"
#include "text/strings/TransportStrings.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QValidator>

using namespace FormAnchors;
using namespace RecordPageParts;

namespace {

// An upper limit only: shorter numbers pass too, as a number being typed grows one digit at a
// time.
constexpr int kChipDigits = 15;

// True for the empty text and for any run of 1 to 15 digits; "27609" passes, "276 09" fails on the
// blank and 16 digits fail on the length.
bool isChipNumber(const QString& text) {
    if (text.size() > kChipDigits)
        return false;
    // Compared with '0' and '9' directly because QChar::isDigit would also let through the digits
    // of other scripts.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Typing in the chip-number field: up to 15 digits. A number stored in
// another form ("276 098 100 000 001", imported data) is shown whole, and
// characters may be deleted from it until it is digits only; nothing else
// can be typed into it before. The stored form is the text
// the field holds while it is disabled, that is while a record is filled in.
class ChipNumberValidator final : public QValidator {
public:
    // The field is the parent and deletes the validator with itself, so the reference caught by
    // the lambda is not used after the field is gone.
    ChipNumberValidator(QLineEdit& field) : QValidator(&field) {
        // textChanged also fires for setText, which textEdited does not; a record being loaded
        // would otherwise go unnoticed.
        Guard::connect(&field, &QLineEdit::textChanged, this, [this, &field](const QString& text) {
            // The disabled state is what tells loading from typing. Text set while the field is
            // enabled leaves mStored as it was, and later edits are then measured against the
            // older number.
            if (!field.isEnabled())
                mStored = text;
        });
    }
    // Answers Acceptable or Invalid and never Intermediate. QLineEdit drops an edit judged
    // Invalid, so the field keeps its former text; an unfinished number such as "276" is
    // Acceptable and does not hold up leaving the field.
    State validate(QString& input, int&) const override {
        return Guard::answer(Invalid, [&] {
            return PetDataTab::transponderAccepts(input, mStored) ? Acceptable : Invalid;
        });
    }

private:
    // Empty until a text has been set in the disabled field; while it is empty, only digits or an
    // empty field are accepted.
    QString mStored;
};

} // namespace

// Digits pass whatever is stored; other text passes only if it is the stored text with characters
// taken out. With "276 098 100 000 001" stored, removing the first blank is accepted, while adding
// a 5 at the end is refused, because the stored text has nothing left to match it. Once all four
// blanks are gone, 15 digits remain and the first rule applies.
bool PetDataTab::transponderAccepts(const QString& text, const QString& stored) {
    if (isChipNumber(text))
        return true;
    // What is left of the stored text after deleting some of it.
    qsizetype at = 0;
    // Walks through the stored text once and moves on in the typed text at each match, so order
    // counts. For the stored "27 6", the text "26" matches at 2 and at 6 and ends with at = 2, its
    // full length; "62" finds only the 6, stops at 1 and is refused.
    for (const QChar c : stored)
        if (at < text.size() && text.at(at) == c)
            ++at;
    // Any character of the text not found in its turn leaves at short of the end.
    return at == text.size();
}

// Neither form nor tabs is kept: both are used only while the constructor runs. The controls are
// created as children of this widget, which deletes them, so the public pointers are valid for as
// long as the tab is.
PetDataTab::PetDataTab(Services& services, SpellChecker& spelling, QTabWidget& tabs,
                       FormLayout& form) {
    setObjectName(QStringLiteral("PetDataTab"));
    // The tab's position follows from the order in which the tabs are constructed, as addTab
    // appends. It also makes this widget a child of the tab widget's page stack, which then owns
    // it.
    tabs.addTab(this, Strings::kPet_Tab0());
    QWidget* tab = this;

    // ---- identity box
    lbl_PetInfoBox = title(tab, "lbl_PetInfoBox", Strings::kPet_InfoBox());
    // The arguments are left, top, width and height, the edges held, and a running number that no
    // two controls of this tab share (3 to 69). A control put in between needs the numbers after
    // it moved up. Captions are placed with NoTabStop, so the Tab key passes over them.
    form.place(lbl_PetInfoBox, 228, 60, 140, 20, L | T, 3, NoTabStop);
    lbl_pet_Name = label(tab, "lbl_pet_Name", Strings::kPet_Name());
    form.place(lbl_pet_Name, 228, 96, 112, 20, L | T, 4, NoTabStop);
    tf_pet_Name = textField(tab, "tf_pet_Name", Strings::kPet_NameHelp());
    // Captions end at 228 + 112 = 340 and fields start at 352, a gap of 12. Text fields are 22
    // high against 20 for captions and start one higher, which keeps both on the same middle line.
    form.place(tf_pet_Name, 352, 95, 240, 22, L | T, 5);
    lbl_pet_Genre = label(tab, "lbl_pet_Genre", Strings::kPet_Genre());
    form.place(lbl_pet_Genre, 228, 128, 112, 20, L | T, 6, NoTabStop);
    pm_pet_Genre =
        popup(tab, "pm_pet_Genre", Strings::kPet_GenreHelp(), Strings::kList_Genre(), true);
    form.place(pm_pet_Genre, 352, 128, 124, 20, L | T, 7);
    // The breed popup gets one fixed list here; nothing in this constructor makes it follow the
    // genre popup.
    lbl_pet_Breed = label(tab, "lbl_pet_Breed", Strings::kPet_Breed());
    form.place(lbl_pet_Breed, 228, 160, 112, 20, L | T, 8, NoTabStop);
    // The breed popup shows the genre popup's help text.
    pm_pet_Breed =
        popup(tab, "pm_pet_Breed", Strings::kPet_GenreHelp(), Strings::kList_Dogs(), true);
    form.place(pm_pet_Breed, 352, 160, 240, 20, L | T, 9);
    lbl_pet_Cross = label(tab, "lbl_pet_Cross", Strings::kPet_Cross());
    form.place(lbl_pet_Cross, 228, 192, 112, 20, L | T, 10, NoTabStop);
    cb_pet_Cross = checkBox(tab, "cb_pet_Cross", Strings::kPet_Cross(), Strings::kPet_CrossHelp());
    form.place(cb_pet_Cross, 352, 192, 100, 20, L | T, 11);
    lbl_pet_Fur = label(tab, "lbl_pet_Fur", Strings::kPet_Fur());
    form.place(lbl_pet_Fur, 228, 224, 112, 20, L | T, 12, NoTabStop);
    pm_pet_Fur = popup(tab, "pm_pet_Fur", Strings::kPet_FurHelp(), Strings::kList_Fur(), true);
    form.place(pm_pet_Fur, 352, 224, 124, 20, L | T, 13);
    lbl_pet_Colour = label(tab, "lbl_pet_Colour", Strings::kPet_Colour());
    form.place(lbl_pet_Colour, 228, 256, 112, 20, L | T, 14, NoTabStop);
    tf_pet_Colour = textField(tab, "tf_pet_Colour", Strings::kPet_ColourHelp());
    form.place(tf_pet_Colour, 352, 255, 240, 22, L | T, 15);
    lbl_pet_Sex = label(tab, "lbl_pet_Sex", Strings::kPet_Sex());
    form.place(lbl_pet_Sex, 228, 288, 112, 20, L | T, 16, NoTabStop);
    pm_pet_Sex = popup(tab, "pm_pet_Sex", Strings::kPet_SexHelp(), Strings::kList_Sex(), true);
    form.place(pm_pet_Sex, 352, 288, 124, 20, L | T, 17);
    lbl_pet_Neutered = label(tab, "lbl_pet_Neutered", Strings::kPet_Neutered());
    form.place(lbl_pet_Neutered, 228, 320, 112, 20, L | T, 18, NoTabStop);
    pm_pet_Neutered = popup(tab, "pm_pet_Neutered", Strings::kPet_NeuteredHelp(),
                            Strings::kList_Neutered(), true);
    form.place(pm_pet_Neutered, 352, 320, 124, 20, L | T, 19);
    lbl_pet_Size = label(tab, "lbl_pet_Size", Strings::kPet_Size());
    form.place(lbl_pet_Size, 228, 352, 112, 20, L | T, 20, NoTabStop);
    tf_pet_Size = textField(tab, "tf_pet_Size", Strings::kPet_SizeHelp());
    // Right-aligned so that the number stands next to its unit: the field ends at 352 + 56 = 408
    // and the unit's label starts at 420. The weight below is laid out the same way.
    tf_pet_Size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form.place(tf_pet_Size, 352, 351, 56, 22, L | T, 21);
    lbl_pet_SizeInfo =
        label(tab, "lbl_pet_SizeInfo", Strings::kPet_SizeInfo(), Qt::AlignLeft | Qt::AlignVCenter);
    form.place(lbl_pet_SizeInfo, 420, 352, 60, 20, L | T, 22, NoTabStop);
    lbl_pet_Weight = label(tab, "lbl_pet_Weight", Strings::kPet_Weight());
    form.place(lbl_pet_Weight, 228, 384, 112, 20, L | T, 23, NoTabStop);
    tf_pet_Weight = textField(tab, "tf_pet_Weight", Strings::kPet_WeightHelp());
    tf_pet_Weight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form.place(tf_pet_Weight, 352, 383, 56, 22, L | T, 24);
    lbl_pet_WeightInfo = label(tab, "lbl_pet_WeightInfo", Strings::kPet_WeightInfo(),
                               Qt::AlignLeft | Qt::AlignVCenter);
    form.place(lbl_pet_WeightInfo, 420, 384, 60, 20, L | T, 25, NoTabStop);
    lbl_pet_Marks = label(tab, "lbl_pet_Marks", Strings::kPet_Marks());
    form.place(lbl_pet_Marks, 228, 416, 112, 20, L | T, 26, NoTabStop);
    ta_pet_Marks = textArea(tab, "ta_pet_Marks", Strings::kPet_MarksHelp(), services, spelling);
    form.place(ta_pet_Marks, 350, 415, 240, 105, L | T, 27);
    cv_PetPic = canvas(tab, "cv_PetPic", Strings::kPet_PicHelp());
    // The picture fills the free corner beside the short controls: it starts at 512, right of the
    // fur popup's end at 476, and its right edge, 512 + 80 = 592, lines up with the wide fields.
    // Its lower edge at 247 stays clear of the colour field at 255, so widening the popups or
    // moving the rows needs a look at this line. It has the last running number although it is
    // placed here.
    form.place(cv_PetPic, 512, 194, 80, 53, L | T, 69, NoTabStop);

    // The last argument picks the direction: false for the upright lines, true for the level ones.
    Separator10 = separator(tab, "Separator10", false);
    form.place(Separator10, 604, 60, 9, 462, L | T, 28, NoTabStop);

    // ---- state box
    lbl_PetStateBox = title(tab, "lbl_PetStateBox", Strings::kPet_StateBox());
    form.place(lbl_PetStateBox, 625, 60, 160, 20, T | R, 29, NoTabStop);
    lbl_pet_State = label(tab, "lbl_pet_State", Strings::kPet_State());
    form.place(lbl_pet_State, 625, 96, 112, 20, L | T, 30, NoTabStop);
    // Refilled from the state value list when the window opens.
    pm_pet_State =
        popup(tab, "pm_pet_State", Strings::kPet_StateHelp(), Strings::kList_State(), true);
    // Held left and right, the field grows with the tab, whereas the identity box is held at the
    // left only and keeps its width. Fields of this box end at 749 + 248 = 997.
    form.place(pm_pet_State, 749, 96, 248, 20, L | T | R, 31);
    lbl_pet_Rehome = label(tab, "lbl_pet_Rehome", Strings::kPet_Rehome());
    form.place(lbl_pet_Rehome, 625, 128, 112, 20, L | T, 32, NoTabStop);
    pm_pet_Rehome =
        popup(tab, "pm_pet_Rehome", Strings::kPet_RehomeHelp(), Strings::kList_Rehome(), true);
    form.place(pm_pet_Rehome, 749, 128, 126, 20, L | T | R, 33);
    lbl_pet_Recheck = label(tab, "lbl_pet_Recheck", Strings::kPet_RecheckDay());
    form.place(lbl_pet_Recheck, 625, 160, 112, 20, L | T, 34, NoTabStop);
    dc_pet_ReCheck =
        dateField(services, tab, "dc_pet_ReCheck", Strings::kPet_RecheckDayHelp(), 2020);
    form.place(dc_pet_ReCheck, 749, 161, 124, 23, L | T, 35);
    // Its first row is empty: a recheck that is not open.
    pm_pet_Recheck =
        popup(tab, "pm_pet_Recheck", Strings::kPet_RecheckOpenHelp(), Strings::kList_Open(), true);
    // Shares the row with the recheck date, which ends at 749 + 124 = 873. Only this popup is held
    // at the right, so it alone takes up added width and the two do not run into each other.
    form.place(pm_pet_Recheck, 885, 162, 112, 20, L | T | R, 36);
    lbl_pet_RecheckPerson = label(tab, "lbl_pet_RecheckPerson", Strings::kPet_RecheckPerson());
    form.place(lbl_pet_RecheckPerson, 625, 192, 112, 20, L | T, 37, NoTabStop);
    ta_pet_RecheckPerson = textArea(tab, "ta_pet_RecheckPerson", Strings::kPet_RecheckPersonHelp(),
                                    services, spelling);
    form.place(ta_pet_RecheckPerson, 749, 192, 248, 86, L | T | R, 38);
    lbl_pet_RecheckResult = label(tab, "lbl_pet_RecheckResult", Strings::kPet_RecheckResult());
    form.place(lbl_pet_RecheckResult, 625, 288, 112, 20, L | T, 39, NoTabStop);
    pm_pet_RecheckResult = popup(tab, "pm_pet_RecheckResult", Strings::kPet_RecheckResultHelp(),
                                 Strings::kList_Result(), true);
    form.place(pm_pet_RecheckResult, 749, 288, 248, 20, L | T | R, 40);

    Separator13 = separator(tab, "Separator13", true);
    form.place(Separator13, 630, 324, 372, 6, L | T | R, 41, NoTabStop);

    // ---- identification box
    lbl_PetMarkBox = title(tab, "lbl_PetMarkBox", Strings::kPet_MarkBox());
    form.place(lbl_PetMarkBox, 625, 342, 162, 20, L | T | R, 42, NoTabStop);
    lbl_pet_Transponder = label(tab, "lbl_pet_Transponder", Strings::kPet_Transponder());
    form.place(lbl_pet_Transponder, 625, 374, 112, 20, L | T, 43, NoTabStop);
    tf_pet_Transponder = textField(tab, "tf_pet_Transponder", Strings::kPet_TransponderHelp());
    // A validator rather than an input mask, so that the hint shows while the
    // field is empty; no maximum length, so that a stored number loads whole.
    tf_pet_Transponder->setValidator(new ChipNumberValidator(*tf_pet_Transponder));
    // As many digits as kChipDigits allows; the two have to be changed together.
    tf_pet_Transponder->setPlaceholderText(QStringLiteral("123456789012345"));
    form.place(tf_pet_Transponder, 749, 373, 162, 22, L | T, 44);
    pb_pet_Transponder = pictureButton(tab, "pb_pet_Transponder", QStringLiteral("?"),
                                       Strings::kPet_TransponderCheckHelp());
    // The page's handler passes the chip field's text on as it stands. The validator lets short
    // numbers through, so the check has an outcome of its own for a wrong length.
    form.place(pb_pet_Transponder, 923, 373, 22, 22, L | T, 45, NoTabStop);
    lbl_pet_Tattoo = label(tab, "lbl_pet_Tattoo", Strings::kPet_Tattoo());
    form.place(lbl_pet_Tattoo, 625, 406, 112, 20, L | T, 46, NoTabStop);
    tf_pet_Tattoo = textField(tab, "tf_pet_Tattoo", Strings::kPet_TattooHelp());
    form.place(tf_pet_Tattoo, 749, 405, 248, 22, L | T | R, 47);
    lbl_pet_Ring = label(tab, "lbl_pet_Ring", Strings::kPet_Ring());
    form.place(lbl_pet_Ring, 625, 438, 112, 20, L | T, 48, NoTabStop);
    tf_pet_Ring = textField(tab, "tf_pet_Ring", Strings::kPet_RingHelp());
    form.place(tf_pet_Ring, 749, 437, 248, 22, L | T | R, 49);
    lbl_pet_Passport = label(tab, "lbl_pet_Passport", Strings::kPet_Passport());
    form.place(lbl_pet_Passport, 625, 470, 112, 20, L | T, 50, NoTabStop);
    tf_pet_Passport = textField(tab, "tf_pet_Passport", Strings::kPet_PassportHelp());
    form.place(tf_pet_Passport, 749, 469, 248, 22, L | T | R, 51);
    lbl_pet_Traces = label(tab, "lbl_pet_Traces", Strings::kPet_Traces());
    form.place(lbl_pet_Traces, 625, 502, 112, 20, L | T, 52, NoTabStop);
    tf_pet_Traces = textField(tab, "tf_pet_Traces", Strings::kPet_TracesHelp());
    form.place(tf_pet_Traces, 749, 501, 248, 22, L | T | R, 53);

    Separator11 = separator(tab, "Separator11", true);
    form.place(Separator11, 228, 534, 776, 4, L | T | R, 54, NoTabStop);

    // ---- dates box
    lbl_PetDateBox = title(tab, "lbl_PetDateBox", Strings::kPet_DateBox());
    form.place(lbl_PetDateBox, 228, 550, 160, 20, L | T, 55, NoTabStop);
    lbl_pet_DOB = label(tab, "lbl_pet_DOB", Strings::kPet_DOB());
    form.place(lbl_pet_DOB, 228, 582, 112, 20, L | T, 56, NoTabStop);
    dc_pet_DOB = dateField(services, tab, "dc_pet_DOB", Strings::kPet_DOBHelp(), 2020);
    form.place(dc_pet_DOB, 352, 581, 124, 23, L | T, 57);
    lbl_pet_PlaceofBirth = label(tab, "lbl_pet_PlaceofBirth", Strings::kPet_PlaceofBirth());
    form.place(lbl_pet_PlaceofBirth, 228, 616, 112, 20, L | T, 58, NoTabStop);
    tf_pet_PlaceofBirth = textField(tab, "tf_pet_PlaceofBirth", Strings::kPet_PlaceofBirthHelp());
    form.place(tf_pet_PlaceofBirth, 352, 614, 240, 22, L | T, 59);
    lbl_pet_DOD = label(tab, "lbl_pet_DOD", Strings::kPet_DOD());
    form.place(lbl_pet_DOD, 228, 650, 112, 20, L | T, 60, NoTabStop);
    dc_pet_DOD = dateField(services, tab, "dc_pet_DOD", Strings::kPet_DODHelp(), 2020);
    form.place(dc_pet_DOD, 352, 648, 124, 23, L | T, 61);
    lbl_pet_DeathReason = label(tab, "lbl_pet_DeathReason", Strings::kPet_DeathReason());
    form.place(lbl_pet_DeathReason, 228, 685, 112, 20, L | T, 62, NoTabStop);
    tf_pet_DeathReason = textField(tab, "tf_pet_DeathReason", Strings::kPet_DeathReasonHelp());
    form.place(tf_pet_DeathReason, 352, 683, 240, 22, L | T, 63);

    Separator12 = separator(tab, "Separator12", false);
    // Held at top and bottom, so the line grows with the height of the notes box beside it.
    form.place(Separator12, 607, 550, 2, 145, L | T | B, 64, NoTabStop);

    // ---- notes box
    lbl_PetNoteBox = title(tab, "lbl_PetNoteBox", Strings::kPet_NoteBox());
    form.place(lbl_PetNoteBox, 625, 550, 162, 20, L | T | R, 65, NoTabStop);
    ta_pet_Note = textArea(tab, "ta_pet_Note", Strings::kPet_NoteHelp(), services, spelling);
    // Held on all four sides, the note takes up all added width and height. It ends at 582 + 88 =
    // 670, and the web address starts at 683 and is held at the bottom, so the gap of 13 stays as
    // the tab grows.
    form.place(ta_pet_Note, 625, 582, 372, 88, L | T | R | B, 66);
    tf_pet_URL = textField(tab, "tf_pet_URL", Strings::kPet_URLHelp());
    tf_pet_URL->setPlaceholderText(QStringLiteral("https://"));
    // Held at the bottom and not at the top: the field moves down with the tab and keeps its
    // height. It ends at 625 + 339 = 964, which leaves 11 before the button.
    form.place(tf_pet_URL, 625, 683, 339, 22, L | R | B, 67);
    pb_Browser = pictureButton(tab, "pb_Browser", QString(), Strings::kPet_BrowserHelp());
    pb_Browser->SetIcon(Pictures::MonitorImage());
    // Starts disabled, as the address field is still empty; nothing in this class enables it, so
    // the page has to do so.
    pb_Browser->setEnabled(false);
    // Held right and bottom only, so the button keeps its size and stays beside the address field,
    // ending at 975 + 22 = 997 like the fields above.
    form.place(pb_Browser, 975, 684, 22, 22, R | B, 68);

    // Comes last, when every control of the tab exists and has its place; controls added later
    // belong above this line.
    keepTextsWhole(form, this);
}

PetDataTab::~PetDataTab() = default;
