#pragma once

// The printed list of animals: one 5 mm line per animal (inventory number,
// intake day, name, genre, breed, sex, neutered, chip number, weight, size)
// between grey rules; the shelter's address and the ten captions at the top
// of every page, the day of the printout and the page number at its foot.
// The rows are those of the animal filter, in its order; they carry the
// columns petID, intake_day, name, genre, breed, sex, neutered, transponder,
// weight and size.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class PetListReport final : public Report {
public:
    explicit PetListReport(ReportSource source);

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportLabel* petID_Label = nullptr;
    ReportLabel* Intake_Label = nullptr;
    ReportLabel* Breed_Label = nullptr;
    ReportLabel* Name_Label = nullptr;
    ReportLabel* Genre_Label = nullptr;
    ReportLabel* Size_Label = nullptr;
    ReportLabel* Transponder_Label = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* Weight_Label = nullptr;
    ReportLabel* Neutered_Label = nullptr;
    ReportLabel* Label1 = nullptr;

    ReportField* petID_Field = nullptr;
    ReportField* Intake_Field = nullptr;
    ReportField* Breed_Field = nullptr;
    ReportField* Name_Field = nullptr;
    ReportField* Genre_Field = nullptr;
    ReportField* Size_Field = nullptr;
    ReportLine* HL2Shape = nullptr;
    ReportLine* HL1Shape = nullptr;
    ReportField* Transponder_Field = nullptr;
    ReportField* Weight_Field = nullptr;
    ReportField* Neutered_Field = nullptr;
    ReportField* Field1 = nullptr;

    ReportPageNumber* PageNrLabel = nullptr;
    ReportDateLabel* DateFooter_Label = nullptr;

    // The shelter's address on every page.
    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The intake day in the short date form.
    void Intake_Field_BeforePrinting(ReportControl& field);

private:
    ReportSource mSource;
};
