/*
 * Lays out the week's schedule as a page header, one body band per medication and a footer. The
 * constructor creates the controls, then groups them into sections and adds these to the report.
 * Two hooks run later, when the address and the end date are about to print, and pass the work on
 * to ReportParts.
 */
#include "reports/MedicWeekReport.h"

#include "reports/ReportParts.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MedicationStrings.h"

using namespace ReportLook;
using ReportParts::caption;

MedicWeekReport::MedicWeekReport(ReportSource source) : mSource(source) {
    // clang-format off
    // page header: the day, the address and the captions over a rule
    // (the name's caption and the name end 1 mm before the medication)
    NameLabel = label("NameLabel", 5, 19.5, 18.95, 4.54, caption(Strings::kPet_Name()), 11, Middle);
    MedicationLabel = label("MedicationLabel", 24.95, 19.5, 31.75, 4.54, caption(Strings::kMedication()), 11, Middle);
    OrgaLabel = ReportParts::orgaLabel(*this);
    // The hook keeps a plain pointer to this report, so the report must still exist, at the same
    // address, whenever it is called.
    OrgaLabel->BeforePrinting = [this](ReportControl& c) { OrgaLabel_BeforePrinting(c); };
    DosageLabel = label("DosageLabel", 102, 19.5, 31.75, 4.54, caption(Strings::kMedication_Dosage()), 11, Middle);
    DateLabel = dateLabel("DateLabel", 4.99, 4.99, 63.5, 9.98, 18, Bold, DateForm::Long);
    Label1 = label("Label1", 175.03, 19.5, 31.57, 4.54, caption(Strings::kEnd_Date()), 11, Middle);
    // The rule has to stay below the captions, which end at 19.5 + 4.54 = 24.04, and inside the
    // 25.4 mm header.
    LineShape2 = line("LineShape2", 5, 25, 205, 25, ReportParts::kRuleGrey);

    // body: one medication per band, a grey rule at its foot
    MedicationField = field("MedicationField", 24.95, 0.91, 75.06, 9.53, QStringLiteral("medication"), 9, Wrap | Flow);
    // This box ends at 102 + 72 = 174, about 1 mm before the end date's column at 175.03.
    DosageField = field("DosageField", 102, 0.91, 72, 9.53, QStringLiteral("dosage"), 9, Wrap | Flow);
    LineShape1 = line("LineShape1", 5, 11.05, 205, 11.05, ReportParts::kRuleGrey);
    NameField = field("NameField", 5, 0.91, 18.95, 4.54, QStringLiteral("name"), 9, Wrap);
    // The end date occupies 0.91 to 5.45 mm of the band, which leaves room for the animal's number
    // at 5.9 in the same column.
    EndField = field("EndField", 175.03, 0.91, 31.57, 4.54, QStringLiteral("date_end"), 9, Wrap);
    EndField->BeforePrinting = [this](ReportControl& c) { EndField_BeforePrinting(c); };
    Field1 = field("Field1", 4.77, 5.9, 19.05, 4.54, QStringLiteral("genre"), 9, Right | Wrap);
    Field2 = field("Field2", 175.03, 5.9, 31.57, 4.54, QStringLiteral("petID"), 9, Wrap | Number);

    // page footer: the page number
    PageNrLabel = pageNumber("PageNrLabel", 185, 1, 20, 5, 11, Right | Middle);
    // clang-format on

    PageHeader = section(
        "PageHeader", 25.4,
        {NameLabel, MedicationLabel, OrgaLabel, DosageLabel, DateLabel, Label1, LineShape2});
    // The height of 11.1 mm just holds the rule at 11.05, so a lower rule needs a taller band.
    Body = section("Body", 11.1,
                   {MedicationField, DosageField, LineShape1, NameField, EndField, Field1, Field2});
    PageFooter = section("PageFooter", 15, {PageNrLabel});
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void MedicWeekReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}

void MedicWeekReport::EndField_BeforePrinting(ReportControl& field) {
    ReportParts::printEndDate(field);
}
