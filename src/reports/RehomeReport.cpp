/*
 * Lays out the rehome list on top of InOutListReport, which supplies the address label, the grey
 * rules, the footer and the final assembly. The constructor creates this list's own captions and
 * fields, calls the inherited make functions in between, and hands the header and body controls to
 * assemble() last. Captions and fields share their x positions and widths, so each column is
 * defined twice and must be changed in both places.
 */
#include "reports/RehomeReport.h"

#include "reports/ReportParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"

using namespace ReportLook;
using ReportParts::caption;

RehomeReport::RehomeReport(ReportSource source) : InOutListReport(source) {
    // clang-format off
    // page header: title, address and captions
    // (the kind begins 1 mm after the date)
    RehomeLabel = label("RehomeLabel", 5, 5, 50, 10, caption(Strings::kRehome()), 24, Bold | Middle | Title);
    ID_Label = label("ID_Label", 5, 20, 24, 5, caption(Strings::kPet_ID()), 11, Middle);
    Date_Label = label("Date_Label", 30, 20, 17, 5, caption(Strings::kDate()), 11, Middle);
    Breed_Label = label("Breed_Label", 138, 20, 34, 5, caption(Strings::kPet_Breed()), 11, Middle);
    // The date column ends at 30 + 17 = 47 mm, so the kind starts at 48; the last column ends at
    // 173 + 32 = 205.
    Kind_Label = label("Kind_Label", 48, 20, 27, 5.04, caption(Strings::kRehome_Kind()), 11, Middle);
    Genre_Label = label("Genre_Label", 112, 20, 25, 5, caption(Strings::kPet_Genre()), 11, Middle);
    Transponder_Label = label("Transponder_Label", 173, 20, 32, 5, caption(Strings::kPet_Transponder()), 11, Middle);
    // Has to run before assemble(), whose header list reads OrgaLabel.
    makeOrgaLabel();
    Label1 = label("Label1", 76, 20, 35, 5.04, caption(Strings::kPet_Name()), 11, Middle);

    // body: one line per animal between two grey rules
    ID_Field = field("ID_Field", 5, 0.91, 24, 3.5, QStringLiteral("petID"), 9, Number);
    Date_Field = field("Date_Field", 30, 0.91, 17, 3.5, QStringLiteral("rehome_day"), 9, Date);
    // The handler is inherited; this class only connects it to its own date field.
    Date_Field->BeforePrinting = [this](ReportControl& c) { Date_Field_BeforePrinting(c); };
    Breed_Field = field("Breed_Field", 138, 0.91, 34, 3.5, QStringLiteral("breed"), 9);
    Kind_Field = field("Kind_Field", 48, 0.91, 27, 3.55, QStringLiteral("rehome_kind"), 9);
    Genre_Field = field("Genre_Field", 112, 0.91, 25, 3.5, QStringLiteral("genre"), 9);
    // Must also precede assemble(), since the body list names both rules.
    makeRules(); // HL2Shape, HL1Shape
    Transponder_Field = field("Transponder_Field", 173, 0.91, 32, 3.5, QStringLiteral("transponder"), 9, Number);
    Field1 = field("Field1", 76, 0.91, 35, 3.55, QStringLiteral("name"), 9);

    // page footer: the day of the run and the page number
    makeFooter();
    // clang-format on

    assemble({RehomeLabel, ID_Label, Date_Label, Breed_Label, Kind_Label, Genre_Label,
              Transponder_Label, OrgaLabel, Label1},
             {ID_Field, Date_Field, Breed_Field, Kind_Field, Genre_Field, HL2Shape, HL1Shape,
              Transponder_Field, Field1});
}
