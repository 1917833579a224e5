/*
 * Runs the animal record: it builds the tabs, loads an animal into them and steps through the
 * animal list. DoPanel_Pet is the way in; it settles unsaved changes, reads the record for the
 * main window's mCurrentPetGUID and hands it to fill, which loads the fields and then the tab in
 * front. The other tabs load their lists when they are chosen. The table mFields ties controls to
 * columns and drives loading, reading back and enabling, while mShownGUID and mNewPet remember
 * what the page holds.
 */
#include "mainwindow/pages/PetPage.h"

#include "app/CurrentShelter.h"
#include "app/FileTypes.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/DateControl.h"
#include "controls/FormLayout.h"
#include "controls/PictureButton.h"
#include "controls/RecordPageParts.h"
#include "controls/SegmentedButton.h"
#include "controls/TextArea.h"
#include "db/DatabaseProvider.h"
#include "db/ListRows.h"
#include "db/PetStore.h"
#include "db/ValueListStore.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/pages/PetDataTab.h"
#include "mainwindow/pages/PetIntakeBlocks.h"
#include "mainwindow/pages/PetIntakeTab.h"
#include "mainwindow/pages/PetListPage.h"
#include "mainwindow/pages/PetListTabs.h"
#include "mainwindow/pages/PetMedicalTab.h"
#include "mainwindow/pages/PetPeopleList.h"
#include "mainwindow/pages/PetPictureList.h"
#include "mainwindow/pages/PetRecordLists.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/PagesStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>

using namespace FormAnchors;
using namespace RecordPageParts;

PetPage::PetPage(MainWindow& window, DatabaseProvider& database, const CurrentShelter& shelter,
                 Services& services, SpellChecker& spelling, DialogFactory& dialogs,
                 FormLayout& form, QWidget* parent)
    : QWidget(parent), mWindow(window), mDatabase(database), mShelter(shelter), mServices(services),
      mDialogs(dialogs) {
    setObjectName(QStringLiteral("PetPage"));
    CreateControls(form, spelling);
    // Has to follow CreateControls: a field carries a pointer to its control, and the controls
    // exist only from there on.
    buildFields();
}

PetPage::~PetPage() = default;

void PetPage::CreateControls(FormLayout& form, SpellChecker& spelling) {
    tp_Pet = new QTabWidget(this);
    tp_Pet->setObjectName(QStringLiteral("tp_Pet"));
    form.place(tp_Pet, 208, 22, 816, 694, L | T | R | B, 2);
    // In tab order; each tab places its own controls.
    data = new PetDataTab(mServices, spelling, *tp_Pet, form);
    // The order decides the indexes that Load_PetPanel compares with TabPictures, TabMedical and
    // the rest. A tab inserted or moved here needs those constants changed with it, or choosing a
    // tab loads another one's lists.
    pictures = new PetPicturesTab(*tp_Pet, form);
    characteristics = new PetCharacteristicsTab(mServices, spelling, *tp_Pet, form);
    medical = new PetMedicalTab(*tp_Pet, form);
    people = new PetPeopleTab(*tp_Pet, form);
    diary = new PetDiaryTab(*tp_Pet, form);
    intake = new PetIntakeTab(mServices, spelling, *tp_Pet, form);
    description = new PetDescriptionTab(mServices, spelling, *tp_Pet, form);
    // The helpers are given references to the tabs they serve, so they can be created only after
    // them.
    pictureList = new PetPictureList(mWindow, mDatabase, mServices, *pictures);
    peopleList = new PetPeopleList(mWindow, mDatabase, mServices, mDialogs, *people);
    intakeBlocks = new PetIntakeBlocks(mWindow, mDatabase, mServices, mDialogs, *this, *intake);
    // Set while currentChanged is not yet connected. Otherwise adding the tabs and choosing the
    // first one would call Load_PetPanel before any animal has been loaded.
    tp_Pet->setCurrentIndex(TabData);
    records = new PetRecordLists(mWindow, mDatabase, mServices, mDialogs, *medical, *diary, this);

    lbl_pet_StateText =
        label(this, "lbl_pet_StateText", QString(), Qt::AlignLeft | Qt::AlignVCenter);
    form.place(lbl_pet_StateText, 292, 728, 520, 20, L | R | B, 97);
    pb_CancelPet = pushButton(this, "pb_CancelPet", Strings::kCancel(), Strings::kCancelHelp());
    form.place(pb_CancelPet, 824, 728, 88, 20, R | B, 98);
    pb_SavePet = pushButton(this, "pb_SavePet", Strings::kSave(), Strings::kSaveHelp());
    form.place(pb_SavePet, 924, 728, 80, 20, R | B, 99);
    pb_PetForward = pushButton(this, "pb_PetForward", QStringLiteral(">"), Strings::kForwardHelp());
    form.place(pb_PetForward, 256, 728, 24, 20, L | B, 100);
    pb_PetBack = pushButton(this, "pb_PetBack", QStringLiteral("<"), Strings::kBackHelp());
    form.place(pb_PetBack, 228, 728, 24, 20, L | B, 101);
    lbl_TitlePet = title(this, "lbl_TitlePet", QString());
    lbl_TitlePet->setAlignment(Qt::AlignCenter);
    QPalette grey = lbl_TitlePet->palette();
    grey.setColor(QPalette::WindowText, QColor(121, 121, 121));
    lbl_TitlePet->setPalette(grey);
    form.place(lbl_TitlePet, 209, 1, 814, 20, L | T, 103, NoTabStop);

    Guard::connect(tp_Pet, &QTabWidget::currentChanged, this, &PetPage::tp_Pet_Change);
    Guard::connect(pb_PetForward, &QPushButton::clicked, this, &PetPage::pb_PetForward_Action);
    Guard::connect(pb_PetBack, &QPushButton::clicked, this, &PetPage::pb_PetBack_Action);
    Guard::connect(pb_SavePet, &QPushButton::clicked, this, &PetPage::pb_SavePet_Action);
    Guard::connect(pb_CancelPet, &QPushButton::clicked, this, &PetPage::pb_CancelPet_Action);
    Guard::connect(data->pb_Browser, &PictureButton::Action, this, &PetPage::pb_Browser_Action);
    Guard::connect(data->pb_pet_Transponder, &PictureButton::Action, this,
                   &PetPage::pb_pet_Transponder_Action);
    Guard::connect(intake->pb_AdopterForward, &PictureButton::Action, this,
                   &PetPage::pb_AdopterForward_Action);
    Guard::connect(intake->pb_AdopterX, &PictureButton::Action, this, &PetPage::pb_AdopterX_Action);
    Guard::connect(intake->pb_Register, &QPushButton::clicked, this, &PetPage::pb_Register_Action);

    Canvas* picture = data->cv_PetPic;
    Guard::connect(picture, &Canvas::Paint, this, &PetPage::cv_PetPic_Paint);
    Guard::connect(picture, &Canvas::DropObject, this, &PetPage::cv_PetPic_DropObject);
    picture->setConstructContextualMenuHook([this](QMenu* menu, int x, int y) {
        return cv_PetPic_ConstructContextualMenu(menu, x, y);
    });
    picture->setContextualMenuActionHook(
        [this](QAction* item) { return cv_PetPic_ContextualMenuAction(item); });
    cv_PetPic_Open();

    // The "+" and "-" segments get their help texts; what they do comes with
    // the sub-lists.
    QList<SegmentedButton*> buttons = subListButtons();
    // Added for the help texts alone. The shared list of buttons leaves the people button out, so
    // setFillControlsEnabled does not touch it.
    buttons.append(people->sg_PetPeople);
    for (SegmentedButton* button : buttons) {
        button->SetSegmentHelp(0, Strings::kLB_PlusHelp());
        button->SetSegmentHelp(1, Strings::kLB_MinusHelp());
    }
    mWindow.setPageCancel(MainWindow::PagePet, pb_CancelPet);
    // File > Save and the unsaved-changes question save through Pet_Save.
    mWindow.setPageSaver(MainWindow::PagePet, pb_SavePet, [this] { return Pet_Save(); });
}

// The buttons that fill and setFillControlsEnabled treat alike. The people tab's button is not
// among them, although its list is in subLists.
QList<SegmentedButton*> PetPage::subListButtons() const {
    return {diary->sg_Diary,  medical->sg_Medic,     pictures->sg_Picture,
            medical->sg_Test, medical->sg_Treatment, medical->sg_Vaccination};
}

QList<myListBox*> PetPage::subLists() const {
    return {pictures->lb_Picture, medical->lb_Treatment, medical->lb_Vaccination, medical->lb_Test,
            medical->lb_Medic,    people->lb_pet_People, diary->lb_Diary};
}

// ---------------------------------------------------------------- loading

void PetPage::DoPanel_Pet() {
    // Leads to one of four ends: the animal list when none is chosen, no change when the user
    // stays with unsaved edits, the unsaved new record shown as it is, or a stored record filled
    // in.
    if (mWindow.mCurrentPetGUID.isEmpty()) {
        // No animal chosen yet: the animal list is where to choose one.
        mWindow.SelectNavigationItem(MainWindow::PagePetList);
        return;
    }
    if (!mWindow.SaveChangedOrStay())
        return;
    const QString guid = mWindow.mCurrentPetGUID;
    // Read before leaveUnsaved and fill touch the page. When the row is missing, the method
    // returns with the fields and a new record's state still as they were.
    const std::optional<PetRecord> record = PetStore(mDatabase.database()).record(guid);
    if (!record) {
        // The record started on the page and not saved yet is shown as it
        // stands; any other animal without a row is gone (deleted meanwhile).
        if (mNewPet && guid == mShownGUID) {
            mWindow.showPageNow(MainWindow::PagePet);
            return;
        }
        mServices.beep();
        mWindow.DoPanel_PetList();
        return;
    }
    // Another animal: a new record left unsaved is given up.
    leaveUnsaved();
    mWindow.showPageNow(MainWindow::PagePet);
    fill(guid, *record);
}

// Replaces the whole content of the page with one record. The order matters: controls off, fields
// loaded, the identifying members set, controls on again, and last the lists of the tab in front.
void PetPage::fill(const QString& guid, const PetRecord& record) {
    setFillControlsEnabled(false);
    // Stays off when fill ends, unlike the controls switched by setFillControlsEnabled: a page
    // just loaded equals its stored record and has nothing to save.
    pb_SavePet->setEnabled(false);

    // Gives, for example, "Luna (Dog - Beagle)". The brackets and the dash are fixed, so without
    // genre and breed it reads "Luna ( - )".
    lbl_TitlePet->setText(record.text(QStringLiteral("name")) + QStringLiteral(" (") +
                          record.text(QStringLiteral("genre")) + QStringLiteral(" - ") +
                          record.text(QStringLiteral("breed")) + QLatin1Char(')'));
    // In the table's order: the genre before the breed, whose rows the genre
    // reloads.
    mKeptDates.clear();
    // The kept dates were cleared first because they are looked up by control and the controls are
    // reused: an entry left from the animal before could be returned by fieldValue as this one's
    // date.
    for (const Field& field : mFields)
        loadField(field, record.text(QString::fromLatin1(field.column)));
    const QString reference = record.text(QStringLiteral("tasso_refid"));
    // Only the label carries the prefix; mCurrentRefID below gets the bare reference. Without a
    // reference the label is emptied, so that nothing remains from the animal shown before.
    intake->lbl_TASSORefID->setText(
        reference.isEmpty() ? QString() : QStringLiteral("TASSO Referenznummer: ") + reference);
    showStoredPicture(record.picture);

    mCurrentAgentGUID = record.text(QStringLiteral("agentGUID"));
    mCurrentTransporterGUID = record.text(QStringLiteral("transport_peopleGUID"));
    mCurrentRefID = reference;
    // DoPanel_Pet compares this with the chosen GUID to recognize an unsaved new record. A record
    // that came from the database is by definition not new, hence the flag cleared next.
    mShownGUID = guid;
    mNewPet = false;

    setFillControlsEnabled(true);
    // Enabling the button as a whole does not settle its segments, so "+" is enabled by itself.
    // The "-" segment is not changed here.
    for (SegmentedButton* button : subListButtons())
        button->SetSegmentEnabled(0, true);
    // Not one of the controls in setFillControlsEnabled, because it depends on the record: without
    // a web address there is nothing to open. It must come after the fields are loaded.
    data->pb_Browser->setEnabled(!data->tf_pet_URL->text().isEmpty());
    lbl_pet_StateText->clear();
    // Last, because the intake tab counts the stay from date fields that have to hold this
    // record's days by now.
    Load_PetPanel();
}

// Loads one column's text into its control. Dates go their own way because their control may be
// unable to show the stored text, which must then be remembered for fieldValue.
void PetPage::loadField(const Field& field, const QString& text) {
    if (field.kind != FieldKind::Date) {
        RecordFields::load(field.control, field.kind, text);
        return;
    }
    auto* date = static_cast<DateControl*>(field.control);
    // The comparison after this needs the field already set: it reads the date back. If "2019-3-7"
    // is stored and the field answers "2019-03-07", the two differ and the stored text is kept. An
    // empty text is never kept.
    date->SetSQLDate(text);
    // A stored text the field cannot show as it is (no "yyyy-MM-dd") is
    // saved back unchanged until the user sets the field.
    if (!text.isEmpty() && date->SQLDate() != text)
        mKeptDates.insert(field.control, KeptDate(*date, text));
}

// The counterpart of loadField. For a date, a kept text goes before the control's own value for as
// long as KeptDate still returns one; after that, and for dates that were never kept, the
// control's date counts.
QString PetPage::fieldValue(const Field& field) const {
    if (field.kind != FieldKind::Date)
        return RecordFields::value(field.control, field.kind);
    const auto* date = static_cast<const DateControl*>(field.control);
    const auto kept = mKeptDates.constFind(field.control);
    if (kept != mKeptDates.constEnd()) {
        if (const std::optional<QString> stored = kept->text(*date))
            return *stored;
    }
    return date->SQLDate();
}

QString PetPage::titleLine() const {
    return lbl_TitlePet->text().trimmed();
}

// Switches what fill needs quiet while it loads. Save, the browser button and the people tab's
// button are not included; whoever calls this has to set them separately.
void PetPage::setFillControlsEnabled(bool enabled) {
    for (const Field& field : mFields)
        field.control->setEnabled(enabled);
    for (myListBox* list : subLists())
        list->setEnabled(enabled);
    for (SegmentedButton* button : subListButtons())
        button->setEnabled(enabled);
    data->pb_pet_Transponder->setEnabled(enabled);
    intake->pb_AgentFind->setEnabled(enabled);
    intake->pb_AgentForward->setEnabled(enabled);
    intake->pb_Register->setEnabled(enabled);
}

// ---------------------------------------------------------------- choice lists

void PetPage::Pet_Valuelist() {
    refillValueLists(false);
}

// Reloads the choices of seven popups, either as entered or in the form that entries() returns.
// The former choice is dropped, so a record's values have to be loaded after this, not before.
// Each popup ends enabled, whatever it was at the start.
void PetPage::refillValueLists(bool asEntered) {
    // Pairs each popup with the name of its value list. The breed popup is missing on purpose of
    // the data: its rows depend on the genre chosen.
    const struct {
        SelectablePopupMenu* popup;
        QString listName;
    } lists[] = {
        {data->pm_pet_Genre, Strings::kVL_PetGenre()},
        {data->pm_pet_State, Strings::kVL_PetState()},
        {intake->pm_pet_IntakeKind, Strings::kVL_PetIntake()},
        {intake->pm_pet_Housing, Strings::kVL_PetHousing()},
        {intake->pm_pet_TransportKind, Strings::kVL_PetTransport()},
        {intake->pm_pet_RehomeKind, Strings::kVL_PetRehome()},
        {intake->pm_pet_Registry, Strings::kVL_PetRegister()},
    };
    ValueListStore store(mDatabase.database());
    for (const auto& list : lists) {
        // Emptying the genre popup can affect the breeds, whose rows follow the genre, so the
        // breed popup is disabled for the same stretch and enabled again with it.
        const bool genre = list.popup == data->pm_pet_Genre;
        list.popup->setEnabled(false);
        if (genre)
            data->pm_pet_Breed->setEnabled(false);
        list.popup->setListIndex(-1);
        list.popup->DeleteAllRows();
        const QStringList entries =
            asEntered ? store.entriesAsEntered(list.listName) : store.entries(list.listName);
        for (const QString& entry : entries)
            list.popup->AddRow(entry);
        list.popup->setEnabled(true);
        if (genre)
            data->pm_pet_Breed->setEnabled(true);
    }
}

// ---------------------------------------------------------------- tabs

void PetPage::tp_Pet_Change() {
    Load_PetPanel();
}

// Loads what the tab in front shows beyond the record's own fields. The remaining tabs fall to the
// default, since fill has already loaded their fields. Running at each change of tab, it also
// reads the lists afresh each time.
void PetPage::Load_PetPanel() {
    switch (tp_Pet->currentIndex()) {
    case TabPictures:
        Listbox_Picture();
        pictures->lb_Picture->AcceptFileDrop(FileTypes::Any());
        break;
    case TabMedical:
        Listbox_Treatment();
        Listbox_Vaccination();
        Listbox_Test();
        Listbox_Medic();
        break;
    case TabPeople:
        Listbox_PetPeople();
        break;
    case TabDiary:
        Listbox_Diary();
        break;
    case TabIntake:
        showStay();
        Load_PeopleBlocks();
        break;
    default:
        break;
    }
}

void PetPage::Listbox_Picture() {
    // Like the Listbox methods after it, this passes on to the helper that owns the loading, so
    // callers need to know only the page.
    pictureList->Listbox_Picture();
}

void PetPage::Listbox_Treatment() {
    records->Listbox_Treatment();
}

void PetPage::Listbox_Vaccination() {
    records->Listbox_Vaccination();
}

void PetPage::Listbox_Test() {
    records->Listbox_Test();
}

void PetPage::Listbox_Medic() {
    records->Listbox_Medic();
}

void PetPage::Listbox_PetPeople() {
    peopleList->Listbox_PetPeople();
}

void PetPage::Listbox_Diary() {
    records->Listbox_Diary();
}

// ---------------------------------------------------------------- adding entries

QString PetPage::stayText(const QDateTime& intakeDay, const QDateTime& end) {
    // An elapsed time, rounded: from a day of intake (midnight) to now it
    // counts one more at noon.
    const long days = std::lround(double(intakeDay.secsTo(end)) / 86400.0);
    // From 3 May at 00:00 to 5 May at 11:00 are 59 hours, 2.46 days, shown as 2; at 12:00 it is
    // 2.5, which lround takes up to 3. Between two midnights the rounding also absorbs a day of 23
    // or 25 hours when the clocks change. An end before the day of intake gives a negative count.
    return QString::number(days) + QLatin1Char(' ') + Strings::kDays();
}

void PetPage::showStay() {
    const DateControl* intakeDay = intake->dc_pet_IntakeDay;
    const DateControl* rehomeDay = intake->dc_pet_RehomeDay;
    if (!intakeDay->Checked()) {
        // No day of intake: no count, and never another animal's.
        intake->lbl_pet_Stay->clear();
        return;
    }
    const QDateTime start(intakeDay->Date(), QTime(0, 0));
    // A day of rehoming ends the stay, so the count stands still from then on: in on 1 March and
    // out on 11 March stays 10. Without one it runs to the present moment.
    const QDateTime end =
        rehomeDay->Checked() ? QDateTime(rehomeDay->Date(), QTime(0, 0)) : mServices.now();
    intake->lbl_pet_Stay->setText(stayText(start, end));
}

// ---------------------------------------------------------------- stepping

void PetPage::pb_PetForward_Action() {
    step(+1);
}

void PetPage::pb_PetBack_Action() {
    step(-1);
}

void PetPage::step(int delta) {
    // Stepping follows the list as it stands, with its current search, filter and sorting, and not
    // the order of the database.
    myListBox* list = mWindow.petList()->lb_Pet;
    const QString guid = mWindow.mCurrentPetGUID;
    // The row of the animal shown: as a rule the row chosen last, else found
    // by its tag (the people list shares the row number, so it is no proof).
    int row = mWindow.mRowIndex;
    // The row number is trusted only if it lies within the list and its tag is the animal's GUID.
    // After a new search or sorting it may point to another animal, and then the search below
    // decides.
    if (row < 0 || row >= list->RowCount() || list->RowTag(row).toString() != guid) {
        row = -1;
        for (int i = 0; i < list->RowCount() && !guid.isEmpty(); ++i) {
            if (list->RowTag(i).toString() == guid) {
                row = i;
                break;
            }
        }
    }
    // An animal not in the list leaves row at -1, and a step forward would then give target 0, a
    // valid row. That is why row is tested separately below. At either end of the list the step
    // beeps and does not wrap round.
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= list->RowCount()) {
        mServices.beep();
        return;
    }
    // "Save" stores the animal still shown, before anything has moved.
    if (!mWindow.SaveChanged())
        return;
    // Changing the selection can raise the list's Change, whose handler writes mCurrentPetGUID
    // too. The GUID is set from the target row right after it, so DoPanel_Pet finds the right
    // animal in either case.
    list->setListIndex(target);
    mWindow.mCurrentPetGUID = list->RowTag(target).toString();
    // These four still name people of the animal being left. Of them, fill sets the agent and the
    // transporter again from the new record.
    mCurrentAdopterGUID.clear();
    mCurrentAgentGUID.clear();
    mCurrentOwnerGUID.clear();
    mCurrentTransporterGUID.clear();
    DoPanel_Pet();
}
