#pragma once

// The list of animal intakes: under the title "Animal intake", the captions
// and the shelter's address, one 5 mm line per animal (inventory number,
// intake day, kind of intake, name, genre, breed, chip number) between grey
// rules; the day of the printout and the page number at the foot of each
// page. The rows carry petID, intake_day, intake_kind, name, genre, breed and
// transponder, newest intake first.

#include "reports/InOutListReport.h"

class IntakeReport final : public InOutListReport {
public:
    explicit IntakeReport(ReportSource source);

    // PageHeader, Body, PageFooter, OrgaLabel, HL2Shape, HL1Shape,
    // DateFooter_Label, PageNrLabel, OrgaLabel_BeforePrinting and
    // Date_Field_BeforePrinting: see InOutListReport.

    ReportLabel* IntakeLabel = nullptr;
    ReportLabel* ID_Label = nullptr;
    ReportLabel* Date_Label = nullptr;
    ReportLabel* Kind_Label = nullptr;
    ReportLabel* Name_Label = nullptr;
    ReportLabel* Genre_Label = nullptr;
    ReportLabel* Transponder_Label = nullptr;
    ReportLabel* BreedLabel = nullptr;

    ReportField* ID_Field = nullptr;
    ReportField* Date_Field = nullptr;
    ReportField* Kind_Field = nullptr;
    ReportField* Name_Field = nullptr;
    ReportField* Genre_Field = nullptr;
    ReportField* Transponder_Field = nullptr;
    ReportField* Breed_Field = nullptr;
};
