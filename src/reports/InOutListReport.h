#pragma once

// What the intake list and the rehome list share: the shelter's address in
// the page header, the grey rules below and above each animal's 5 mm line,
// the page footer with the day of the printout and the page number, the
// abbreviated form of the list's day, and the three sections that hold
// them. Each list makes its own title and columns and calls the builders
// below where its controls stand in the order of creation.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

#include <initializer_list>

class InOutListReport : public Report {
public:
    ReportSection* PageHeader = nullptr;
    ReportSection* Body = nullptr;
    ReportSection* PageFooter = nullptr;

    ReportLabel* OrgaLabel = nullptr;
    ReportLine* HL2Shape = nullptr;
    ReportLine* HL1Shape = nullptr;
    ReportDateLabel* DateFooter_Label = nullptr;
    ReportPageNumber* PageNrLabel = nullptr;

    // The shelter's address on every page.
    void OrgaLabel_BeforePrinting(ReportControl& label);
    // The list's day (of intake, of rehome) in the abbreviated date form; an
    // empty one prints empty.
    void Date_Field_BeforePrinting(ReportControl& field);

protected:
    explicit InOutListReport(ReportSource source) : mSource(source) {}

    // OrgaLabel, with its before-printing hook.
    void makeOrgaLabel();
    // HL2Shape and HL1Shape.
    void makeRules();
    // DateFooter_Label and PageNrLabel.
    void makeFooter();
    // The page header (25.4 mm) and the footer (15 mm) of every page around
    // one 5 mm `body` per row, each holding its controls in drawing order.
    void assemble(std::initializer_list<ReportControl*> header,
                  std::initializer_list<ReportControl*> body);

private:
    ReportSource mSource;
};
