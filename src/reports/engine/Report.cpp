#include "reports/engine/Report.h"

#include "base/Services.h"
#include "text/strings/ReportsStrings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

constexpr double kMmPerInch = 25.4;
// A line is one dot of a 300 dpi printer wide, on every device.
constexpr double kLineDotsPerInch = 300;
// Rounding room when comparing millimetres.
constexpr double kSlack = 1e-6;
// Type shrinks in steps of a quarter point.
constexpr int kQuarters = 4;

const QChar kEllipsis(0x2026);

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

void applyLook(ReportLabel& label, unsigned look) {
    label.Bold = look & ReportLook::Bold;
    label.TextAlign = (look & ReportLook::Right) ? 2 : (look & ReportLook::Centre) ? 1 : 0;
    label.VerticalAlign = (look & ReportLook::Bottom) ? 2 : (look & ReportLook::Middle) ? 1 : 0;
    label.Multiline = look & ReportLook::Wrap;
    label.WordWrap = look & (ReportLook::Wrap | ReportLook::WordWrap);
    if (look & ReportLook::Flow)
        label.Fit = ReportFit::Flow;
    else if (look & ReportLook::Title)
        label.Fit = ReportFit::Title;
    else if (look & (ReportLook::Date | ReportLook::Number))
        label.Fit = ReportFit::Figure;
    else
        label.Fit = ReportFit::Shrink;
}

// A text's paragraphs: its lines as its line ends (CR, LF, CR LF) break it.
QStringList paragraphsOf(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return {text};
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.split(QLatin1Char('\n'));
}

} // namespace

Report::Report() = default;
Report::~Report() = default;

// ---------------------------------------------------------------- building

template <typename T> T* Report::keep(std::unique_ptr<T> control) {
    T* kept = control.get();
    mControls.push_back(std::move(control));
    return kept;
}

ReportLabel* Report::label(const char* name, double left, double top, double width, double height,
                           const QString& text, double size, unsigned look) {
    auto label = std::make_unique<ReportLabel>(QString::fromLatin1(name));
    label->Left = left;
    label->Top = top;
    label->Width = width;
    label->Height = height;
    label->Text = text;
    label->TextSize = size;
    applyLook(*label, look);
    return keep(std::move(label));
}

ReportField* Report::field(const char* name, double left, double top, double width, double height,
                           const QString& column, double size, unsigned look,
                           const QString& outputFormat) {
    auto field = std::make_unique<ReportField>(QString::fromLatin1(name));
    field->Left = left;
    field->Top = top;
    field->Width = width;
    field->Height = height;
    field->DataField = column;
    field->OutputFormat = outputFormat;
    field->Text = column;
    field->TextSize = size;
    applyLook(*field, look);
    return keep(std::move(field));
}

ReportLine* Report::line(const char* name, double x1, double y1, double x2, double y2,
                         const QColor& color) {
    auto line = std::make_unique<ReportLine>(QString::fromLatin1(name));
    line->X1 = x1;
    line->Y1 = y1;
    line->X2 = x2;
    line->Y2 = y2;
    line->Left = std::min(x1, x2);
    line->Top = std::min(y1, y2);
    line->Width = std::abs(x2 - x1);
    line->Height = std::abs(y2 - y1);
    line->LineColor = color;
    return keep(std::move(line));
}

ReportPicture* Report::picture(const char* name, double left, double top, double width,
                               double height) {
    auto picture = std::make_unique<ReportPicture>(QString::fromLatin1(name));
    picture->Left = left;
    picture->Top = top;
    picture->Width = width;
    picture->Height = height;
    return keep(std::move(picture));
}

ReportDateLabel* Report::dateLabel(const char* name, double left, double top, double width,
                                   double height, double size, unsigned look, DateForm form) {
    auto label = std::make_unique<ReportDateLabel>(QString::fromLatin1(name));
    label->Left = left;
    label->Top = top;
    label->Width = width;
    label->Height = height;
    label->TextSize = size;
    label->DateStyle = form;
    applyLook(*label, look | ReportLook::Date);
    return keep(std::move(label));
}

ReportPageNumber* Report::pageNumber(const char* name, double left, double top, double width,
                                     double height, double size, unsigned look) {
    auto label = std::make_unique<ReportPageNumber>(QString::fromLatin1(name));
    label->Left = left;
    label->Top = top;
    label->Width = width;
    label->Height = height;
    label->TextSize = size;
    applyLook(*label, look | ReportLook::Number);
    return keep(std::move(label));
}

ReportSection* Report::section(const char* name, double height,
                               std::initializer_list<ReportControl*> controls) {
    auto section = std::make_unique<ReportSection>(QString::fromLatin1(name), height);
    for (ReportControl* control : controls)
        section->Append(control);
    ReportSection* kept = section.get();
    mSections.push_back(std::move(section));
    return kept;
}

ReportGroup* Report::AddGroup(const char* name, ReportSection* detailSection) {
    mGroup = std::make_unique<ReportGroup>(QString::fromLatin1(name));
    mGroup->DetailSection = detailSection;
    return mGroup.get();
}

ReportSection* Report::body() const {
    return mGroup ? mGroup->DetailSection : nullptr;
}

QList<ReportControl*> Report::controls() const {
    QList<ReportControl*> list;
    list.reserve(qsizetype(mControls.size()));
    for (const auto& control : mControls)
        list.append(control.get());
    return list;
}

ReportControl* Report::control(const QString& name) const {
    for (const auto& control : mControls)
        if (control->name() == name)
            return control.get();
    return nullptr;
}

// ---------------------------------------------------------------- running

// One run: the device's measures, each control prepared once (font, metrics,
// column, number format), and the pass over the rows.
class Report::Run_ {
public:
    Run_(Report& report, ReportRows& rows, QPagedPaintDevice& device)
        : mReport(report), mRows(rows), mDevice(device) {}

    Result go(const std::function<void()>& abort);

private:
    // A line of text shaped once: its glyphs (drawn without shaping again)
    // and its width.
    struct Shaped {
        QList<QGlyphRun> runs;
        double advance = 0;
    };
    // One size of a control's type: its font, its metrics, and the texts
    // shaped in it lately (genres, breeds, days and states repeat down a
    // list).
    struct Face {
        Face(const QFont& f, int q, QPaintDevice* device)
            : font(f), quarters(q), metrics(f, device) {}
        QFont font;
        int quarters; // the size in quarter points
        QFontMetricsF metrics;
        mutable QHash<QString, Shaped> shapes;
    };
    struct Prepared {
        Prepared() = default;
        Prepared(Prepared&&) = default;
        Prepared& operator=(Prepared&&) = default;
        Prepared(const Prepared&) = delete;
        ReportControl* control = nullptr;
        ReportLabel* label = nullptr; // every text control
        ReportField* field = nullptr;
        int column = -1; // a field's or picture's column in the rows
        std::optional<NumberFormat> number;
        QFont font;       // in the control's own size
        int quarters = 0; // that size in quarter points
        ReportFit fit = ReportFit::Shrink;
        bool wraps = false; // breaks lines at blanks (a figure breaks only at the floor)
        bool flows = false; // free text (ReportFit::Flow) in a control that wraps
        bool body = false;  // in the body, whose bands may grow and hold a list's cells
        // The sizes already used, by quarter points; made when first needed.
        mutable std::map<int, std::unique_ptr<Face>> faces;
        mutable const Face* own = nullptr; // the control's own size, once made
    };
    struct Section {
        ReportSection* section = nullptr;
        std::vector<Prepared> controls;
        double height = 0;
        bool hasColumns = false;
        std::vector<QImage> images; // a picture's image from its column, this time
    };
    // A row's values for the page header and footer: the page's first row.
    struct Kept {
        QVariant value;
        QString text;
    };
    struct TextBlock {
        const Face* face = nullptr; // the size the lines are drawn in
        QStringList lines;
        QList<Shaped> shaped;
        double height = 0; // device units
    };
    struct Placed {
        double shift = 0;  // mm the control moved down
        double growth = 0; // mm its box grew
        TextBlock block;
    };
    // A body band laid out and waiting for its page to be drawn: a figure's
    // size depends on the other bands of the page. It holds its row's texts
    // and pictures, taken as soon as its handlers have run: the body's
    // controls serve every row.
    struct Band {
        double top = 0; // mm from the paper's top
        std::vector<Placed> placed;
        std::vector<QString> texts; // each text control's text as its handlers left it
        std::vector<QImage> images;
    };

    double xPx(double mm) const { return mm * mDpiX / kMmPerInch; }
    double yPx(double mm) const { return mm * mDpiY / kMmPerInch; }
    double yMm(double px) const { return px * kMmPerInch / mDpiY; }

    Section prepare(ReportSection* section, bool body);
    void keepRow(Section& section, std::vector<Kept>& kept);
    void fill(Section& section, const std::vector<Kept>* kept);
    const Face& face(const Prepared& p, int quarters) const;
    const Shaped& shape(const Face& face, const QString& line) const;
    static double heightOf(const Face& face, qsizetype lines);
    TextBlock layout(const Prepared& p, double limitPx) const;
    double widestLine(const Prepared& p, const QStringList& paragraphs) const;
    TextBlock oneLine(const Prepared& p, const QStringList& paragraphs, double width) const;
    TextBlock wrapping(const Prepared& p, const QStringList& paragraphs, double width,
                       double limitPx) const;
    TextBlock title(const Prepared& p, const QStringList& paragraphs, double width) const;
    // How flowed() breaks a paragraph into lines: not at all, at blanks (and
    // inside a word wider than the box), or as a date or a number breaks.
    enum class Breaks { None, Words, Figure };
    TextBlock flowed(const Face& face, const QStringList& paragraphs, double width, double limitPx,
                     Breaks breaks) const;
    std::optional<TextBlock> shrunk(const Face& face, const QStringList& paragraphs, double width,
                                    double limitPx, bool wrap) const;
    QStringList wrapped(const Face& face, const QString& paragraph, double width) const;
    QStringList brokenFigure(const Face& face, const QString& paragraph, double width) const;
    std::optional<TextBlock> smallerLine(const Prepared& p, const QStringList& paragraphs,
                                         double width) const;
    TextBlock figure(const Prepared& p, const QStringList& paragraphs, double width,
                     double limitPx) const;
    int startFor(const Prepared& p, double widest, double width, int from) const;
    int floorOf(const Prepared& p) const;
    double limitOf(const Prepared& p) const;
    std::vector<Placed> place(Section& section, double freeMm, double& heightMm) const;
    void drawBands();
    void draw(Section& section, double topMm, const std::vector<Placed>* placed);
    void drawText(const Prepared& p, const QRectF& box, const TextBlock& block);
    void drawPicture(const Prepared& p, const QRectF& box, const QImage& image);
    void trace(const Prepared& p, const QRectF& box, const QString& text, const QLineF& line,
               double size = 0);

    void startPage();
    void finishPage();

    Report& mReport;
    ReportRows& mRows;
    QPagedPaintDevice& mDevice;
    QPainter mPainter;
    double mDpiX = 72;
    double mDpiY = 72;
    double mPageHeightMm = 0;
    QDate mRunDate;
    int mPage = 0;
    double mY = 0; // mm from the paper's top where the next band goes

    Section mHeader;
    Section mBody;
    Section mFooter;
    std::vector<Kept> mHeaderRow;
    std::vector<Kept> mFooterRow;
    std::vector<Band> mBands; // the page's bands, not yet drawn
    const Face* mLastFace = nullptr;
    const ReportLabel* mLastPen = nullptr;
};

Report::Run_::Section Report::Run_::prepare(ReportSection* section, bool body) {
    Section prepared;
    prepared.section = section;
    if (!section)
        return prepared;
    prepared.height = section->Height;
    const QLocale locale;
    for (ReportControl* control : section->controls()) {
        Prepared p;
        p.control = control;
        if (control->isText()) {
            p.label = static_cast<ReportLabel*>(control);
            const QString family = p.label->TextFont == QLatin1String("System")
                                       ? QString::fromLatin1(kReportSystemFont)
                                       : p.label->TextFont;
            p.font = QFont(family);
            p.font.setStyleHint(QFont::SansSerif);
            p.font.setHintingPreference(QFont::PreferNoHinting);
            p.font.setPointSizeF(p.label->TextSize > 0 ? p.label->TextSize : 12);
            p.font.setBold(p.label->Bold);
            p.font.setItalic(p.label->Italic);
            p.font.setUnderline(p.label->Underline);
            p.quarters = std::max(1, qRound(p.font.pointSizeF() * kQuarters));
            p.fit = p.label->Fit;
            p.wraps = (p.label->Multiline || p.label->WordWrap) && p.fit != ReportFit::Figure;
            p.flows = p.wraps && p.fit == ReportFit::Flow;
            p.body = body;
        }
        if (control->kind() == ReportControl::Kind::Field) {
            p.field = static_cast<ReportField*>(control);
            if (!p.field->DataField.isEmpty()) {
                p.column = mRows.columnIndex(p.field->DataField);
                prepared.hasColumns = true;
            }
            if (!p.field->OutputFormat.isEmpty())
                p.number.emplace(p.field->OutputFormat, locale);
        } else if (control->kind() == ReportControl::Kind::Picture) {
            const auto* picture = static_cast<ReportPicture*>(control);
            if (!picture->DataField.isEmpty()) {
                p.column = mRows.columnIndex(picture->DataField);
                prepared.hasColumns = true;
            }
        }
        prepared.controls.push_back(std::move(p));
    }
    return prepared;
}

void Report::Run_::keepRow(Section& section, std::vector<Kept>& kept) {
    kept.assign(section.controls.size(), {});
    if (!section.hasColumns)
        return;
    for (size_t i = 0; i < section.controls.size(); ++i) {
        const Prepared& p = section.controls[i];
        if (p.column >= 0)
            kept[i] = {mRows.value(p.column), mRows.text(p.column)};
    }
}

void Report::Run_::fill(Section& section, const std::vector<Kept>* kept) {
    section.images.assign(section.controls.size(), QImage());
    for (size_t i = 0; i < section.controls.size(); ++i) {
        Prepared& p = section.controls[i];
        ReportControl& control = *p.control;
        const auto valueAt = [&]() { return kept ? (*kept)[i].value : mRows.value(p.column); };
        switch (control.kind()) {
        case ReportControl::Kind::Field:
            if (!p.field->DataField.isEmpty()) {
                if (p.column < 0) {
                    p.field->Text.clear(); // the rows lack the column: empty
                } else {
                    const QVariant value = valueAt();
                    if (!value.isValid() || value.isNull())
                        p.field->Text.clear();
                    else if (p.number && isNumber(value))
                        p.field->Text = p.number->format(value.toDouble());
                    else
                        p.field->Text = kept ? (*kept)[i].text : mRows.text(p.column);
                }
            }
            break;
        case ReportControl::Kind::DateLabel:
            p.label->Text =
                ReportFormats::date(mRunDate, static_cast<ReportDateLabel*>(p.label)->DateStyle);
            break;
        case ReportControl::Kind::PageNumber:
            p.label->Text = QString::number(mPage);
            break;
        case ReportControl::Kind::Picture:
            if (p.column >= 0)
                section.images[i] = QImage::fromData(valueAt().toByteArray());
            break;
        case ReportControl::Kind::Label:
        case ReportControl::Kind::Line:
            break;
        }
        if (control.BeforePrinting)
            control.BeforePrinting(control);
    }
}

const Report::Run_::Face& Report::Run_::face(const Prepared& p, int quarters) const {
    if (quarters == p.quarters && p.own)
        return *p.own;
    std::unique_ptr<Face>& slot = p.faces[quarters];
    if (!slot) {
        QFont font = p.font;
        if (quarters != p.quarters)
            font.setPointSizeF(double(quarters) / kQuarters);
        slot = std::make_unique<Face>(font, quarters, &mDevice);
    }
    if (quarters == p.quarters)
        p.own = slot.get();
    return *slot;
}

const Report::Run_::Shaped& Report::Run_::shape(const Face& face, const QString& line) const {
    if (const auto found = face.shapes.constFind(line); found != face.shapes.cend())
        return *found;
    if (face.shapes.size() >= 2048)
        face.shapes.clear(); // names and numbers rarely repeat: start afresh
    Shaped shaped;
    if (!line.isEmpty()) {
        QTextLayout layout(line, face.font, &mDevice);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        textLine.setNumColumns(int(line.size()));
        layout.endLayout();
        shaped.advance = textLine.naturalTextWidth();
        shaped.runs = layout.glyphRuns();
    }
    return *face.shapes.insert(line, shaped);
}

double Report::Run_::heightOf(const Face& face, qsizetype lines) {
    return lines == 0 ? 0.0
                      : double(lines - 1) * face.metrics.lineSpacing() + face.metrics.height();
}

// Free text: greedy at blanks; a word wider than the box is broken where it
// must.
QStringList Report::Run_::wrapped(const Face& face, const QString& paragraph, double width) const {
    const QFontMetricsF& metrics = face.metrics;
    QStringList lines;
    if (paragraph.isEmpty() || shape(face, paragraph).advance <= width) {
        lines.append(paragraph);
        return lines;
    }
    QString current;
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words.at(w);
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(candidate) <= width) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        current = word;
        while (metrics.horizontalAdvance(current) > width && current.size() > 1) {
            qsizetype fit = 1;
            while (fit < current.size() &&
                   metrics.horizontalAdvance(current.left(fit + 1)) <= width)
                ++fit;
            lines.append(current.left(fit));
            current = current.mid(fit);
        }
    }
    lines.append(current);
    return lines;
}

// A date or a number too wide for its box: broken after a hyphen or a
// blank where the line then fits, and between two characters only inside a
// part (up to its hyphen or blank) that is wider than the box by itself.
// Nothing is added or left out: the lines joined give the paragraph (a
// blank stays at the end of its line, where it takes no room).
QStringList Report::Run_::brokenFigure(const Face& face, const QString& paragraph,
                                       double width) const {
    const auto fits = [&](const QString& line) {
        return shape(face, line).advance <= width + kSlack;
    };
    // A line that ends before the paragraph does, without its last blank.
    const auto fitsBefore = [&](const QString& line) {
        return fits(line.endsWith(QLatin1Char(' ')) ? line.chopped(1) : line);
    };
    if (fits(paragraph))
        return {paragraph};
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i)
        if (paragraph.at(i) == QLatin1Char('-') || paragraph.at(i) == QLatin1Char(' ')) {
            parts.append(paragraph.mid(start, i + 1 - start));
            start = i + 1;
        }
    if (start < paragraph.size())
        parts.append(paragraph.mid(start));

    QStringList lines;
    QString current;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QString& part = parts.at(k);
        const auto fitsHere = [&](const QString& line) {
            return k + 1 == parts.size() ? fits(line) : fitsBefore(line);
        };
        if (fitsHere(current + part)) {
            current += part;
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        current = part;
        if (fitsHere(current))
            continue;
        // Wider than the box by itself: as many characters a line as fit
        // (at least one), never inside a character of several code units.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, current);
        qsizetype from = 0;
        qsizetype fitted = 0;
        for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
            if (fitted > from && !fitsHere(current.mid(from, at - from))) {
                lines.append(current.mid(from, fitted - from));
                from = fitted;
            }
            fitted = at;
        }
        current = current.mid(from);
    }
    lines.append(current);
    return lines;
}

// The lines of a text in `face`: each paragraph one line, or broken as
// `breaks` says; a line still too wide ends in "…". More lines than
// `limitPx` (when not 0) holds are cut there, the last ending in "…".
Report::Run_::TextBlock Report::Run_::flowed(const Face& face, const QStringList& paragraphs,
                                             double width, double limitPx, Breaks breaks) const {
    TextBlock block;
    block.face = &face;
    const QFontMetricsF& metrics = face.metrics;
    for (const QString& paragraph : paragraphs) {
        const QStringList lines = breaks == Breaks::Words    ? wrapped(face, paragraph, width)
                                  : breaks == Breaks::Figure ? brokenFigure(face, paragraph, width)
                                                             : QStringList{paragraph};
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QString& line = lines.at(k);
            // A figure broken after a blank: the blank takes no room at the
            // end of its line (a text that wraps leaves it out).
            const bool blankAtBreak =
                breaks == Breaks::Figure && k + 1 < lines.size() && line.endsWith(QLatin1Char(' '));
            const Shaped& shaped = shape(face, blankAtBreak ? line.chopped(1) : line);
            if (shaped.advance <= width + kSlack) {
                block.lines.append(line);
                block.shaped.append(shaped);
            } else {
                const QString cut = metrics.elidedText(line, Qt::ElideRight, width);
                block.lines.append(cut);
                block.shaped.append(shape(face, cut));
            }
        }
    }
    if (limitPx > 0 && heightOf(face, block.lines.size()) > limitPx + kSlack) {
        const qsizetype fit = std::max<qsizetype>(
            1, qsizetype(std::floor((limitPx - metrics.height()) / metrics.lineSpacing())) + 1);
        if (fit < block.lines.size()) {
            block.lines.resize(fit);
            block.shaped.resize(fit);
            QString& last = block.lines.last();
            last = metrics.elidedText(last + kEllipsis, Qt::ElideRight, width);
            block.shaped.last() = shape(face, last);
        }
    }
    block.height = heightOf(face, block.lines.size());
    return block;
}

// The lines of a text that prints whole in `face`: each paragraph one line,
// or with `wrap` broken at blanks. Nothing when a line (a word, with `wrap`)
// is wider than the box or the lines are taller than `limitPx` (when not 0).
std::optional<Report::Run_::TextBlock> Report::Run_::shrunk(const Face& face,
                                                            const QStringList& paragraphs,
                                                            double width, double limitPx,
                                                            bool wrap) const {
    TextBlock block;
    block.face = &face;
    const auto add = [&](const QString& line) {
        const Shaped& shaped = shape(face, line);
        if (shaped.advance > width + kSlack)
            return false;
        block.lines.append(line);
        block.shaped.append(shaped);
        return true;
    };
    for (const QString& paragraph : paragraphs) {
        if (!wrap || shape(face, paragraph).advance <= width + kSlack) {
            if (!add(paragraph))
                return std::nullopt;
            continue;
        }
        QString current;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (face.metrics.horizontalAdvance(candidate) <= width + kSlack) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty() && !add(current))
                return std::nullopt;
            current = word;
        }
        if (!add(current))
            return std::nullopt;
    }
    block.height = heightOf(face, block.lines.size());
    if (limitPx > 0 && block.height > limitPx + kSlack)
        return std::nullopt;
    return block;
}

// The smallest size a control's text is set in.
int Report::Run_::floorOf(const Prepared& p) const {
    return std::min(p.quarters, int(kReportFloorPt * kQuarters));
}

// Where to start looking for a smaller size, at most `from`: just above the
// size at which a text `widest` wide in the control's own size would fit.
int Report::Run_::startFor(const Prepared& p, double widest, double width, int from) const {
    if (widest <= width + kSlack)
        return from;
    return std::min(from, int(std::floor(p.quarters * width / widest)) + 1);
}

// The width of the widest paragraph in the control's own size.
double Report::Run_::widestLine(const Prepared& p, const QStringList& paragraphs) const {
    const Face& own = face(p, p.quarters);
    double widest = 0;
    for (const QString& paragraph : paragraphs)
        widest = std::max(widest, shape(own, paragraph).advance);
    return widest;
}

// One line a paragraph, in the largest size below the control's own down to
// the floor in which every paragraph fits; nothing where none does.
std::optional<Report::Run_::TextBlock>
Report::Run_::smallerLine(const Prepared& p, const QStringList& paragraphs, double width) const {
    const int floor = floorOf(p);
    for (int q = startFor(p, widestLine(p, paragraphs), width, p.quarters - 1); q >= floor; --q)
        if (auto block = shrunk(face(p, q), paragraphs, width, 0, false))
            return block;
    return std::nullopt;
}

// One line a paragraph in smaller type; cut with "…" at the floor where none
// fits.
Report::Run_::TextBlock Report::Run_::oneLine(const Prepared& p, const QStringList& paragraphs,
                                              double width) const {
    if (auto block = smallerLine(p, paragraphs, width))
        return *block;
    return flowed(face(p, floorOf(p)), paragraphs, width, 0, Breaks::None);
}

// A date or a number: one line in smaller type; too wide even at the floor,
// a value of the body breaks into lines there (its band grows for them, up
// to `limitPx` when not 0), one of the page header or footer is cut with
// "…".
Report::Run_::TextBlock Report::Run_::figure(const Prepared& p, const QStringList& paragraphs,
                                             double width, double limitPx) const {
    if (auto block = smallerLine(p, paragraphs, width))
        return *block;
    const Face& floor = face(p, floorOf(p));
    if (p.body)
        return flowed(floor, paragraphs, width, limitPx, Breaks::Figure);
    return flowed(floor, paragraphs, width, 0, Breaks::None);
}

// Lines broken at blanks, in the control's own size unless a word is wider
// than the box: then in the size the widest word needs. Where the lines
// may take at most `limitPx` (not 0), as much smaller again as they need to
// keep within it. A word too wide at the floor is broken inside it there.
Report::Run_::TextBlock Report::Run_::wrapping(const Prepared& p, const QStringList& paragraphs,
                                               double width, double limitPx) const {
    const Face& own = face(p, p.quarters);
    double widest = 0;
    for (const QString& paragraph : paragraphs)
        for (const QString& word : paragraph.split(QLatin1Char(' ')))
            widest = std::max(widest, own.metrics.horizontalAdvance(word));
    const int floor = floorOf(p);
    for (int q = startFor(p, widest, width, p.quarters); q >= floor; --q)
        if (auto block = shrunk(face(p, q), paragraphs, width, limitPx, true))
            return *block;
    return flowed(face(p, floor), paragraphs, width, limitPx, Breaks::Words);
}

// A title: its own size while it fits one line; one line down to two thirds
// of that size; two lines broken at blanks inside its box down to the
// floor; at the floor, what two lines of its box hold, ending in "…".
Report::Run_::TextBlock Report::Run_::title(const Prepared& p, const QStringList& paragraphs,
                                            double width) const {
    const int floor = floorOf(p);
    const int twoThirds = std::max(floor, (2 * p.quarters + 2) / 3);
    for (int q = startFor(p, widestLine(p, paragraphs), width, p.quarters - 1); q >= twoThirds; --q)
        if (auto block = shrunk(face(p, q), paragraphs, width, 0, false))
            return *block;
    const double box = yPx(p.control->Height);
    for (int q = twoThirds; q >= floor; --q)
        if (auto block = shrunk(face(p, q), paragraphs, width, box, true);
            block && block->lines.size() <= 2)
            return *block;
    const Face& smallest = face(p, floor);
    return flowed(smallest, paragraphs, width, std::min(box, heightOf(smallest, 2)), Breaks::Words);
}

// The text of a control as it prints: its lines, in the size that fits its
// box (see ReportFit). `limitPx`: the most height the lines of a control
// that wraps may take (0: any).
Report::Run_::TextBlock Report::Run_::layout(const Prepared& p, double limitPx) const {
    const QStringList paragraphs = paragraphsOf(p.label->Text);
    const double width = xPx(p.control->Width);
    const Face& own = face(p, p.quarters);
    if (p.flows)
        return flowed(own, paragraphs, width, limitPx, Breaks::Words);
    // The common case: it fits as it is.
    if (auto block = shrunk(own, paragraphs, width, limitPx, false))
        return *block;
    if (p.wraps)
        return wrapping(p, paragraphs, width, limitPx);
    switch (p.fit) {
    case ReportFit::Title:
        return title(p, paragraphs, width);
    case ReportFit::Figure:
        return figure(p, paragraphs, width, limitPx);
    case ReportFit::Shrink:
    case ReportFit::Flow:
        break;
    }
    // A list's cell keeps its size and its neighbours theirs; a caption or
    // a value of the page header or footer prints whole where it can.
    if (p.body)
        return flowed(own, paragraphs, width, 0, Breaks::None);
    return oneLine(p, paragraphs, width);
}

// The height a control's text may take where its band cannot grow: a text
// that prints whole keeps within its box; free text runs on below it.
double Report::Run_::limitOf(const Prepared& p) const {
    return p.wraps && !p.flows ? yPx(p.control->Height) : 0;
}

std::vector<Report::Run_::Placed> Report::Run_::place(Section& section, double freeMm,
                                                      double& heightMm) const {
    const size_t count = section.controls.size();
    std::vector<Placed> placed(count);
    bool grows = false;
    for (size_t i = 0; i < count; ++i) {
        const Prepared& p = section.controls[i];
        if (!p.label)
            continue;
        placed[i].block = layout(p, 0);
        // A text that wraps, and a date or number on more lines than one.
        if (p.wraps || (p.fit == ReportFit::Figure && placed[i].block.lines.size() > 1)) {
            const double needed = yMm(placed[i].block.height);
            if (needed > p.control->Height + kSlack) {
                placed[i].growth = needed - p.control->Height;
                grows = true;
            }
        }
    }
    heightMm = section.height;
    if (!grows)
        return placed;

    // What lies below a growing box moves down by its growth (and by what
    // moved that box), in order from the top; a text under it moves further
    // where that is needed to keep its gap from the grown text.
    const auto topOf = [&](size_t i) {
        const ReportControl* c = section.controls[i].control;
        if (c->kind() == ReportControl::Kind::Line) {
            const auto* line = static_cast<const ReportLine*>(c);
            return std::max(0.0, std::min(line->Y1, line->Y2));
        }
        return c->Top;
    };
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return topOf(a) < topOf(b); });
    const auto shiftAll = [&] {
        double extra = 0;
        for (size_t k = 0; k < count; ++k) {
            const size_t i = order[k];
            double shift = 0;
            for (size_t m = 0; m < k; ++m) {
                const size_t j = order[m];
                if (placed[j].growth <= 0)
                    continue;
                const ReportControl* above = section.controls[j].control;
                const double bottom = above->Top + above->Height;
                if (bottom > topOf(i) + kSlack)
                    continue;
                double moved = placed[j].shift + placed[j].growth;
                const ReportControl* c = section.controls[i].control;
                if (section.controls[i].label && c->Left < above->Left + above->Width &&
                    above->Left < c->Left + c->Width)
                    moved += std::max(0.0, kReportGapMm - (topOf(i) - bottom));
                shift = std::max(shift, moved);
            }
            placed[i].shift = shift;
            extra = std::max(extra, shift + placed[i].growth);
        }
        return extra;
    };
    heightMm = section.height + shiftAll();

    // A band grows at most to a page's free height: a box grows no further
    // than that leaves room for, and its text then ends in "…".
    const double room = freeMm - section.height;
    if (heightMm > freeMm + kSlack && room > 0) {
        for (size_t i = 0; i < count; ++i) {
            const Prepared& p = section.controls[i];
            const double allowed = std::max(0.0, room - placed[i].shift);
            if (placed[i].growth <= allowed + kSlack)
                continue;
            placed[i].growth = allowed;
            placed[i].block = layout(p, yPx(p.control->Height + allowed));
        }
        heightMm = std::min(freeMm, section.height + shiftAll());
    }
    return placed;
}

void Report::Run_::trace(const Prepared& p, const QRectF& box, const QString& text,
                         const QLineF& line, double size) {
    if (!mReport.Tracer)
        return;
    Drawn drawn;
    drawn.page = mPage;
    drawn.control = p.control;
    drawn.box = box;
    drawn.text = text;
    drawn.line = line;
    drawn.penWidth = mDpiY / kLineDotsPerInch;
    drawn.size = size;
    mReport.Tracer(drawn);
}

void Report::Run_::drawText(const Prepared& p, const QRectF& box, const TextBlock& block) {
    const ReportLabel& label = *p.label;
    if (label.HasBackColor)
        mPainter.fillRect(box, label.BackColor);
    const Face& shown = *block.face;
    if (&shown != mLastFace) {
        mPainter.setFont(shown.font);
        mLastFace = &shown;
    }
    if (&label != mLastPen) {
        mPainter.setPen(label.TextColor);
        mLastPen = &label;
    }
    // A line in smaller type keeps the baseline it would have in the
    // control's own size, in line with its neighbours.
    const Face& own = face(p, p.quarters);
    const bool shrunkLine = &shown != &own && block.lines.size() == 1;
    const double height = shrunkLine ? own.metrics.height() : block.height;
    double top = box.top();
    if (height <= box.height() + kSlack) {
        if (label.VerticalAlign == 1)
            top += (box.height() - height) / 2;
        else if (label.VerticalAlign == 2)
            top += box.height() - height;
    }
    if (shrunkLine)
        top += own.metrics.ascent() - shown.metrics.ascent();
    const double spacing = shown.metrics.lineSpacing();
    for (qsizetype i = 0; i < block.lines.size(); ++i) {
        if (block.lines.at(i).isEmpty())
            continue;
        const Shaped& shaped = block.shaped.at(i);
        double x = box.left();
        if (label.TextAlign != 0)
            x += label.TextAlign == 1 ? (box.width() - shaped.advance) / 2
                                      : box.width() - shaped.advance;
        // The glyphs stand on a baseline one ascent below the line's top.
        const QPointF origin(x, top + double(i) * spacing);
        for (const QGlyphRun& run : shaped.runs)
            mPainter.drawGlyphRun(origin, run);
    }
    if (mReport.Tracer)
        trace(p, box, block.lines.join(QLatin1Char('\n')), {}, shown.font.pointSizeF());
}

void Report::Run_::drawPicture(const Prepared& p, const QRectF& box, const QImage& image) {
    if (image.isNull())
        return; // nothing to show: no frame, no fill
    const auto& picture = *static_cast<const ReportPicture*>(p.control);
    QRectF target = box;
    if (!picture.Stretch) {
        const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        target.setSize(size);
        if (picture.Alignment == 1)
            target.moveCenter(box.center());
    }
    mPainter.fillRect(target, picture.BackColor);
    mPainter.drawImage(target, image);
    mLastPen = nullptr;
    trace(p, target, {}, {});
}

void Report::Run_::draw(Section& section, double topMm, const std::vector<Placed>* placed) {
    for (size_t i = 0; i < section.controls.size(); ++i) {
        const Prepared& p = section.controls[i];
        const ReportControl& c = *p.control;
        const double shift = placed ? (*placed)[i].shift : 0;
        const double growth = placed ? (*placed)[i].growth : 0;
        switch (c.kind()) {
        case ReportControl::Kind::Line: {
            const auto& line = static_cast<const ReportLine&>(c);
            // Never above the band's top; below its bottom it is drawn.
            const QLineF points(xPx(line.X1), yPx(topMm + shift + std::max(0.0, line.Y1)),
                                xPx(line.X2), yPx(topMm + shift + std::max(0.0, line.Y2)));
            QPen pen(line.LineColor);
            pen.setWidthF(mDpiY / kLineDotsPerInch);
            pen.setStyle(Qt::SolidLine);
            mPainter.setPen(pen);
            mPainter.drawLine(points);
            mLastPen = nullptr;
            trace(p, QRectF(points.p1(), points.p2()), {}, points);
            break;
        }
        case ReportControl::Kind::Picture: {
            const QRectF box(xPx(c.Left), yPx(topMm + shift + c.Top), xPx(c.Width), yPx(c.Height));
            const auto& picture = static_cast<const ReportPicture&>(c);
            const QImage& image = p.column >= 0 ? section.images[i] : picture.Image;
            drawPicture(p, box, image);
            break;
        }
        default: {
            const QRectF box(xPx(c.Left), yPx(topMm + shift + c.Top), xPx(c.Width),
                             yPx(c.Height + growth));
            drawText(p, box, placed ? (*placed)[i].block : layout(p, limitOf(p)));
            break;
        }
        }
    }
}

// Draws the page's bands. A figure of the body prints in one size down the
// page: the size its widest value there needs. A value broken into lines is
// at the floor already, the smallest size a column takes, and keeps them.
void Report::Run_::drawBands() {
    const size_t count = mBody.controls.size();
    std::vector<int> column(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const Prepared& p = mBody.controls[i];
        if (!p.label || p.fit != ReportFit::Figure)
            continue;
        int q = p.quarters;
        for (const Band& band : mBands)
            q = std::min(q, band.placed[i].block.face->quarters);
        column[i] = q;
    }
    // While a band is drawn its controls hold its own texts; then they hold
    // again what the last row's handlers left in them.
    const auto swapTexts = [&](Band& band) {
        for (size_t i = 0; i < count; ++i)
            if (const Prepared& p = mBody.controls[i]; p.label)
                std::swap(p.label->Text, band.texts[i]);
    };
    for (Band& band : mBands) {
        swapTexts(band);
        for (size_t i = 0; i < count; ++i) {
            const Prepared& p = mBody.controls[i];
            if (!p.label)
                continue;
            TextBlock& block = band.placed[i].block;
            if (column[i] > 0 && block.face->quarters != column[i])
                block = flowed(face(p, column[i]), paragraphsOf(p.label->Text),
                               xPx(p.control->Width), 0, Breaks::Figure);
        }
        mBody.images = std::move(band.images);
        draw(mBody, band.top, &band.placed);
        swapTexts(band);
    }
    mBands.clear();
}

void Report::Run_::startPage() {
    ++mPage;
    keepRow(mHeader, mHeaderRow);
    keepRow(mFooter, mFooterRow);
    fill(mHeader, &mHeaderRow);
    draw(mHeader, 0, nullptr);
    mY = mHeader.height;
}

void Report::Run_::finishPage() {
    fill(mFooter, &mFooterRow);
    draw(mFooter, mPageHeightMm - mFooter.height, nullptr);
    if (mReport.PageDone)
        mReport.PageDone(mPage);
}

Report::Result Report::Run_::go(const std::function<void()>& abort) {
    Result result;
    mRunDate = (mReport.Clock ? mReport.Clock->now() : QDateTime::currentDateTime()).date();
    if (!mPainter.begin(&mDevice)) {
        result.reason = Strings::kReport_DeviceFailed();
        return result;
    }
    mDpiX = mDevice.logicalDpiX();
    mDpiY = mDevice.logicalDpiY();
    const QPageLayout pageLayout = mDevice.pageLayout();
    mPageHeightMm = pageLayout.fullRect(QPageLayout::Millimeter).height();
    // The device draws from its paint area's corner; the layout counts from
    // the paper's.
    const QRectF paperMm = pageLayout.fullRect(QPageLayout::Millimeter);
    const QRectF paintMm = pageLayout.paintRect(QPageLayout::Millimeter);
    mPainter.translate(-xPx(paintMm.left() - paperMm.left()), -yPx(paintMm.top() - paperMm.top()));
    mPainter.setRenderHint(QPainter::Antialiasing, false);

    const auto fail = [&](const QString& reason) {
        if (abort)
            abort();
        mPainter.end();
        result.ok = false;
        result.reason = reason;
        result.pages = mPage;
        return result;
    };

    try {
        mHeader = prepare(mReport.header(), false);
        mBody = prepare(mReport.body(), true);
        mFooter = prepare(mReport.footer(), false);
        const double footerTop = mPageHeightMm - mFooter.height;
        const double freeMm = footerTop - mHeader.height;

        bool pageOpen = false;
        while (mRows.next()) {
            if (mReport.Stop && mReport.Stop()) {
                Result stopped = fail(QString());
                stopped.stopped = true;
                return stopped;
            }
            if (!pageOpen) {
                startPage(); // the header shows this first row
                pageOpen = true;
            }
            fill(mBody, nullptr);
            // The band is laid out now and drawn with the rest of its page;
            // it takes its row's texts and pictures before a page break
            // draws the page before.
            Band band;
            double bandMm = 0;
            band.placed = place(mBody, freeMm, bandMm);
            band.texts.reserve(mBody.controls.size());
            for (const Prepared& p : mBody.controls)
                band.texts.push_back(p.label ? p.label->Text : QString());
            band.images = std::move(mBody.images);
            if (mY + bandMm > footerTop + kSlack && !mBands.empty()) {
                drawBands();
                finishPage();
                if (!mDevice.newPage())
                    return fail(Strings::kReport_PageFailed().arg(mPage + 1));
                startPage();
            }
            band.top = mY;
            mBands.push_back(std::move(band));
            mY += bandMm;
        }
        if (!pageOpen)
            startPage(); // no rows: one page with its header and footer
        drawBands();
        finishPage();
    } catch (const DatabaseError& error) {
        return fail(Strings::kReport_ReadFailed().arg(error.message()));
    } catch (...) {
        if (abort)
            abort();
        mPainter.end();
        throw;
    }
    if (!mPainter.end()) {
        result.reason = Strings::kReport_DeviceFailed();
        result.pages = mPage;
        return result;
    }
    result.ok = true;
    result.pages = mPage;
    return result;
}

Report::Result Report::Run(ReportRows& rows, QPagedPaintDevice& device,
                           const std::function<void()>& abort) {
    Run_ run(*this, rows, device);
    return run.go(abort);
}
