#pragma once

// The medications of one animal: its name and number and the shelter's
// address on every page, then one 11.1 mm band per medication (start date
// with the end date below it, medication, dosage), latest start first; the
// day of the printout and the page number at the foot. A medication without
// end prints "long-term medication" in place of its end date. The rows are
// ReportStore::medications'.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class MedicReport final : public Report {
public:
    explicit MedicReport(ReportSource source);

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportLabel* Label1 = nullptr;
    ReportLabel* Label2 = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* Label3 = nullptr;
    ReportField* Field4 = nullptr;
    ReportField* Field6 = nullptr;
    ReportField* Field2 = nullptr;
    ReportField* Field3 = nullptr;
    ReportField* Field1 = nullptr;
    ReportField* Field5 = nullptr;
    ReportLine* LineShape1 = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;
    ReportDateLabel* DateLabel1 = nullptr;

    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The start date in the short form.
    void Field2_BeforePrinting(ReportControl& field);
    // The end date in the short form, or the long-term text.
    void Field5_BeforePrinting(ReportControl& field);

private:
    ReportSource mSource;
};
