#pragma once

// The list of rehomed animals: under the title "Rehomed", the captions and
// the shelter's address, one 5 mm line per animal (inventory number, rehome
// day, kind of rehome, name, genre, breed, chip number) between grey rules;
// the day of the printout and the page number at the foot of each page. The
// rows carry petID, rehome_day, rehome_kind, name, genre, breed and
// transponder.

#include "reports/InOutListReport.h"

class RehomeReport final : public InOutListReport {
public:
    explicit RehomeReport(ReportSource source);

    // PageHeader, Body, PageFooter, OrgaLabel, HL2Shape, HL1Shape,
    // DateFooter_Label, PageNrLabel, OrgaLabel_BeforePrinting and
    // Date_Field_BeforePrinting: see InOutListReport.

    ReportLabel* RehomeLabel = nullptr;
    ReportLabel* ID_Label = nullptr;
    ReportLabel* Date_Label = nullptr;
    ReportLabel* Breed_Label = nullptr;
    ReportLabel* Kind_Label = nullptr;
    ReportLabel* Genre_Label = nullptr;
    ReportLabel* Transponder_Label = nullptr;
    ReportLabel* Label1 = nullptr;

    ReportField* ID_Field = nullptr;
    ReportField* Date_Field = nullptr;
    ReportField* Breed_Field = nullptr;
    ReportField* Kind_Field = nullptr;
    ReportField* Genre_Field = nullptr;
    ReportField* Transponder_Field = nullptr;
    ReportField* Field1 = nullptr;
};
