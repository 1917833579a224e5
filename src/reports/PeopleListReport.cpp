#include "reports/PeopleListReport.h"

#include "reports/ReportParts.h"
#include "text/strings/PeopleStrings.h"

using namespace ReportLook;
using ReportParts::caption;

PeopleListReport::PeopleListReport(ReportSource source) : mSource(source) {
    // clang-format off
    // page header: the headings 20 mm down, the address at the top right
    // (the country's column stays 8 mm wide: its heading prints in smaller
    // type or cut, a longer country cut)
    Lastname_Label = label("Lastname_Label", 5, 20, 24, 5, caption(Strings::kPeople_LastName()), 11, Middle);
    Firstname_Label = label("Firstname_Label", 30, 20, 20, 5, caption(Strings::kPeople_FirstName()), 11, Middle);
    ZIP_Label = label("ZIP_Label", 99, 20, 12, 5, caption(Strings::kPeople_ZIP()), 11, Middle);
    Street_Label = label("Street_Label", 51, 20, 38, 5, caption(Strings::kPeople_Street()), 11, Middle);
    Country_Label = label("Country_Label", 90, 20, 8, 5, caption(Strings::kPeople_Country()), 11, Middle);
    OrgaLabel = ReportParts::orgaLabel(*this);
    OrgaLabel->BeforePrinting = [this](ReportControl& c) { OrgaLabel_BeforePrinting(c); };
    Status_Label = label("Status_Label", 143, 20, 20, 5, caption(Strings::kPeople_Status()), 11, Middle);
    City_Label = label("City_Label", 112, 20, 30, 5, caption(Strings::kPeople_City()), 11, Middle);

    // body: one line per person between two grey rules
    Lastname_Field = field("Lastname_Field", 5, 1.5, 24, 3, QStringLiteral("lastname"), 9);
    Firstname_Field = field("Firstname_Field", 30, 1.5, 20, 3, QStringLiteral("firstname"), 9);
    ZIP_Field = field("ZIP_Field", 99, 1.5, 12, 3, QStringLiteral("zip"), 9, Number);
    Street_Field = field("Street_Field", 51, 1.5, 38, 3, QStringLiteral("street"), 9);
    Country_Field = field("Country_Field", 90, 1.5, 8, 3, QStringLiteral("country"), 9);
    HL2Shape = line("HL2Shape", 5, 5, 205, 5, ReportParts::kListRuleGrey);
    HL1Shape = line("HL1Shape", 5, 0, 205, 0, ReportParts::kListRuleGrey);
    Transponder_Field = field("Transponder_Field", 164, 1.5, 20, 3, QStringLiteral("status2"), 9);
    Weight_Field = field("Weight_Field", 185, 1.5, 20, 3, QStringLiteral("status3"), 9);
    Status_Field = field("Status_Field", 143, 1.5, 20, 3, QStringLiteral("status"), 9);
    City_Field = field("City_Field", 112, 1.5, 30, 3, QStringLiteral("city"), 9);

    // page footer: the page number at the right, the day of the run at the left
    PageNrLabel = ReportParts::footerPageNumber(*this, "PageNrLabel");
    DateFooter_Label = ReportParts::footerDate(*this, "DateFooter_Label", 19.96, 4.99);
    // clang-format on

    PageHeader = section("PageHeader", 26.08,
                         {Lastname_Label, Firstname_Label, ZIP_Label, Street_Label, Country_Label,
                          OrgaLabel, Status_Label, City_Label});
    Body = section("Body", 5,
                   {Lastname_Field, Firstname_Field, ZIP_Field, Street_Field, Country_Field,
                    HL2Shape, HL1Shape, Transponder_Field, Weight_Field, Status_Field, City_Field});
    PageFooter = section("PageFooter", 6, {PageNrLabel, DateFooter_Label});
    AddHeader(PageHeader);
    AddFooter(PageFooter);
    AddGroup("detailGroup", Body);
}

void PeopleListReport::OrgaLabel_BeforePrinting(ReportControl& label) {
    ReportParts::OrgaLabel_BeforePrinting(label, mSource);
}
