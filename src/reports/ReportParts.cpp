/*
 * Holds the building blocks the reports share: functions that create common header and footer
 * controls on a given report, and functions that rewrite a control's text just before it prints.
 */
#include "reports/ReportParts.h"

#include "db/ReportStore.h"
#include "text/strings/MedicationStrings.h"

#include <QRegularExpression>

namespace ReportParts {

QString caption(const QString& text) {
    // The class matches either character, so CR LF is cut at its CR: "Date\r\nDay" gives index 4
    // and "Date". A text that starts with a break gives an empty caption.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

ReportLabel* orgaLabel(Report& report) {
    using namespace ReportLook;
    return report.label("OrgaLabel", 130, 5, 75, 12.5, QStringLiteral("Organisation"), 12,
                        Right | Wrap);
}

void OrgaLabel_BeforePrinting(ReportControl& label, const ReportSource& source) {
    static_cast<ReportLabel&>(label).Text = source.shelterAddress();
}

ReportDateLabel* footerDate(Report& report, const char* name, double width, double height) {
    return report.dateLabel(name, 5, 1, width, height, 12, ReportLook::Middle);
}

ReportPageNumber* footerPageNumber(Report& report, const char* name) {
    using namespace ReportLook;
    return report.pageNumber(name, 185, 1, 20, 5, 12, Right | Middle);
}

void printDate(ReportControl& field, DateForm form) {
    // The cast is unchecked and callers pass fields, so it relies on a field being a label too.
    // The reference makes the assignment below change the control itself.
    auto& text = static_cast<ReportLabel&>(field).Text;
    text = ReportFormats::storedDate(text, form);
}

void printEndDate(ReportControl& field) {
    auto& text = static_cast<ReportLabel&>(field).Text;
    // Tested on the stored form, before any conversion; ten characters cover the date, so
    // "2067-08-16 00:00" matches too.
    if (text.left(10) == QLatin1String(kPermanentEnd))
        text = Strings::kMedication_Permanent();
    else
        text = ReportFormats::storedDate(text, DateForm::Short);
}

QString animalTitle(const QString& prefix, const QString& pet, const ReportSource& source) {
    return prefix + QStringLiteral(": ") + ReportStore(source.database()).petName(pet);
}

} // namespace ReportParts
