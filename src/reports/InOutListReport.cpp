/*
 * Creates the controls that a list report has in common and joins them with a subclass's own
 * controls into header, body and footer. assemble comes last, because it reads the pointers that
 * makeFooter sets and they are null until then.
 */
#include "reports/InOutListReport.h"

#include "reports/ReportParts.h"

void InOutListReport::makeOrgaLabel() {
    OrgaLabel = ReportParts::orgaLabel(*this);
    OrgaLabel->BeforePrinting = [this](ReportControl& c) { OrgaLabel_BeforePrinting(c); };
}

void InOutListReport::makeRules() {
    // HL2Shape lies on the lower edge of the 5 mm body. HL1Shape lies 0.2 mm above its upper edge.
    HL2Shape = line("HL2Shape", 5, 5, 205, 5, ReportParts::kRuleGrey);
    HL1Shape = line("HL1Shape", 5, -0.2, 205, -0.2, ReportParts::kRuleGrey);
}

void InOutListReport::makeFooter() {
    DateFooter_Label = ReportParts::footerDate(*this, "DateFooter_Label", 20, 5);
    PageNrLabel = ReportParts::footerPageNumber(*this, "PageNrLabel");
}

void InOutListReport::assemble(std::initializer_list<ReportControl*> header,
                               std::initializer_list<ReportControl*> body) {
    PageHeader = section("PageHeader", 25.4, header);
    Body = section("Body", 5, body);
    PageFooter = section("PageFooter", 15, {DateFooter_Label, PageNrLabel});
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void InOutListReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}

void InOutListReport::Date_Field_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Abbreviated);
}
