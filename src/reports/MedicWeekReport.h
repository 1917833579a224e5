#pragma once

// The week's medication schedule of all animals in care: the day of the
// printout in the long form as the title, the shelter's address and the
// column captions over a grey rule on every page; one 11.1 mm band per
// medication (the animal's name with its genre right aligned below, the
// medication, the dosage, the end date with the animal number below) and the
// page number at the foot. The rows are MedicalStore::schedule's. Printed
// only, never written as a PDF.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class MedicWeekReport final : public Report {
public:
    explicit MedicWeekReport(ReportSource source);

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportLabel* NameLabel = nullptr;
    ReportLabel* MedicationLabel = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* DosageLabel = nullptr;
    ReportDateLabel* DateLabel = nullptr;
    ReportLabel* Label1 = nullptr;
    ReportLine* LineShape2 = nullptr;
    ReportField* MedicationField = nullptr;
    ReportField* DosageField = nullptr;
    ReportLine* LineShape1 = nullptr;
    ReportField* NameField = nullptr;
    ReportField* EndField = nullptr;
    ReportField* Field1 = nullptr;
    ReportField* Field2 = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;

    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The end date in the short form, or the long-term text.
    void EndField_BeforePrinting(ReportControl& field);

private:
    ReportSource mSource;
};
