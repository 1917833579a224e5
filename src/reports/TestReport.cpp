/*
 * Sets out the test sheet in the constructor and settles three texts during printing: the address,
 * the title and each row's date. The title is looked up through PetGUID, while the number beside
 * it comes from the rows, so the caller must set PetGUID to the same animal before printing
 * starts.
 */
#include "reports/TestReport.h"

#include "db/ReportStore.h"
#include "reports/ReportParts.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/DiaryStrings.h"

using namespace ReportLook;
using ReportParts::caption;

TestReport::TestReport(ReportSource source) : mSource(source) {
    // clang-format off
    // page header: the title, the number, the address and the headings
    Label1 = label("Label1", 5, 19.5, 18.14, 4.54, caption(Strings::kDate()), 11, Middle);
    Label2 = label("Label2", 24.95, 19.5, 31.75, 4.54, caption(Strings::kTest_Kind()), 11, Middle);
    OrgaLabel = ReportParts::orgaLabel(*this);
    OrgaLabel->BeforePrinting = [this](ReportControl& c) { OrgaLabel_BeforePrinting(c); };
    Label3 = label("Label3", 107, 19.5, 31.75, 4.54, caption(Strings::kTest_Result()), 11, Middle);
    // Bound to a column, but the handler replaces the text each time, so what prints is the
    // looked-up name.
    Field4 = field("Field4", 5, 5, 50, 10, QStringLiteral("name"), 18, Bold | Title);
    Field4->BeforePrinting = [this](ReportControl& c) { Field4_BeforePrinting(c); };
    // Ends at 68.03 + 60.1 = 128.13 mm, short of the address label at 130.
    Field5 = field("Field5", 68.03, 5, 60.1, 5.9, QStringLiteral("petID"), 16, Bold | Centre | Number);

    // body: one test per band, a grey rule at its foot
    Field2 = field("Field2", 5, 0.91, 16.8, 3.5, QStringLiteral("date"), 10, Wrap | Date);
    Field2->BeforePrinting = [this](ReportControl& c) { Field2_BeforePrinting(c); };
    // Kind and result share top and height and end at 0.91 + 9.53 = 10.44 mm, which leaves room
    // above the rule at 11.05.
    Field3 = field("Field3", 24.95, 0.91, 80.06, 9.53, QStringLiteral("kind"), 10, Wrap | Flow);
    Field1 = field("Field1", 107, 0.91, 80.06, 9.53, QStringLiteral("result"), 10, Wrap | Flow);
    LineShape1 = line("LineShape1", 5, 11.05, 205, 11.05, ReportParts::kRuleGrey);

    // page footer: the page number and the day of the printout
    PageNrLabel = pageNumber("PageNrLabel", 185, 1, 20, 5, 11, Right | Middle);
    DateLabel1 = dateLabel("DateLabel1", 5, 1, 22.23, 3.17, 11);
    // clang-format on

    PageHeader = section("PageHeader", 25.4, {Label1, Label2, OrgaLabel, Label3, Field4, Field5});
    // The band is 11.1 mm high so that the rule at 11.05 still falls inside it.
    Body = section("Body", 11.1, {Field2, Field3, Field1, LineShape1});
    PageFooter = section("PageFooter", 15, {PageNrLabel, DateLabel1});
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void TestReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}

void TestReport::Field4_BeforePrinting(ReportControl& field) {
    // Goes through the source on each call, so the name comes from the database open at that
    // moment.
    static_cast<ReportField&>(field).Text = ReportStore(mSource.database()).petName(PetGUID);
}

void TestReport::Field2_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}
