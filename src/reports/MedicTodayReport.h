#pragma once

// The medication schedule of today (all animals in care, or one genre) and of
// the week for one genre: the day of the printout in the long form as the
// title, the shelter's address and the column captions over a grey rule on
// every page; one 11.1 mm band per medication (the animal's name in bold with
// its genre right aligned below, the medication, the dosage, the end date
// with the animal number below) and the page number at the foot. The rows are
// MedicalStore::schedule's. Printed only, never written as a PDF.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class MedicTodayReport final : public Report {
public:
    explicit MedicTodayReport(ReportSource source);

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
    ReportField* Field1 = nullptr;
    ReportField* Field2 = nullptr;
    ReportField* Field3 = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;

    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The end date in the short form, or the long-term text.
    void Field2_BeforePrinting(ReportControl& field);

private:
    ReportSource mSource;
};
