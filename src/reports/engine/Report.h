#pragma once

// The program's banded report engine, on QPainter (Qt Gui only): it prints
// onto any paged device, a QPdfWriter or a QPrinter alike.
//
// A report is a class derived from Report whose constructor builds its whole
// layout in millimetres: its controls (one builder call each), the sections
// PageHeader, Body and PageFooter, and the group detailGroup whose detail
// section is Body. Run() then prints it in one pass over the rows:
//
// - Every page starts with the page header and ends with the page footer at
//   the bottom of the paper. Fields in the header and footer show the page's
//   first row. Between them each row prints one body band, in row order; a
//   band that does not fit above the footer starts a new page (a band is
//   never split).
// - A text too wide for its box is fitted by the control's Fit
//   (ReportControls.h): wrapped, in smaller type, broken into lines, or
//   cut.
// - A multi-line body field whose text needs more height than its box makes
//   its band taller (never shorter), moving what lies below it down, far
//   enough that a text below keeps kReportGapMm from it; so does a date or
//   a number on more lines than one (too wide for its box even at
//   kReportFloorPt, it prints there on as many lines as it needs). A band
//   grows at most to the free height of a page, and a text that still does
//   not fit ends in "…".
//   Other one-line fields never make a band grow: a band's height depends
//   on its own row alone, never on the other rows of its page.
// - A page's bands are laid out before any of them is drawn: a date or a
//   number (ReportFit::Figure) prints in one size down the page.
// - Positions are measured from the paper's corner, whatever margins the
//   device keeps. Texts use the device's own metrics, so a page looks the
//   same at 72, 300 or 1200 dpi.
// - Before-printing handlers run for each control as it is laid out, after a
//   field received its value: the header's and footer's once per page, the
//   body's once per row (a row's handlers run before the page break its band
//   may cause). A band prints its own row's texts and pictures, as its
//   handlers left them, on whichever page it lands; a control without a
//   column keeps from one row to the next what its handler last left in it.
// - Nothing of a finished page is kept: memory stays flat over any number of
//   rows (the bands of the page under way wait for its end). The date labels print the day the run
//   started, from the clock service.
//
// Run() answers whether the run succeeded, with a reason when it did not (a
// database error while stepping, a device that refused a page), or that its
// Stop ended it between two bands. After either the caller discards what was
// printed: the PDF file is not kept, the printer's job is aborted through
// `abort`.

#include "reports/engine/ReportControls.h"
#include "reports/engine/ReportRows.h"

#include <QLineF>
#include <QRectF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class Services;

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // ---- building (the constructors of the reports)
    // A label at (left, top), width x height, with `text` in `size` points;
    // `look` combines ReportLook flags.
    ReportLabel* label(const char* name, double left, double top, double width, double height,
                       const QString& text, double size, unsigned look = ReportLook::Plain);
    // A field over `column` (empty: no column) with an output format; its text
    // is the column's name until a row fills it.
    ReportField* field(const char* name, double left, double top, double width, double height,
                       const QString& column, double size, unsigned look = ReportLook::Plain,
                       const QString& outputFormat = {});
    ReportLine* line(const char* name, double x1, double y1, double x2, double y2,
                     const QColor& color);
    ReportPicture* picture(const char* name, double left, double top, double width, double height);
    ReportDateLabel* dateLabel(const char* name, double left, double top, double width,
                               double height, double size, unsigned look = ReportLook::Plain,
                               DateForm form = DateForm::Short);
    ReportPageNumber* pageNumber(const char* name, double left, double top, double width,
                                 double height, double size, unsigned look = ReportLook::Plain);
    // A section of `height` holding `controls` in drawing order.
    ReportSection* section(const char* name, double height,
                           std::initializer_list<ReportControl*> controls);
    void AddHeader(ReportSection* section) { mHeader = section; }
    void AddFooter(ReportSection* section) { mFooter = section; }
    // The group whose detail section prints once per row.
    ReportGroup* AddGroup(const char* name, ReportSection* detailSection);

    // ---- reading the layout
    ReportSection* header() const { return mHeader; }
    ReportSection* footer() const { return mFooter; }
    ReportSection* body() const;
    ReportGroup* group() const { return mGroup.get(); }
    // Every control in the order of creation; one by its name (nullptr: none).
    QList<ReportControl*> controls() const;
    ReportControl* control(const QString& name) const;

    // ---- running
    struct Result {
        bool ok = false;
        QString reason; // why not, for the user; empty when ok
        int pages = 0;  // pages begun
        // Ended by Stop, not by a failure (no reason then).
        bool stopped = false;
        explicit operator bool() const { return ok; }
    };
    // Prints the report over `rows` onto `device` (one pass; the device gets a
    // new page before every page after the first). `abort` is called on a
    // failure while the device is still open (a printer's job is aborted
    // there).
    Result Run(ReportRows& rows, QPagedPaintDevice& device,
               const std::function<void()>& abort = {});

    // Called after each finished page (its number), for progress figures.
    std::function<void(int page)> PageDone;
    // Asked before each row's band: true ends the run there (a quit signal),
    // as a failure does (`abort` first, the output to be discarded), with
    // `stopped` set. Not asked once the last band is laid out: a run that
    // got that far finishes whole.
    std::function<bool()> Stop;
    // The clock whose day the date fields print: the commands that print
    // hand in their services. A report run without one (laid out by a tool
    // on its own) prints the system clock's day.
    const Services* Clock = nullptr;

    // What was drawn, for tests: each control as it went onto the page, in
    // device units from the paper's corner (a body control holds its own
    // band's text meanwhile).
    struct Drawn {
        int page = 0;
        const ReportControl* control = nullptr;
        QRectF box;   // where the box stood (a text's box may have grown)
        QString text; // the lines as drawn, joined by "\n" ("…" where cut)
        QLineF line;  // a line's end points
        double penWidth = 0;
        double size = 0; // the type's points (below the control's TextSize: shrunk to fit)
    };
    std::function<void(const Drawn& drawn)> Tracer;

private:
    template <typename T> T* keep(std::unique_ptr<T> control);
    class Run_;

    std::vector<std::unique_ptr<ReportControl>> mControls;
    std::vector<std::unique_ptr<ReportSection>> mSections;
    std::unique_ptr<ReportGroup> mGroup;
    ReportSection* mHeader = nullptr;
    ReportSection* mFooter = nullptr;
};

// The least room between a text and its neighbour's.
inline constexpr double kReportGapMm = 1;

// The family behind the font name "System".
inline constexpr const char* kReportSystemFont = "Liberation Sans";
