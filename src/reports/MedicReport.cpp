#include "reports/MedicReport.h"

#include "reports/ReportParts.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/MedicationStrings.h"

using namespace ReportLook;
using ReportParts::caption;

MedicReport::MedicReport(ReportSource source) : mSource(source) {
    // clang-format off
    // page header: the name, the number, the address and the headings
    Label1 = label("Label1", 5, 19.5, 18.14, 4.54, caption(Strings::kDate()), 11, Middle);
    Label2 = label("Label2", 24.95, 19.5, 31.75, 4.54, caption(Strings::kMedication()), 11, Middle);
    OrgaLabel = ReportParts::orgaLabel(*this);
    OrgaLabel->BeforePrinting = [this](ReportControl& c) { OrgaLabel_BeforePrinting(c); };
    Label3 = label("Label3", 107, 19.5, 31.75, 4.54, caption(Strings::kMedication_Dosage()), 11, Middle);
    Field4 = field("Field4", 5, 5, 50, 10, QStringLiteral("name"), 18, Bold | Title);
    Field6 = field("Field6", 68.03, 5, 60.1, 5.9, QStringLiteral("petID"), 16, Bold | Centre | Number);

    // body: one medication per band, a grey rule at its foot
    Field2 = field("Field2", 5, 0.91, 16.8, 3.5, QStringLiteral("date_start"), 9, Wrap | Date);
    Field2->BeforePrinting = [this](ReportControl& c) { Field2_BeforePrinting(c); };
    Field3 = field("Field3", 24.95, 0.91, 80.06, 9.53, QStringLiteral("medication"), 9, Wrap | Flow);
    Field1 = field("Field1", 107, 0.91, 80.06, 9.53, QStringLiteral("dosage"), 9, Wrap | Flow);
    // The end date reaches to 1 mm before the medication, so that the
    // long-term text prints whole.
    Field5 = field("Field5", 5, 4.6, 18.95, 3.4, QStringLiteral("date_end"), 9, Right | Wrap);
    Field5->BeforePrinting = [this](ReportControl& c) { Field5_BeforePrinting(c); };
    LineShape1 = line("LineShape1", 5, 11.05, 205, 11.05, ReportParts::kRuleGrey);

    // page footer: the page number and the day of the printout
    PageNrLabel = pageNumber("PageNrLabel", 185, 1, 20, 5, 11, Right | Middle);
    DateLabel1 = dateLabel("DateLabel1", 5, 1, 22.23, 3.17, 11);
    // clang-format on

    PageHeader = section("PageHeader", 25.4, {Label1, Label2, OrgaLabel, Label3, Field4, Field6});
    Body = section("Body", 11.1, {Field2, Field3, Field1, Field5, LineShape1});
    PageFooter = section("PageFooter", 15, {PageNrLabel, DateLabel1});
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void MedicReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}

void MedicReport::Field2_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}

void MedicReport::Field5_BeforePrinting(ReportControl& field) {
    ReportParts::printEndDate(field);
}
