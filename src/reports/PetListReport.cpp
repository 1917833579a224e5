/*
 * Builds a page of fixed millimetre positions once, in the constructor; the engine then fills the
 * body band from one row at a time. Captions and fields are two parallel sets that share left edge
 * and width, so a column moves only if both are changed. Two texts are settled during printing
 * instead: the address, taken from the report source, and the intake day, rewritten from the
 * stored text. Controls come first, then the sections that list them, then the registration of
 * those sections.
 */
#include "reports/PetListReport.h"

#include "reports/ReportParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/IntakeStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/TransportStrings.h"

using namespace ReportLook;
using ReportParts::caption;

PetListReport::PetListReport(ReportSource source) : mSource(source) {
    // clang-format off
    // page header: the captions along its lower edge, the address at the top right
    // (the breed gives the name 3 mm, so that its caption prints whole)
    petID_Label = label("petID_Label", 5, 20, 24, 5, caption(Strings::kPet_ID()), 11, Middle);
    Intake_Label = label("Intake_Label", 30, 20, 14, 5, caption(Strings::kPet_IntakeShort()), 11, Middle);
    // Columns are created out of reading order; the x values decide the place. Breed runs from 80
    // to 80 + 37 = 117 mm and the next column starts at 118, the 1 mm gap kept between all
    // neighbours here.
    Breed_Label = label("Breed_Label", 80, 20, 37, 5, caption(Strings::kPet_Breed()), 11, Middle);
    Name_Label = label("Name_Label", 45, 20, 21, 5, caption(Strings::kPet_Name()), 11, Middle);
    Genre_Label = label("Genre_Label", 67, 20, 12, 5, caption(Strings::kPet_Genre()), 11, Middle);
    Size_Label = label("Size_Label", 188, 20, 12, 5, caption(Strings::kPet_Size()), 11, Right | Middle);
    Transponder_Label = label("Transponder_Label", 150, 20, 24, 5, caption(Strings::kPet_Transponder()), 11, Middle);
    OrgaLabel = ReportParts::orgaLabel(*this);
    // The handler keeps a pointer to this report, so the object must stay at its address for as
    // long as it prints.
    OrgaLabel->BeforePrinting = [this](ReportControl& c) { OrgaLabel_BeforePrinting(c); };
    Weight_Label = label("Weight_Label", 175, 20, 12, 5, caption(Strings::kPet_Weight()), 11, Right | Middle);
    Neutered_Label = label("Neutered_Label", 134, 20, 15, 5, caption(Strings::kPet_Neutered()), 11, Middle);
    Label1 = label("Label1", 118, 20, 15, 5, caption(Strings::kPet_Sex()), 11, Middle);

    // body: one line per animal between two grey rules
    petID_Field = field("petID_Field", 5, 1.2, 24, 3.5, QStringLiteral("petID"), 9, Bold | Number);
    // Bound to the stored date; without the handler on the next line the column would show that
    // text unconverted.
    Intake_Field = field("Intake_Field", 30, 1.2, 14, 3.5, QStringLiteral("intake_day"), 9, Date);
    Intake_Field->BeforePrinting = [this](ReportControl& c) { Intake_Field_BeforePrinting(c); };
    Breed_Field = field("Breed_Field", 80, 1.2, 37, 3.5, QStringLiteral("breed"), 9);
    Name_Field = field("Name_Field", 45, 1.2, 21, 3.5, QStringLiteral("name"), 9);
    Genre_Field = field("Genre_Field", 67, 1.2, 12, 3.5, QStringLiteral("genre"), 9);
    Size_Field = field("Size_Field", 188, 1.2, 12, 3.5, QStringLiteral("size"), 9, Right);
    // The rules lie at 5 and 0 mm, the edges of the 5 mm band, so the bottom rule of one row meets
    // the top rule of the next. The texts end at 1.2 + 3.5 = 4.7 mm, just above the lower one.
    HL2Shape = line("HL2Shape", 5, 5, 205, 5, ReportParts::kListRuleGrey);
    HL1Shape = line("HL1Shape", 5, 0, 205, 0, ReportParts::kListRuleGrey);
    Transponder_Field = field("Transponder_Field", 150, 1.2, 24, 3.5, QStringLiteral("transponder"), 9, Number);
    // Two decimals keep the right-aligned weights lined up at the decimal separator.
    Weight_Field = field("Weight_Field", 175, 1.2, 12, 3.5, QStringLiteral("weight"), 9, Right | Number, QStringLiteral("#0.00"));
    Neutered_Field = field("Neutered_Field", 134, 1.2, 15, 3.5, QStringLiteral("neutered"), 9);
    Field1 = field("Field1", 118, 1.2, 15, 3.5, QStringLiteral("sex"), 9);

    // page footer: the page number at the right, the day of the run at the left
    PageNrLabel = ReportParts::footerPageNumber(*this, "PageNrLabel");
    DateFooter_Label = ReportParts::footerDate(*this, "DateFooter_Label", 19.96, 4.99);
    // clang-format on

    PageHeader =
        section("PageHeader", 25,
                {petID_Label, Intake_Label, Breed_Label, Name_Label, Genre_Label, Size_Label,
                 Transponder_Label, OrgaLabel, Weight_Label, Neutered_Label, Label1});
    // The member pointers are null until the calls above have set them, so a new control has to be
    // created before this list names it.
    Body = section("Body", 5,
                   {petID_Field, Intake_Field, Breed_Field, Name_Field, Genre_Field, Size_Field,
                    HL2Shape, HL1Shape, Transponder_Field, Weight_Field, Neutered_Field, Field1});
    PageFooter = section("PageFooter", 6, {PageNrLabel, DateFooter_Label});
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void PetListReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}

void PetListReport::Intake_Field_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}
