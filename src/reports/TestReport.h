#pragma once

// The tests of one animal: the animal's name as the title, its number and the
// shelter's address on every page, then one 11.1 mm band per test (date,
// kind, result), newest first; the day of the printout and the page number at
// the foot. The rows are ReportStore::tests'; the title is the stored name of
// PetGUID, the animal the command prints, read once per page.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class TestReport final : public Report {
public:
    explicit TestReport(ReportSource source);

    // The animal whose name is the title.
    QString PetGUID;

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportLabel* Label1 = nullptr;
    ReportLabel* Label2 = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* Label3 = nullptr;
    ReportField* Field4 = nullptr;
    ReportField* Field5 = nullptr;
    ReportField* Field2 = nullptr;
    ReportField* Field3 = nullptr;
    ReportField* Field1 = nullptr;
    ReportLine* LineShape1 = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;
    ReportDateLabel* DateLabel1 = nullptr;

    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The title: the animal's name alone.
    void Field4_BeforePrinting(ReportControl& field);
    // The test's date in the short form.
    void Field2_BeforePrinting(ReportControl& field);

private:
    ReportSource mSource;
};
