/*
 * Arranges each treatment as a tall band: dates and costs in a narrow left column, two columns of
 * paired texts beside it, and the note below them. The constructor fixes the layout and connects
 * the handlers; during printing these replace the title and address and reformat the two dates and
 * the costs. PetGUID is not a constructor argument, so the caller has to set it before printing,
 * or the title is looked up for an empty key.
 */
#include "reports/TreatmentReport.h"

#include "reports/ReportParts.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QLocale>

using namespace ReportLook;
using ReportParts::caption;

TreatmentReport::TreatmentReport(ReportSource source) : mSource(source) {
    // clang-format off
    // page header: the title, the address, the headings and the number
    Field1 = field("Field1", 5, 5, 50, 10, QStringLiteral("name"), 18, Bold | Title);
    // The handler overwrites the bound name with the prefixed title, built from PetGUID rather
    // than from the row.
    Field1->BeforePrinting = [this](ReportControl& c) { Field1_BeforePrinting(c); };
    Label1 = label("Label1", 5, 19.5, 18.14, 4.54, caption(Strings::kDate()), 11, Middle);
    Label2 = label("Label2", 25, 19.5, 15, 4.54, caption(Strings::kTreatment_Diagnosis()), 11, Middle);
    OrgaLabel = ReportParts::orgaLabel(*this);
    OrgaLabel->BeforePrinting = [this](ReportControl& c) { OrgaLabel_BeforePrinting(c); };
    Label3 = label("Label3", 113, 19.5, 20, 4.54, caption(Strings::kTreatment()), 11, Middle);
    // The slash joins two headings over one column, because diagnosis and medication are stacked
    // there: 25 to 40 mm, the slash at 41 to 44, then from 45. Label7 does the same for treatment
    // and result.
    Label4 = label("Label4", 41, 19.5, 3, 4.54, QStringLiteral("/"), 11, Middle);
    Label5 = label("Label5", 45, 19.5, 19.05, 4.54, caption(Strings::kTreatment_Medication()), 11, Middle);
    Label6 = label("Label6", 138, 19.5, 20, 4.54, caption(Strings::kTreatment_Result()), 11, Middle);
    Label7 = label("Label7", 134, 19.5, 3, 4.54, QStringLiteral("/"), 11, Middle);
    Field10 = field("Field10", 69.03, 5, 60.1, 5.9, QStringLiteral("petID"), 16, Bold | Centre | Number);

    // body: one treatment per band, a grey rule just below it
    Field2 = field("Field2", 5, 0.91, 16.8, 3.5, QStringLiteral("date"), 9, Wrap | Date);
    Field2->BeforePrinting = [this](ReportControl& c) { Field2_BeforePrinting(c); };
    // The upper texts end at 0.91 + 12.7 = 13.61 mm and the lower ones start at 14.51; those end
    // at 27.21, before the note at 27.89. Changing one height means shifting everything under it.
    Field3 = field("Field3", 25, 0.91, 86, 12.7, QStringLiteral("diagnosis"), 9, Wrap | Flow);
    Field4 = field("Field4", 5, 5.9, 16.8, 3.5, QStringLiteral("reminder"), 9, Date);
    Field4->BeforePrinting = [this](ReportControl& c) { Field4_BeforePrinting(c); };
    Field5 = field("Field5", 112.94, 0.91, 92.08, 12.7, QStringLiteral("treatment"), 9, Wrap | Flow);
    Field6 = field("Field6", 112.94, 14.51, 92.08, 12.7, QStringLiteral("result"), 9, Wrap | Flow);
    Field7 = field("Field7", 25, 14.51, 86, 12.7, QStringLiteral("medication"), 9, Wrap | Flow);
    Field8 = field("Field8", 25, 27.89, 180, 22.23, QStringLiteral("note"), 9, Wrap | Flow);
    // Stands beside the note, not under it: the costs end at 5 + 16.8 = 21.8 mm and the note
    // starts at 25.
    Field9 = field("Field9", 5, 46.04, 16.8, 3.5, QStringLiteral("costs"), 9, Bold | Right | Number, QStringLiteral("#,##0.00"));
    Field9->BeforePrinting = [this](ReportControl& c) { Field9_BeforePrinting(c); };
    LineShape1 = line("LineShape1", 5, 51, 205, 51, ReportParts::kRuleGrey);

    // page footer: the day of the printout and the page number
    DateLabel1 = ReportParts::footerDate(*this, "DateLabel1", 20, 5);
    PageNrLabel = ReportParts::footerPageNumber(*this, "PageNrLabel");
    // clang-format on

    PageHeader = section(
        "PageHeader", 25.4,
        {Field1, Label1, Label2, OrgaLabel, Label3, Label4, Label5, Label6, Label7, Field10});
    Body = section("Body", 50.8,
                   {Field2, Field3, Field4, Field5, Field6, Field7, Field8, Field9, LineShape1});
    PageFooter = section("PageFooter", 15, {DateLabel1, PageNrLabel});
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void TreatmentReport::Field1_BeforePrinting(ReportControl& field) {
    // Unlike the test sheet's bare name, this gives the form "Treatment: Bello".
    static_cast<ReportField&>(field).Text =
        ReportParts::animalTitle(Strings::kTreatment(), PetGUID, mSource);
}

void TreatmentReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}

void TreatmentReport::Field2_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}

void TreatmentReport::Field4_BeforePrinting(ReportControl& field) {
    ReportParts::printDate(field, DateForm::Short);
}

void TreatmentReport::Field9_BeforePrinting(ReportControl& field) {
    // The engine wrote the costs through "#,##0.00"; read that back with the
    // locale's separators (empty: no costs, 0) and write it ungrouped.
    QString& text = static_cast<ReportField&>(field).Text;
    // The default locale has to be the one the engine formatted with, or the separators are
    // misread.
    const QLocale locale;
    bool ok = text.trimmed().isEmpty();
    const double costs = ok ? 0.0 : locale.toDouble(text.trimmed(), &ok);
    // In an English locale 1234.5 arrives as "1,234.50", is read back as 1234.5 and leaves as
    // "1234.50"; an empty text becomes "0.00".
    if (ok)
        text = ReportFormats::number(costs, QStringLiteral("###0.00"), locale);
    // a text that is no number prints as stored
}
