#pragma once

// The treatments of one animal: the title "Treatment: <name>", the animal's
// number and the shelter's address on every page, then one 50.8 mm band per
// treatment, newest first (date, reminder and costs at the left; diagnosis
// over medication; treatment over result; the note across the band; a grey
// rule under it); the day of the printout and the page number at the foot.
// The rows are ReportStore::treatments'; the title reads the stored name of
// PetGUID, the animal the command prints, once per page. A long note makes
// its band taller rather than being cut.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

class TreatmentReport final : public Report {
public:
    explicit TreatmentReport(ReportSource source);

    // The animal whose name is in the title.
    QString PetGUID;

    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportField* Field1 = nullptr;
    ReportLabel* Label1 = nullptr;
    ReportLabel* Label2 = nullptr;
    ReportLabel* OrgaLabel = nullptr;
    ReportLabel* Label3 = nullptr;
    ReportLabel* Label4 = nullptr;
    ReportLabel* Label5 = nullptr;
    ReportLabel* Label6 = nullptr;
    ReportLabel* Label7 = nullptr;
    ReportField* Field10 = nullptr;
    ReportField* Field2 = nullptr;
    ReportField* Field3 = nullptr;
    ReportField* Field4 = nullptr;
    ReportField* Field5 = nullptr;
    ReportField* Field6 = nullptr;
    ReportField* Field7 = nullptr;
    ReportField* Field8 = nullptr;
    ReportField* Field9 = nullptr;
    ReportLine* LineShape1 = nullptr;
    ReportDateLabel* DateLabel1 = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;

    // The title: "Treatment: " and the animal's name.
    void Field1_BeforePrinting(ReportControl& field);
    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The treatment's date and its reminder (empty stays empty) in the short
    // form.
    void Field2_BeforePrinting(ReportControl& field);
    void Field4_BeforePrinting(ReportControl& field);
    // The costs with two decimals and no grouping: 1234.50, 1234,50, 0.00.
    void Field9_BeforePrinting(ReportControl& field);

private:
    ReportSource mSource;
};
