#pragma once

// The list of rehomed animals: under the title "Rehomed", the captions and
// the shelter's address, one 5 mm line per animal (inventory number, rehome
// day, kind of rehome, name, genre, breed, chip number) between grey rules;
// the day of the printout and the page number at the foot of each page. The
// rows carry petID, rehome_day, rehome_kind, name, genre, breed and
// transponder.

#include "reports/engine/Report.h"

class RehomeReport final : public Report {
public:
    RehomeReport();

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportLabel* RehomeLabel = nullptr;
    ReportLabel* ID_Label = nullptr;
    ReportLabel* Date_Label = nullptr;
    ReportLabel* Breed_Label = nullptr;
    ReportLabel* Kind_Label = nullptr;
    ReportLabel* Genre_Label = nullptr;
    ReportLabel* Transponder_Label = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* Label1 = nullptr;

    ReportField* ID_Field = nullptr;
    ReportField* Date_Field = nullptr;
    ReportField* Breed_Field = nullptr;
    ReportField* Kind_Field = nullptr;
    ReportField* Genre_Field = nullptr;
    ReportLine* HL2Shape = nullptr;
    ReportLine* HL1Shape = nullptr;
    ReportField* Transponder_Field = nullptr;
    ReportField* Field1 = nullptr;

    ReportDateLabel* DateFooter_Label = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;

    // The shelter's address on every page.
    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The rehome day in the abbreviated date form (an empty one prints empty).
    void Date_Field_BeforePrinting(ReportControl& field);
};
