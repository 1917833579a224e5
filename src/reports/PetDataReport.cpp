/*
 * Lays out an animal's data sheet: the particulars, a picture box and two addresses in the page
 * header, and one body band per treatment. The constructor creates the controls, ties hooks to
 * those whose text is made at print time, and then groups them into sections. Most values come
 * from the columns of the report's rows, but the two addresses are looked up in the database
 * through PetGUID. PetGUID must therefore be set before printing and name the same animal as the
 * rows.
 */
#include "reports/PetDataReport.h"

#include "db/ReportStore.h"
#include "reports/ReportParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/PrintStrings.h"
#include "text/strings/TransportStrings.h"
#include "text/strings/TreatmentStrings.h"

using namespace ReportLook;
using ReportParts::caption;

namespace {

// Looks up the person tied to the animal by the given link and sets the address in four lines:
// salutation, first and last name, street, postcode and city. The separators are added whatever
// the parts hold, so a person with all parts empty still gives three line breaks and two blanks,
// not an empty string. Each call queries the database again.
QString addressBlock(const ReportSource& source, const QString& pet, ReportStore::Link link) {
    const ReportStore::LinkedPerson person = ReportStore(source.database()).linkedPerson(pet, link);
    const QChar br = QLatin1Char('\n');
    const QChar blank = QLatin1Char(' ');
    return person.salutation + br + person.firstname + blank + person.lastname + br +
           person.street + br + person.zip + blank + person.city;
}

// Turns a plain literal into the QString that field takes as its column name. The bytes are read
// as Latin-1, so a name outside that set would come out wrong.
QString column(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace

PetDataReport::PetDataReport(ReportSource source) : mSource(source) {
    // Makes a BeforePrinting callback from one of this class's handlers. The inner lambda holds
    // its own copies of the report pointer and the handler, so it stays valid after the
    // constructor has returned and this local is gone. It does not keep the report alive: the
    // report must outlast its controls' callbacks.
    const auto hook = [this](void (PetDataReport::*handler)(ReportControl&)) {
        return [this, handler](ReportControl& c) { (this->*handler)(c); };
    };
    const QColor grey = ReportParts::kRuleGrey;
    // The captions of the particulars are 24 mm wide, so that each ends 1 mm
    // before its value: a caption that needs its whole box in smaller type
    // would otherwise touch the value.
    // clang-format off
    PetPicture = picture("PetPicture", 75.5, 20, 45, 30);
    // The picture's box runs from 75.5 to 120.5 mm across, while the value boxes on the left reach
    // to 90. The picture therefore stands first in the header's list, ahead of those fields; keep
    // that order when adding controls.
    PetPicture->BackColor = QColor(0xFF, 0xFE, 0xFE);
    PetPicture->Alignment = 0;
    PetPicture->Stretch = true;
    Label1 = label("Label1", 5, 110, 18.14, 4.54, caption(Strings::kDate()), 11, Middle);
    // The treatment captions come in pairs, because two fields are stacked in each column of the
    // body. Diagnosis and medication share the column at 25, treatment and result the one at
    // 112.94, with a slash between the two captions. Here the diagnosis caption ends at 39.97, the
    // slash takes 41 to 43.95 and the medication caption starts at 45.
    Label2 = label("Label2", 25, 110, 14.97, 4.54, caption(Strings::kTreatment_Diagnosis()), 11, Middle);
    OrgaLabel = ReportParts::orgaLabel(*this);
    OrgaLabel->BeforePrinting = hook(&PetDataReport::OrgaLabel_BeforePrinting);
    Label3 = label("Label3", 112.94, 110, 19.96, 4.54, caption(Strings::kTreatment()), 11, Middle);
    Label4 = label("Label4", 41, 110, 2.95, 4.54, QStringLiteral("/"), 11, Middle);
    Label5 = label("Label5", 45, 110, 19.05, 4.54, caption(Strings::kTreatment_Medication()), 11, Middle);
    Label6 = label("Label6", 138, 110, 19.96, 4.54, caption(Strings::kTreatment_Result()), 11, Middle);
    Label7 = label("Label7", 134, 110, 2.95, 4.54, QStringLiteral("/"), 11, Middle);
    GenreLabel = label("GenreLabel", 5, 25, 24, 4.99, caption(Strings::kPet_Genre()), 11, Middle);
    // The flag needs its namespace here: inside this class the plain name Title means the label
    // member, which hides the flag.
    Title = label("Title", 5, 5, 32, 5, caption(Strings::kReport_DataSheet()), 16, Bold | ReportLook::Title);
    GenreField = field("GenreField", 30, 25, 60, 4.99, column("genre"), 11, Bold | Middle);
    BreedField = field("BreedField", 30, 30, 60, 4.99, column("breed"), 11, Bold | Middle);
    BreedLabel = label("BreedLabel", 5, 30, 24, 4.99, caption(Strings::kPet_Breed()), 11, Middle);
    NameField = field("NameField", 30, 20, 60, 4.99, column("name"), 11, Bold | Middle);
    NameLabel = label("NameLabel", 5, 20, 24, 4.99, caption(Strings::kPet_Name()), 11, Middle);
    PetIDField = field("PetIDField", 68.03, 5, 60.1, 5.9, column("petID"), 16, Bold | Centre | Number);
    SexLabel = label("SexLabel", 5, 35, 24, 4.99, caption(Strings::kPet_Sex()), 11, Middle);
    SexField = field("SexField", 30, 35, 60, 4.99, column("sex"), 11, Bold | Middle);
    ColourLabel = label("ColourLabel", 5, 45, 24, 4.99, caption(Strings::kPet_Colour()), 11, Middle);
    ColourField = field("ColourField", 30, 45, 60, 4.99, column("colour"), 11, Bold | Middle);
    NeuteredField = field("NeuteredField", 30, 40, 60, 4.99, column("neutered"), 11, Bold | Middle);
    NeuteredLabel = label("NeuteredLabel", 5, 40, 24, 4.99, caption(Strings::kPet_Neutered()), 11, Middle);
    SizeLabel = label("SizeLabel", 5, 50, 24, 4.99, caption(Strings::kPet_Size()), 11, Middle);
    SizeField = field("SizeField", 30, 50, 60, 4.99, column("size"), 11, Bold | Middle);
    // The format asks for two decimals and at least one digit before the point, so 4.5 reads 4.50.
    WeightField = field("WeightField", 30, 55, 60, 4.99, column("weight"), 11, Bold | Middle | Number, QStringLiteral("#0.00"));
    WeightLabel = label("WeightLabel", 5, 55, 24, 4.99, caption(Strings::kPet_Weight()), 11, Middle);
    DOBLabel = label("DOBLabel", 5, 60, 24, 4.99, caption(Strings::kPet_DOB()), 11, Middle);
    DOBField = field("DOBField", 30, 60, 60, 4.99, column("day_of_birth"), 11, Bold | Middle | Date);
    DOBField->BeforePrinting = hook(&PetDataReport::DOBField_BeforePrinting);
    LineShape2 = line("LineShape2", 5, 18, 205, 18, grey);
    LineShape2->LineStyle = 2;
    RehomeKindLabel = label("RehomeKindLabel", 124, 55, 24, 4.99, caption(Strings::kRehome_Kind()), 11, Middle);
    RehomeKindField = field("RehomeKindField", 149, 55, 56, 4.99, column("rehome_kind"), 11, Bold | Middle);
    RehomeDayField = field("RehomeDayField", 149, 50, 56, 4.99, column("rehome_day"), 11, Bold | Middle | Date);
    RehomeDayField->BeforePrinting = hook(&PetDataReport::RehomeDayField_BeforePrinting);
    RehomeDayLabel = label("RehomeDayLabel", 124, 50, 24, 4.99, caption(Strings::kPet_RehomeDay()), 11, Middle);
    IntakeDayLabel = label("IntakeDayLabel", 124, 40, 24, 4.99, caption(Strings::kPet_IntakeDay()), 11, Middle);
    IntakeDayField = field("IntakeDayField", 149, 40, 56, 4.99, column("intake_day"), 11, Bold | Middle | Date);
    IntakeDayField->BeforePrinting = hook(&PetDataReport::IntakeDayField_BeforePrinting);
    IntakeKindField = field("IntakeKindField", 149, 45, 56, 4.99, column("intake_kind"), 11, Bold | Middle);
    IntakeKindLabel = label("IntakeKindLabel", 124, 45, 24, 4.99, caption(Strings::kIntake_Kind()), 11, Middle);
    TracesField = field("TracesField", 149, 35, 56, 4.99, column("traces"), 11, Bold | Middle | Number);
    TracesLabel = label("TracesLabel", 124, 35, 24, 4.99, caption(Strings::kPet_Traces()), 11, Middle);
    TransponderLabel = label("TransponderLabel", 124, 19.96, 24, 4.99, caption(Strings::kPet_Transponder()), 11, Middle);
    // The right-hand values begin 1 mm after their captions, which end at 124 + 24 = 148, and run
    // to 149 + 56 = 205, level with the rule.
    TransponderField = field("TransponderField", 149, 20, 56, 4.99, column("transponder"), 11, Bold | Middle | Number);
    PassportLabel = label("PassportLabel", 124, 30, 24, 4.99, caption(Strings::kPet_Passport()), 11, Middle);
    PassportField = field("PassportField", 149, 30, 56, 4.99, column("passport"), 11, Bold | Middle | Number);
    TattooField = field("TattooField", 149, 25, 56, 4.99, column("tattoo"), 11, Bold | Middle | Number);
    TattooLabel = label("TattooLabel", 124, 25, 24, 4.99, caption(Strings::kPet_Tattoo()), 11, Middle);
    DODField = field("DODField", 30, 65, 60.1, 4.99, column("day_of_death"), 11, Bold | Middle | Date);
    DODField->BeforePrinting = hook(&PetDataReport::DODField_BeforePrinting);
    DODLabel = label("DODLabel", 5, 65, 24, 4.99, caption(Strings::kPet_DOD()), 11, Middle);
    DeathReasonField = field("DeathReasonField", 30, 70, 60.1, 4.99, column("death_reason"), 11, Bold | Middle);
    DeathReasonLabel = label("DeathReasonLabel", 5, 70, 24, 4.99, caption(Strings::kPet_DeathReason()), 11, Middle);
    ToField = field("ToField", 124.68, 82, 80, 24, QString(), 11, WordWrap);
    // Only a placeholder: ToField_BeforePrinting replaces it with the receiver's address. The box
    // is 24 mm high for the four address lines and ends at 82 + 24 = 106, above the treatment
    // captions at 110.
    ToField->Text = QStringLiteral("To");
    ToField->BeforePrinting = hook(&PetDataReport::ToField_BeforePrinting);
    ToLabel = label("ToLabel", 124, 77, 28, 4.99, caption(Strings::kPet_LabelTo()), 12, Middle);
    FromLabel = label("FromLabel", 5, 77, 24.95, 4.99, caption(Strings::kPet_LabelFrom()), 11, Middle);
    FromField = field("FromField", 6, 82, 84, 24, QString(), 11, WordWrap);
    FromField->Text = QStringLiteral("From");
    FromField->BeforePrinting = hook(&PetDataReport::FromField_BeforePrinting);

    // body: one treatment per band, under a grey rule
    DateField = field("DateField", 5, 0.91, 16.8, 3.5, column("date"), 9, Wrap | Date);
    DateField->BeforePrinting = hook(&PetDataReport::DateField_BeforePrinting);
    // The body's boxes form three rows. Diagnosis and treatment take 0.91 to 13.61 mm, medication
    // and result 14.51 to 27.21, and the note 27.89 to 50.12, just within the band's 50.8. Moving
    // or enlarging one box means shifting the rows below it and the band's height as well.
    DiagnosisField = field("DiagnosisField", 25, 0.91, 86, 12.7, column("diagnosis"), 9, Wrap | Flow);
    TreatmentField = field("TreatmentField", 112.94, 0.91, 92.08, 12.7, column("treatment"), 9, Wrap | Flow);
    ResultField = field("ResultField", 112.94, 14.51, 92.08, 12.7, column("result"), 9, Wrap | Flow);
    MedicationField = field("MedicationField", 25, 14.51, 86, 12.7, column("medication"), 9, Wrap | Flow);
    NoteField = field("NoteField", 25, 27.89, 180, 22.23, column("note"), 9, Wrap | Flow);
    LineShape1 = line("LineShape1", 5, 0.1, 205, 0.1, grey);
    LineShape1->LineStyle = 2;

    // page footer: the day of the printout and the page number
    DateLabel1 = ReportParts::footerDate(*this, "DateLabel1", 20, 5);
    PageNrLabel = ReportParts::footerPageNumber(*this, "PageNrLabel");
    // clang-format on

    PageHeader = section("PageHeader", 115.4,
                         {PetPicture,       Label1,           Label2,          OrgaLabel,
                          Label3,           Label4,           Label5,          Label6,
                          Label7,           GenreLabel,       Title,           GenreField,
                          BreedField,       BreedLabel,       NameField,       NameLabel,
                          PetIDField,       SexLabel,         SexField,        ColourLabel,
                          ColourField,      NeuteredField,    NeuteredLabel,   SizeLabel,
                          SizeField,        WeightField,      WeightLabel,     DOBLabel,
                          DOBField,         LineShape2,       RehomeKindLabel, RehomeKindField,
                          RehomeDayField,   RehomeDayLabel,   IntakeDayLabel,  IntakeDayField,
                          IntakeKindField,  IntakeKindLabel,  TracesField,     TracesLabel,
                          TransponderLabel, TransponderField, PassportLabel,   PassportField,
                          TattooField,      TattooLabel,      DODField,        DODLabel,
                          DeathReasonField, DeathReasonLabel, ToField,         ToLabel,
                          FromLabel,        FromField});
    Body = section("Body", 50.8,
                   {DateField, DiagnosisField, TreatmentField, ResultField, MedicationField,
                    NoteField, LineShape1});
    PageFooter = section("PageFooter", 15, {DateLabel1, PageNrLabel});
    // The sections are added only now, after every control in their lists has been created; the
    // lists copy pointers, so a control made later would go in as null.
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void PetDataReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}

void PetDataReport::DOBField_BeforePrinting(ReportControl& field) {
    // The five date hooks of this report all use the short form, so change them together if the
    // sheet's date style changes.
    ReportParts::printDate(field, DateForm::Short);
}

void PetDataReport::RehomeDayField_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}

void PetDataReport::IntakeDayField_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}

void PetDataReport::DODField_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}

void PetDataReport::ToField_BeforePrinting(ReportControl& field) {
    // The cast is unchecked, so this handler may only be tied to a ReportField. PetGUID is read
    // here and not in the constructor, which lets the caller set it after creating the report.
    static_cast<ReportField&>(field).Text =
        addressBlock(mSource, PetGUID, ReportStore::Link::Receiver);
}

void PetDataReport::FromField_BeforePrinting(ReportControl& field) {
    // Works as for the receiver, but follows the donor link, so the sheet shows where the animal
    // came from.
    static_cast<ReportField&>(field).Text =
        addressBlock(mSource, PetGUID, ReportStore::Link::Donor);
}

void PetDataReport::DateField_BeforePrinting(ReportControl& field) {
    // Runs for the treatment's date in the body, whereas the other date hooks serve fields of the
    // page header.
    ReportParts::printDate(field, DateForm::Short);
}
