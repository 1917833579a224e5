/*
 * Lays out the printed diary of one animal: dated entries under a header with title and column
 * headings, above a footer. The constructor only places the controls and binds handlers; title,
 * address and date format are settled later, when the BeforePrinting handlers run.
 */
#include "reports/DiaryReport.h"

#include "reports/ReportParts.h"
#include "text/strings/DiaryStrings.h"

using namespace ReportLook;
using ReportParts::caption;

DiaryReport::DiaryReport(ReportSource source) : mSource(source) {
    // clang-format off
    // page header: the title, the headings, the address and the number
    Field1 = field("Field1", 5, 5, 50, 10, QStringLiteral("name"), 18, Bold | Title);
    // The lambda captures this, so the report must outlive any printing of its controls and stay
    // at the same address.
    Field1->BeforePrinting = [this](ReportControl& c) { Field1_BeforePrinting(c); };
    Label1 = label("Label1", 5, 19.5, 18.14, 4.54, caption(Strings::kDate()), 11, Middle);
    Label2 = label("Label2", 25, 19.5, 18.14, 4.54, caption(Strings::kDiary_Entry()), 11, Middle);
    OrgaLabel = ReportParts::orgaLabel(*this);
    OrgaLabel->BeforePrinting = [this](ReportControl& c) { OrgaLabel_BeforePrinting(c); };
    Field4 = field("Field4", 68.03, 5, 60.1, 5.9, QStringLiteral("petID"), 16, Bold | Centre | Number);

    // body: one entry per band
    Field2 = field("Field2", 5, 0.91, 16.8, 3.5, QStringLiteral("date"), 12, Date);
    Field2->BeforePrinting = [this](ReportControl& c) { Field2_BeforePrinting(c); };
    // Ends at 0.91 + 48.98 = 49.89, just inside Body's height of 50.8; change the two together.
    Field3 = field("Field3", 24.95, 0.91, 180.07, 48.98, QStringLiteral("entry"), 12, Wrap | Flow);

    // page footer: the day of the printout and the page number
    DateLabel1 = ReportParts::footerDate(*this, "DateLabel1", 20, 5);
    PageNrLabel = ReportParts::footerPageNumber(*this, "PageNrLabel");
    // clang-format on

    PageHeader = section("PageHeader", 25.4, {Field1, Label1, Label2, OrgaLabel, Field4});
    Body = section("Body", 50.8, {Field2, Field3});
    PageFooter = section("PageFooter", 15, {DateLabel1, PageNrLabel});
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void DiaryReport::Field1_BeforePrinting(ReportControl& field) {
    // The unchecked cast relies on this handler being bound only to Field1, which field() made.
    // PetGUID is read here, so it must be set before printing.
    static_cast<ReportField&>(field).Text =
        ReportParts::animalTitle(Strings::kDiary(), PetGUID, mSource);
}

void DiaryReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}

void DiaryReport::Field2_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}
