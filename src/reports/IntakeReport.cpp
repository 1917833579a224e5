/*
 * Lays out a table with seven columns, one caption in the page header and one field in the body
 * for each. The constructor does all the work: it creates the controls, calls the base class's
 * builders between them, and finally passes the finished pointers to assemble. Each field names
 * the row column it prints, so those names must match the query's.
 */
#include "reports/IntakeReport.h"

#include "reports/ReportParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PagesStrings.h"

using namespace ReportLook;
using ReportParts::caption;

IntakeReport::IntakeReport(ReportSource source) : InOutListReport(source) {
    // clang-format off
    // page header: title, captions and the address
    // (the number ends 1 mm before the date)
    IntakeLabel = label("IntakeLabel", 5, 5, 50, 10, caption(Strings::kIntake()), 24, Bold | Middle | Title);
    // A caption and its field share left edge and width, so change both together. The columns
    // stand about 1 mm apart: this one ends at 5 + 23 = 28 and the date begins at 29.
    ID_Label = label("ID_Label", 5, 20, 23, 5, caption(Strings::kPet_ID()), 11, Middle);
    Date_Label = label("Date_Label", 29, 20, 17, 5, caption(Strings::kDate()), 11, Middle);
    Kind_Label = label("Kind_Label", 47, 20, 28, 5, caption(Strings::kIntake_Kind()), 11, Middle);
    Name_Label = label("Name_Label", 76, 20, 35, 5, caption(Strings::kPet_Name()), 11, Middle);
    Genre_Label = label("Genre_Label", 112, 20, 25.03, 5.04, caption(Strings::kPet_Genre()), 11, Middle);
    Transponder_Label = label("Transponder_Label", 173, 20, 32, 5, caption(Strings::kPet_Transponder()), 11, Middle);
    makeOrgaLabel();
    BreedLabel = label("BreedLabel", 138, 20, 34, 5.04, caption(Strings::kPet_Breed()), 11, Middle);

    // body: one line per animal between two grey rules
    ID_Field = field("ID_Field", 5, 0.91, 23, 3.5, QStringLiteral("petID"), 9, Number);
    Date_Field = field("Date_Field", 29, 0.91, 17, 3.5, QStringLiteral("intake_day"), 9, Date);
    Date_Field->BeforePrinting = [this](ReportControl& c) { Date_Field_BeforePrinting(c); };
    Kind_Field = field("Kind_Field", 47, 0.91, 28, 3.5, QStringLiteral("intake_kind"), 9);
    Name_Field = field("Name_Field", 76, 0.91, 35, 3.5, QStringLiteral("name"), 9);
    Genre_Field = field("Genre_Field", 112, 0.91, 25.03, 3.55, QStringLiteral("genre"), 9);
    // Must run before assemble below, whose list copies HL2Shape and HL1Shape as they are at that
    // moment; both are null until this call.
    makeRules(); // HL2Shape, HL1Shape
    // The last column ends at 173 + 32 = 205, level with the right end of the rules.
    Transponder_Field = field("Transponder_Field", 173, 0.91, 32, 3.5, QStringLiteral("transponder"), 9, Number);
    Breed_Field = field("Breed_Field", 138, 0.91, 34, 3.55, QStringLiteral("breed"), 9);

    // page footer: the day of the run and the page number
    makeFooter();
    // clang-format on

    assemble({IntakeLabel, ID_Label, Date_Label, Kind_Label, Name_Label, Genre_Label,
              Transponder_Label, OrgaLabel, BreedLabel},
             {ID_Field, Date_Field, Kind_Field, Name_Field, Genre_Field, HL2Shape, HL1Shape,
              Transponder_Field, Breed_Field});
}
