#pragma once

// The list of animal intakes: under the title "Animal intake", the captions
// and the shelter's address, one 5 mm line per animal (inventory number,
// intake day, kind of intake, name, genre, breed, chip number) between grey
// rules; the day of the printout and the page number at the foot of each
// page. The rows carry petID, intake_day, intake_kind, name, genre, breed and
// transponder, newest intake first.

#include "reports/engine/Report.h"

class IntakeReport final : public Report {
public:
    IntakeReport();

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportLabel* IntakeLabel = nullptr;
    ReportLabel* ID_Label = nullptr;
    ReportLabel* Date_Label = nullptr;
    ReportLabel* Kind_Label = nullptr;
    ReportLabel* Name_Label = nullptr;
    ReportLabel* Genre_Label = nullptr;
    ReportLabel* Transponder_Label = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* BreedLabel = nullptr;

    ReportField* ID_Field = nullptr;
    ReportField* Date_Field = nullptr;
    ReportField* Kind_Field = nullptr;
    ReportField* Name_Field = nullptr;
    ReportField* Genre_Field = nullptr;
    ReportLine* HL2Shape = nullptr;
    ReportLine* HL1Shape = nullptr;
    ReportField* Transponder_Field = nullptr;
    ReportField* Breed_Field = nullptr;

    ReportDateLabel* DateFooter_Label = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;

    // The shelter's address on every page.
    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The intake day in the abbreviated date form.
    void Date_Field_BeforePrinting(ReportControl& field);
};
