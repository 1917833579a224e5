#pragma once

// What every report shares: captions from text constants, the shelter's
// address at the top right of each page, the page footer's date and page
// number, and the rule for stored dates.

#include "reports/ReportSource.h"
#include "reports/engine/Report.h"

#include <QColor>
#include <QString>

namespace ReportParts {

// The grey of the rules between rows: B2B2B2 in the intake and rehome lists
// and the per-animal reports, B3B3B3 in the animal and people lists.
inline const QColor kRuleGrey(178, 178, 178);
inline const QColor kListRuleGrey(179, 179, 179);

// A caption: the first line of a text constant (its text up to the first CR,
// LF or CR LF; the whole text when it has none).
QString caption(const QString& text);

// The shelter-address label of every page header: 130, 5, 75 x 12.5 mm,
// 12 pt, right and top aligned, several lines with word wrap; its design text
// "Organisation" never prints.
ReportLabel* orgaLabel(Report& report);

// What each report's OrgaLabel_BeforePrinting does: the label shows the
// shelter's address as `source` holds it now (empty without one). An
// address of more lines than 12 pt fit into the label's 12.5 mm (three
// lines) prints in smaller type, so that it keeps clear of the captions
// below it.
void OrgaLabel_BeforePrinting(ReportControl& label, const ReportSource& source);

// The page footer's date of the run (5, 1, 12 pt, left and middle) and page
// number (185, 1, 20 x 5 mm, 12 pt, right and middle).
ReportDateLabel* footerDate(Report& report, const char* name, double width, double height);
ReportPageNumber* footerPageNumber(Report& report, const char* name);

// A date field's before-printing work: its stored date text in `form`
// (empty stays empty; a text that is no date prints as stored).
void printDate(ReportControl& field, DateForm form);

// The end date of a medication without end, as the medication dialog stores
// it.
inline constexpr const char* kPermanentEnd = "2067-08-16";

// A medication's end date: a text beginning with kPermanentEnd (a time may
// follow) prints Strings::kMedication_Permanent; any other as printDate()
// prints it in the short form.
void printEndDate(ReportControl& field);

// A title made of a text constant, ": " and the stored name of the animal
// `pet` in the database of `source` (the treatment and diary reports): empty name, "Treatment: ".
QString animalTitle(const QString& prefix, const QString& pet, const ReportSource& source);

} // namespace ReportParts
