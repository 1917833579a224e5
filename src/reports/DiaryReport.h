#pragma once

// The diary of one animal: the title "Diary: <name>", the animal's number and
// the shelter's address on every page, then one band per entry, newest first
// (its date and its text in a 180 mm box); the day of the printout and the
// page number at the foot. A band is 50.8 mm, taller for an entry that needs
// more, so that no entry is cut. The rows are ReportStore::diary's; the
// title reads the stored name of PetGUID, the animal the command prints.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class DiaryReport final : public Report {
public:
    explicit DiaryReport(ReportSource source);

    // The animal whose name is in the title.
    QString PetGUID;

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportField* Field1 = nullptr;
    ReportLabel* Label1 = nullptr;
    ReportLabel* Label2 = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportField* Field4 = nullptr;
    ReportField* Field2 = nullptr;
    ReportField* Field3 = nullptr;
    ReportDateLabel* DateLabel1 = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;

    // The title: "Diary: " and the animal's name.
    void Field1_BeforePrinting(ReportControl& field);
    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The entry's date in the short form (a time after it is not printed).
    void Field2_BeforePrinting(ReportControl& field);

private:
    ReportSource mSource;
};
