#pragma once

// The pieces a report is built of: its controls (label, field, line, picture,
// date label, page-number label), its sections and its one group. A report's
// constructor creates them through Report's builders (Report.h), one line per
// control, and keeps each under its own name as a member.
//
// Every position and size is in millimetres from the top left corner of the
// control's section; a line is given by its two end points. Text sizes are
// points.

#include "reports/engine/ReportFormats.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class ReportControl {
public:
    enum class Kind { Label, Field, Line, Picture, DateLabel, PageNumber };

    virtual ~ReportControl() = default;
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    Kind kind() const { return mKind; }
    // The member's name: "OrgaLabel".
    const QString& name() const { return mName; }
    bool isText() const { return mKind != Kind::Line && mKind != Kind::Picture; }

    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;

    // Called each time the control is laid out, just before it is drawn: once
    // per page for a control of the page header or footer, once per row for
    // one of the body. A field holds its row's value by then; the handler may
    // change the text.
    std::function<void(ReportControl& control)> BeforePrinting;

protected:
    ReportControl(Kind kind, QString name) : mKind(kind), mName(std::move(name)) {}

private:
    Kind mKind;
    QString mName;
};

// How a text that needs more room than its box is fitted into it. In every
// way a text stays inside its box across, so that texts whose boxes keep a
// gap keep it too.
enum class ReportFit {
    // Captions, names and values. A control that wraps breaks its lines at
    // blanks in its own size; a word wider than the box makes the whole
    // control as small as that word needs, down to kReportFloorPt, and one
    // wider still at the floor is broken inside. In the body the band grows
    // to hold the lines; in the page header or footer the lines keep within
    // the box's height, in smaller type as far as that needs. A one-line
    // text too wide for its box prints in smaller type down to the floor in
    // the page header or footer; in the body (a list's cell) it keeps its
    // size. What still does not fit is cut with "…".
    Shrink,
    // Free text in a box that wraps (a diagnosis, a note, a diary entry): its
    // own size, lines broken at blanks and a word wider than the box where it
    // must. In the body the band grows to hold it; in the page header or
    // footer the lines run on below the box.
    Flow,
    // A report's title: its own size while it fits one line, else one line
    // down to two thirds of that size, else two lines broken at blanks inside
    // its box, down to the floor; only then cut with "…".
    Title,
    // A date or a number (an animal or chip number, a postal code, a
    // weight): one line where it fits. Too wide for its box, it prints in
    // smaller type down to the floor; in the body every band of a page
    // prints the control in one size, the one its widest value needs. A
    // value of the body too wide even at the floor prints there on as many
    // lines as it needs, broken after a hyphen or a blank where the line
    // then fits, and between two characters only inside a part wider than
    // the box by itself: nothing added, nothing left out. Its band grows to
    // hold the lines; whether it breaks depends on its own value alone, so
    // a page without such a value keeps its bands' heights. In the page
    // header or footer such a value is cut with "…" at the floor.
    Figure,
};

// The smallest type a text is shrunk to.
inline constexpr double kReportFloorPt = 7;

// A text in a box. TextAlign: 0 left, 1 centre, 2 right; VerticalAlign: 0 top,
// 1 middle, 2 bottom. Line ends always break lines; Fit says what happens to
// a text too wide for its box. A body field that wraps and needs more height
// than its box makes its band grow (see Report.h).
class ReportLabel : public ReportControl {
public:
    ReportLabel(QString name) : ReportControl(Kind::Label, std::move(name)) {}

    int TextAlign = 0;
    int VerticalAlign = 0;
    bool HasBackColor = false;
    QColor BackColor = Qt::white;
    QColor TextColor = Qt::black;
    double Linespacing = 0; // 0: the font's own
    bool Multiline = false;
    QString Text;
    bool WordWrap = false;
    // "System" is the program's report font (Liberation Sans); any other name
    // is a font family.
    QString TextFont = QStringLiteral("System");
    double TextSize = 12;
    int TextUnit = 0; // 0: TextSize in points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    ReportFit Fit = ReportFit::Shrink;

protected:
    ReportLabel(Kind kind, QString name) : ReportControl(kind, std::move(name)) {}
};

// The value of one column of the current row (DataField, found by name). A
// number goes through OutputFormat when there is one; everything else prints
// as its text; NULL prints empty. A field without a column keeps its Text
// until a handler sets it.
class ReportField : public ReportLabel {
public:
    ReportField(QString name) : ReportLabel(Kind::Field, std::move(name)) {}
    QString DataField;
    QString OutputFormat;
};

// The day the run started (from the clock service), in DateStyle: a date
// (ReportFit::Figure).
class ReportDateLabel : public ReportLabel {
public:
    ReportDateLabel(QString name) : ReportLabel(Kind::DateLabel, std::move(name)) {
        Fit = ReportFit::Figure;
    }
    DateForm DateStyle = DateForm::Short;
};

// The number of the page, digits only, from 1: a number (ReportFit::Figure).
class ReportPageNumber : public ReportLabel {
public:
    ReportPageNumber(QString name) : ReportLabel(Kind::PageNumber, std::move(name)) {
        Fit = ReportFit::Figure;
    }
};

// A straight line from (X1, Y1) to (X2, Y2), solid, one dot at 300 dpi wide on
// every device. A y above the section's top is drawn at its top; a y below
// the section's bottom is drawn there, not cut off. LineStyle is kept but
// every line prints solid.
class ReportLine : public ReportControl {
public:
    ReportLine(QString name) : ReportControl(Kind::Line, std::move(name)) {}
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    QColor LineColor = Qt::black;
    int LineStyle = 0;
};

// An image in a box: Image, or the picture in the column DataField of the
// current row. Without either it prints nothing (no frame, no fill). Stretch
// fills the box; otherwise the image keeps its proportions, placed by
// Alignment (0 top left, 1 centred).
class ReportPicture : public ReportControl {
public:
    ReportPicture(QString name) : ReportControl(Kind::Picture, std::move(name)) {}
    int Alignment = 0;
    QColor BackColor = Qt::white;
    QString DataField;
    QImage Image;
    bool Stretch = false;
};

// A band: its controls in drawing order.
class ReportSection {
public:
    ReportSection(QString name, double height) : Height(height), mName(std::move(name)) {}
    const QString& name() const { return mName; }
    void Append(ReportControl* control) { mControls.append(control); }
    const QList<ReportControl*>& controls() const { return mControls; }

    double Height;

private:
    QString mName;
    QList<ReportControl*> mControls;
};

// The report's one group: every row prints one band of DetailSection, in the
// order of the rows, without breaks, group header or footer.
class ReportGroup {
public:
    explicit ReportGroup(QString name) : mName(std::move(name)) {}
    const QString& name() const { return mName; }
    ReportSection* DetailSection = nullptr;

private:
    QString mName;
};

// How the builders set up a text control, combined with "|": not bold, left,
// top and one line unless a flag says otherwise.
namespace ReportLook {
enum : unsigned {
    Plain = 0,
    Bold = 1u << 0,
    Centre = 1u << 1,   // horizontally
    Right = 1u << 2,    // horizontally
    Middle = 1u << 3,   // vertically
    Bottom = 1u << 4,   // vertically
    Wrap = 1u << 5,     // several lines with word wrap (Multiline and WordWrap)
    WordWrap = 1u << 6, // WordWrap alone
    Flow = 1u << 7,     // free text: ReportFit::Flow (with Wrap)
    Title = 1u << 8,    // the report's title: ReportFit::Title
    Date = 1u << 9,     // a date: ReportFit::Figure
    Number = 1u << 10,  // a number: ReportFit::Figure
};
} // namespace ReportLook
