#pragma once

// The printed list of people: one 5 mm line per person (last name, first
// name, street, country, postcode, city and the three states) between grey
// rules; the shelter's address and the column headings at the top of every
// page, the day of the printout and the page number at its foot. The rows
// are those of the people filter, in its order; they carry lastname,
// firstname, street, country, zip, city, status, status2 and status3.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class PeopleListReport final : public Report {
public:
    explicit PeopleListReport(ReportSource source);

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportLabel* Lastname_Label = nullptr;
    ReportLabel* Firstname_Label = nullptr;
    ReportLabel* ZIP_Label = nullptr;
    ReportLabel* Street_Label = nullptr;
    ReportLabel* Country_Label = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* Status_Label = nullptr;
    ReportLabel* City_Label = nullptr;
    ReportField* Lastname_Field = nullptr;
    ReportField* Firstname_Field = nullptr;
    ReportField* ZIP_Field = nullptr;
    ReportField* Street_Field = nullptr;
    ReportField* Country_Field = nullptr;
    ReportLine* HL2Shape = nullptr;
    ReportLine* HL1Shape = nullptr;
    ReportField* Transponder_Field = nullptr; // the second state
    ReportField* Weight_Field = nullptr;      // the third state
    ReportField* Status_Field = nullptr;
    ReportField* City_Field = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;
    ReportDateLabel* DateFooter_Label = nullptr;

    // The shelter's address on every page.
    void OrgaLabel_BeforePrinting(ReportControl& label);

private:
    ReportSource mSource;
};
