#include "reports/engine/Report.h"

#include "app/Services.h"
#include "text/Strings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kMmPerInch = 25.4;
// A line is one dot of a 300 dpi printer wide, on every device.
constexpr double kLineDotsPerInch = 300;
// Rounding room when comparing millimetres.
constexpr double kSlack = 1e-6;
// A single line too wide for its box is narrowed to fit when this share of
// its width is enough (a 15-digit chip number, a date with its year, a
// German caption); a wider one ends in "…".
constexpr double kMostCondensed = 0.75;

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
    applyLook(*label, look);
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
    applyLook(*label, look);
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
    struct Prepared {
        ReportControl* control = nullptr;
        ReportLabel* label = nullptr; // every text control
        ReportField* field = nullptr;
        int column = -1; // a field's or picture's column in the rows
        std::optional<NumberFormat> number;
        QFont font;
        std::optional<QFontMetricsF> metrics;
        bool wraps = false;
        // The texts shaped lately: genres, breeds, days and states repeat
        // down a list.
        mutable QHash<QString, Shaped> shapes;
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
        QStringList lines;
        QList<Shaped> shaped;
        QList<double> scales; // each line's horizontal scale (below 1: condensed)
        double height = 0;    // device units
    };
    struct Placed {
        double shift = 0;  // mm the control moved down
        double growth = 0; // mm its box grew
        TextBlock block;
    };

    double xPx(double mm) const { return mm * mDpiX / kMmPerInch; }
    double yPx(double mm) const { return mm * mDpiY / kMmPerInch; }
    double yMm(double px) const { return px * kMmPerInch / mDpiY; }

    Section prepare(ReportSection* section);
    void keepRow(Section& section, std::vector<Kept>& kept);
    void fill(Section& section, const std::vector<Kept>* kept);
    const Shaped& shape(const Prepared& p, const QString& line) const;
    TextBlock layout(const Prepared& p, double maxHeightPx) const;
    QStringList wrapped(const Prepared& p, const QString& paragraph, double width) const;
    std::vector<Placed> place(Section& section, double freeMm, double& heightMm) const;
    void draw(Section& section, double topMm, const std::vector<Placed>* placed);
    void drawText(const Prepared& p, const QRectF& box, const TextBlock& block);
    void drawPicture(const Prepared& p, const QRectF& box, const QImage& image);
    void trace(const Prepared& p, const QRectF& box, const QString& text, const QLineF& line,
               double condensed = 1);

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
    int mBandsOnPage = 0;

    Section mHeader;
    Section mBody;
    Section mFooter;
    std::vector<Kept> mHeaderRow;
    std::vector<Kept> mFooterRow;
    const Prepared* mLastText = nullptr;
};

Report::Run_::Section Report::Run_::prepare(ReportSection* section) {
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
            p.metrics.emplace(p.font, &mDevice);
            p.wraps = p.label->Multiline || p.label->WordWrap;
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

QStringList Report::Run_::wrapped(const Prepared& p, const QString& paragraph, double width) const {
    const QFontMetricsF& metrics = *p.metrics;
    QStringList lines;
    if (paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) <= width) {
        lines.append(paragraph);
        return lines;
    }
    // Greedy at blanks; a word wider than the box is broken where it must.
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

const Report::Run_::Shaped& Report::Run_::shape(const Prepared& p, const QString& line) const {
    if (const auto found = p.shapes.constFind(line); found != p.shapes.cend())
        return *found;
    if (p.shapes.size() >= 2048)
        p.shapes.clear(); // names and numbers rarely repeat: start afresh
    Shaped shaped;
    if (!line.isEmpty()) {
        QTextLayout layout(line, p.font, &mDevice);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        textLine.setNumColumns(int(line.size()));
        layout.endLayout();
        shaped.advance = textLine.naturalTextWidth();
        shaped.runs = layout.glyphRuns();
    }
    return *p.shapes.insert(line, shaped);
}

Report::Run_::TextBlock Report::Run_::layout(const Prepared& p, double maxHeightPx) const {
    TextBlock block;
    const QString& text = p.label->Text;
    const QFontMetricsF& metrics = *p.metrics;
    const double width = xPx(p.control->Width);
    QStringList paragraphs;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        QString normal = text;
        normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = normal.split(QLatin1Char('\n'));
    } else {
        paragraphs.append(text);
    }
    const auto add = [&](const QString& line, const Shaped& shaped, double scale) {
        block.lines.append(line);
        block.shaped.append(shaped);
        block.scales.append(scale);
    };
    for (const QString& paragraph : std::as_const(paragraphs)) {
        if (p.wraps) {
            for (const QString& line : wrapped(p, paragraph, width))
                add(line, shape(p, line), 1);
            continue;
        }
        const Shaped& shaped = shape(p, paragraph);
        if (shaped.advance <= width) {
            add(paragraph, shaped, 1);
        } else if (shaped.advance * kMostCondensed <= width) {
            add(paragraph, shaped, width / shaped.advance);
        } else {
            const QString cut = metrics.elidedText(paragraph, Qt::ElideRight, width);
            add(cut, shape(p, cut), 1);
        }
    }
    const double spacing = metrics.lineSpacing();
    const auto heightOf = [&](qsizetype lines) {
        return lines == 0 ? 0.0 : double(lines - 1) * spacing + metrics.height();
    };
    if (maxHeightPx > 0 && heightOf(block.lines.size()) > maxHeightPx + kSlack) {
        const qsizetype fit = std::max<qsizetype>(
            1, qsizetype(std::floor((maxHeightPx - metrics.height()) / spacing)) + 1);
        if (fit < block.lines.size()) {
            block.lines.resize(fit);
            block.shaped.resize(fit);
            block.scales.resize(fit);
            QString& last = block.lines.last();
            last = metrics.elidedText(last + kEllipsis, Qt::ElideRight, width);
            block.shaped.last() = shape(p, last);
            block.scales.last() = 1;
        }
    }
    block.height = heightOf(block.lines.size());
    return block;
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
        if (p.wraps) {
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
    // moved that box), in order from the top.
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
                if (above->Top + above->Height <= topOf(i) + kSlack)
                    shift = std::max(shift, placed[j].shift + placed[j].growth);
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
            if (!p.wraps || placed[i].growth <= allowed + kSlack)
                continue;
            placed[i].growth = allowed;
            placed[i].block = layout(p, yPx(p.control->Height + allowed));
        }
        heightMm = std::min(freeMm, section.height + shiftAll());
    }
    return placed;
}

void Report::Run_::trace(const Prepared& p, const QRectF& box, const QString& text,
                         const QLineF& line, double condensed) {
    if (!mReport.Tracer)
        return;
    Drawn drawn;
    drawn.page = mPage;
    drawn.control = p.control;
    drawn.box = box;
    drawn.text = text;
    drawn.line = line;
    drawn.penWidth = mDpiY / kLineDotsPerInch;
    drawn.condensed = condensed;
    mReport.Tracer(drawn);
}

void Report::Run_::drawText(const Prepared& p, const QRectF& box, const TextBlock& block) {
    const ReportLabel& label = *p.label;
    if (label.HasBackColor)
        mPainter.fillRect(box, label.BackColor);
    if (&p != mLastText) {
        mPainter.setFont(p.font);
        mPainter.setPen(label.TextColor);
        mLastText = &p;
    }
    const QFontMetricsF& metrics = *p.metrics;
    double top = box.top();
    if (block.height <= box.height() + kSlack) {
        if (label.VerticalAlign == 1)
            top += (box.height() - block.height) / 2;
        else if (label.VerticalAlign == 2)
            top += box.height() - block.height;
    }
    const double spacing = metrics.lineSpacing();
    double condensed = 1;
    for (qsizetype i = 0; i < block.lines.size(); ++i) {
        const QString& line = block.lines.at(i);
        if (line.isEmpty())
            continue;
        double x = box.left();
        const Shaped& shaped = block.shaped.at(i);
        const double scale = block.scales.at(i);
        const double width = shaped.advance * scale;
        if (label.TextAlign != 0)
            x += label.TextAlign == 1 ? (box.width() - width) / 2 : box.width() - width;
        // The glyphs stand on a baseline one ascent below the line's top.
        const QPointF origin(x, top + double(i) * spacing);
        if (scale < 1) {
            mPainter.save();
            mPainter.translate(origin);
            mPainter.scale(scale, 1);
            for (const QGlyphRun& run : shaped.runs)
                mPainter.drawGlyphRun(QPointF(0, 0), run);
            mPainter.restore();
            condensed = std::min(condensed, scale);
        } else {
            for (const QGlyphRun& run : shaped.runs)
                mPainter.drawGlyphRun(origin, run);
        }
    }
    if (mReport.Tracer)
        trace(p, box, block.lines.join(QLatin1Char('\n')), {}, condensed);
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
    mLastText = nullptr;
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
            mLastText = nullptr;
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
            drawText(p, box, placed ? (*placed)[i].block : layout(p, 0));
            break;
        }
        }
    }
}

void Report::Run_::startPage() {
    ++mPage;
    mBandsOnPage = 0;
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
    mRunDate = Services::get().now().date();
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
        mHeader = prepare(mReport.header());
        mBody = prepare(mReport.body());
        mFooter = prepare(mReport.footer());
        const double footerTop = mPageHeightMm - mFooter.height;
        const double freeMm = footerTop - mHeader.height;

        bool pageOpen = false;
        while (mRows.next()) {
            if (!pageOpen) {
                startPage(); // the header shows this first row
                pageOpen = true;
            }
            fill(mBody, nullptr);
            double bandMm = 0;
            const std::vector<Placed> placed = place(mBody, freeMm, bandMm);
            if (mY + bandMm > footerTop + kSlack && mBandsOnPage > 0) {
                finishPage();
                if (!mDevice.newPage())
                    return fail(Strings::kReport_PageFailed().arg(mPage + 1));
                startPage();
            }
            draw(mBody, mY, &placed);
            mY += bandMm;
            ++mBandsOnPage;
        }
        if (!pageOpen)
            startPage(); // no rows: one page with its header and footer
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
