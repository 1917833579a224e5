/*
 * Print asks the dialogs, opens a PrintTarget, puts a ListPageSurface over its painter and walks
 * the list row by row, while printHeaders, printCell and printFooter draw through that surface in
 * points. The column starts worked out by printHeaders place the cells and later the vertical
 * rules, which closePage draws once a page is full. lastPixel, taken from printFooter, is the
 * table's lower end and decides when a new page begins, so it must be set before the first
 * headings. The surface keeps the font, its metrics and recent measurements, because a cell is
 * measured before it is drawn; a new font drops them.
 */
#include "pdf/widgets/qvListboxPrinter.h"

#include "app/widgets/PrintDialogs.h"
#include "app/widgets/PrintTarget.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "text/strings/ReportsStrings.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cmath>

// ---------------------------------------------------------------- surface

ListPageSurface::ListPageSurface(QPainter& painter, QPagedPaintDevice& device)
    : mPainter(painter), mDevice(device) {
    // At 720 dots per inch this is 10 device pixels per point, so a page 5405 pixels wide counts
    // as 540 points, the rest cut off.
    mToPoints = device.logicalDpiX() / 72.0;
    mWidth = int(device.width() / mToPoints);
    mHeight = int(device.height() / mToPoints);
    mPainter.scale(mToPoints, device.logicalDpiY() / 72.0);
    // Besides choosing the table font, this first call fills mMetrics for the device and gives
    // mLetterAdvances its slots.
    setFont(QString::fromLatin1(qvListboxPrinter::kFontName), qvListboxPrinter::kFontSize);
    setColor(Qt::black);
}

void ListPageSurface::setFont(const QString& name, double size, bool bold, bool italic,
                              bool underline) {
    Wanted wanted{name, size, bold, italic, underline};
    // The painter's own font is compared too, since a restore or a direct use of painter() can
    // change it without mWanted noticing.
    if (wanted == mWanted && mPainter.font() == mFont)
        return;
    mWanted = std::move(wanted);
    QFont font(name);
    // A size in points on a painter that counts in points: the font is made
    // for the device at `size` device pixels, which the painter's scale
    // brings back to `size` points.
    font.setPointSizeF(size * 72.0 / mDevice.logicalDpiY());
    // Unhinted letters keep advances that scale evenly, so widths measured at the tiny device size
    // still hold once the painter enlarges them.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    useFont(font);
}

// Changes only the weight of the current font. mWanted is kept in step, so that a later setFont
// for the plain font sees a difference after setBold(true) and none after setBold(false).
void ListPageSurface::setBold(bool bold) {
    QFont font = mFont;
    font.setBold(bold);
    mWanted.bold = bold;
    useFont(font);
}

void ListPageSurface::useFont(const QFont& font) {
    if (font == mFont && mPainter.font() == mFont)
        return;
    mFont = font;
    mMetrics = QFontMetricsF(mFont, &mDevice);
    mPainter.setFont(mFont);
    // What was measured holds for one font only. Width -1 can't match a later wrapped call, which
    // raises its width to at least 1, so the old layout is not reused although it stays allocated.
    mAdvances.clear();
    mLetterAdvances.assign(0x300, -1.0);
    mLastFit = {};
    mLastWrap.text.clear();
    mLastWrap.width = -1;
}

void ListPageSurface::setColor(const QColor& color) {
    // The pen follows when a line or a text is drawn: a shaded cell fills
    // in its colour and writes in another, and every change of the pen is a
    // change of the page's graphics state.
    mColor = color;
}

// Compares with the painter's real pen instead of a remembered one, so it stays right after
// endClip has restored an older pen. Width 0 is a cosmetic pen, one device pixel whatever the
// scale, and the missing brush makes drawRect an outline.
void ListPageSurface::usePen() {
    const QPen& pen = mPainter.pen();
    if (pen.color() == mColor && pen.widthF() == 0 && pen.style() == Qt::SolidLine &&
        mPainter.brush().style() == Qt::NoBrush)
        return;
    mPainter.setPen(QPen(mColor, 0));
    mPainter.setBrush(Qt::NoBrush);
}

int ListPageSurface::ascent() const {
    return int(mMetrics.ascent());
}

int ListPageSurface::lineHeight() const {
    return int(mMetrics.height());
}

int ListPageSurface::stringWidth(const QString& text) const {
    return int(advance(text));
}

qreal ListPageSurface::advance(const QString& text) const {
    // Laying a text out is most of a cell's cost; a list's repeated texts
    // are laid out once.
    const auto known = mAdvances.constFind(text);
    if (known != mAdvances.constEnd())
        return *known;
    const qreal width = mMetrics.horizontalAdvance(text);
    // The cap bounds the memory for a list of mostly distinct texts; beyond 4096 entries a new
    // text is still measured, just not kept.
    if (mAdvances.size() < 4096)
        mAdvances.insert(text, width);
    return width;
}

bool ListPageSurface::fitsOneLine(const QString& text, int width) const {
    // A cell asks twice: for its height and when it is drawn.
    if (width == mLastFit.width && text == mLastFit.text)
        return mLastFit.fits;
    const bool fits = measureOneLine(text, width);
    mLastFit = {text, width, fits};
    return fits;
}

bool ListPageSurface::measureOneLine(const QString& text, int width) const {
    // A line break needs the wrapped path however short the text is.
    if (text.contains(QLatin1Char('\n')))
        return false;
    // Latin letters without combining marks keep their own advances in a
    // line; kerning and ligatures move them by a small part of a letter.
    // A text well within the width stands on one line whatever they do.
    qreal sum = 0;
    // Long texts, control characters such as tabs, and letters from U+0300 up skip the estimate
    // and are measured whole by advance().
    bool simple = text.size() < 512;
    for (qsizetype i = 0; simple && i < text.size(); ++i) {
        const char16_t letter = text[i].unicode();
        if (letter >= mLetterAdvances.size() || letter < 0x20) {
            simple = false;
            break;
        }
        qreal& known = mLetterAdvances[letter];
        if (known < 0)
            known = mMetrics.horizontalAdvance(QChar(letter));
        sum += known;
    }
    // The tenth held back covers kerning and ligatures. For a width of 100, a sum of 85 is
    // accepted at once, while 95 is above 90 and goes on to the exact measurement, which may still
    // find that it fits.
    if (simple && sum <= 0.9 * width)
        return true;
    return advance(text) <= width;
}

// Answers 0 for an empty text, so callers that need at least one line take the larger of this and
// lineHeight().
int ListPageSurface::stringHeight(const QString& text, int width) const {
    if (text.isEmpty())
        return 0;
    if (fitsOneLine(text, width))
        return int(mMetrics.height());
    wrapped(text, width);
    return int(mLastWrap.height);
}

// The reference returned belongs to mLastWrap and is good only until another text or width is laid
// out.
const QTextLayout& ListPageSurface::wrapped(const QString& text, int width) const {
    width = std::max(width, 1);
    if (mLastWrap.layout && width == mLastWrap.width && text == mLastWrap.text)
        return *mLastWrap.layout;
    QString lines = text;
    // QTextLayout breaks a line at the Unicode line separator, not at a newline character. The
    // cache below is keyed by the original text, so the replacement doesn't spoil the comparison.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(lines, mFont, &mDevice);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    // Lines a leading apart, each on a whole unit, as the painter's own
    // wrapped texts stand: a text that wraps between words keeps its place.
    const qreal leading = mMetrics.leading();
    qreal height = -leading;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
    }
    layout->endLayout();
    mLastWrap.text = text;
    mLastWrap.width = width;
    mLastWrap.height = std::max<qreal>(height, 0);
    mLastWrap.layout = std::move(layout);
    return *mLastWrap.layout;
}

void ListPageSurface::drawString(const QString& text, int x, int y, int wrap) {
    if (text.isEmpty())
        return;
    usePen();
    if (wrap <= 0 || fitsOneLine(text, wrap)) {
        mPainter.drawText(QPointF(x, y), text);
        return;
    }
    // Drawn as laid out, unclipped: a line may run past the column by the
    // text's inset.
    wrapped(text, wrap).draw(&mPainter, QPointF(x, y - mMetrics.ascent()));
}

void ListPageSurface::drawLine(int x1, int y1, int x2, int y2) {
    usePen();
    mPainter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Draws the outline only, because usePen takes the brush away.
void ListPageSurface::drawRect(int x, int y, int width, int height) {
    usePen();
    mPainter.drawRect(QRectF(x, y, width, height));
}

void ListPageSurface::fillRect(int x, int y, int width, int height) {
    mPainter.fillRect(QRectF(x, y, width, height), mColor);
}

bool ListPageSurface::nextPage() {
    return mDevice.newPage();
}

// Each call must be paired with endClip, which undoes the painter's save. Coordinates in between
// count from (x, y).
void ListPageSurface::beginClip(int x, int y, int width, int height) {
    mPainter.save();
    mPainter.translate(x, y);
    mPainter.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
}

void ListPageSurface::endClip() {
    mPainter.restore();
    // The restore also brings back the font from before beginClip, while mFont and mMetrics
    // describe the last one set. Without this line texts would be drawn in one font and measured
    // in another.
    mPainter.setFont(mFont);
}

// ---------------------------------------------------------------- printer

static const QString& tableFont() {
    // Built once, because the name is asked for with every cell.
    static const QString name = QString::fromLatin1(qvListboxPrinter::kFontName);
    return name;
}

qvListboxPrinter::qvListboxPrinter(Services& services, PrintDialogs& dialogs)
    : mServices(services), mDialogs(dialogs) {}
// Defined here, where QPrinter is a complete type, as pSetup's unique_ptr needs that to delete it;
// the header only declares the class.
qvListboxPrinter::~qvListboxPrinter() = default;

int qvListboxPrinter::printedWidth(int column, float scale) const {
    // Each column is cut to whole points on its own: 101 at a scale of 0.75 gives 75. Headings,
    // cells and rules all use this function, so they agree on the edges.
    return int(double(source->columnWidth(column)) * double(scale));
}

void qvListboxPrinter::Print(myListBox& list, bool fitToPage) {
    // Not owned: the helpers read the list through this pointer, which stays set after the job, so
    // the list must outlive any later use of them.
    source = &list;
    QList<int> starts;
    if (!pSetup) {
        pSetup = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A cancelled setup is dropped, so the next Print asks again; a confirmed one is kept and
        // only the print dialog follows.
        if (!mDialogs.pageSetup(*pSetup))
            pSetup.reset();
    }
    if (!pSetup)
        return;
    if (!mDialogs.print(*pSetup))
        return;

    if (fitToPage) {
        double total = LeftMargin + RightMargin;
        for (int column = 0; column < list.ColumnCount(); ++column)
            total += list.columnWidth(column);
        const double printable = pSetup->pageLayout().paintRect(QPageLayout::Point).width();
        // The scale can also enlarge: columns of 230 with margins of 40 on 540 printable points
        // give 540 / 270 = 2.0. The test for a positive total avoids a division by zero.
        columnScale = float(total > 0 ? printable / total : 1.0);
    } else {
        columnScale = 1.0F;
    }

    // Into the file the dialog chose, or onto the printer; pSetup itself
    // stays as the user confirmed it.
    PrintTarget target(*pSetup);
    if (!target.open()) {
        target.tellFailed(mServices, target.errorString());
        return;
    }
    QPainter painter;
    if (!painter.begin(&target.device())) {
        target.tellFailed(mServices, Strings::kReport_DeviceFailed());
        return;
    }
    ListPageSurface surface(painter, target.device());
    Printer = &surface;

    // The footer comes first because printHeaders draws the table's bottom rule at lastPixel.
    lastPixel = printFooter(surface) - 3;
    int y = printHeaders(0, surface, columnScale, starts) + 3;
    const int rows = list.RowCount();
    int page = 1;
    bool failed = false;
    bool stopped = false;
    for (int row = 0; row < rows; ++row) {
        int rowHeight = 0;
        for (int column = 0; column < list.ColumnCount(); ++column) {
            const int width = printedWidth(column, columnScale);
            // Columns with no printed width are skipped here and in the headings, yet keep their
            // entry in starts, so a column's number remains its index there.
            if (width <= 0)
                continue;
            int height = 0;
            printCell(row, column, surface, int(starts.value(column)), y, width, height);
            // The tallest cell decides how far the next row moves down.
            rowHeight = std::max(rowHeight, height);
        }
        y += rowHeight + 2;
        // printCell is virtual and may leave another font behind; the page test below needs the
        // ascent of the table font.
        surface.setFont(tableFont(), kFontSize);
        // Tested after a row is drawn, so every page takes at least one row, and only while
        // another row follows, so no page with bare headings is added at the end. The test looks
        // at the next row's first baseline.
        if (row + 1 < rows && y + surface.ascent() > lastPixel) {
            // Must come before nextPage, since afterwards the rules would land on the new page.
            closePage(surface, starts);
            PrintTarget::pageDone(page);
            // A quit signal (the services unattended) ends the job between
            // two pages: nobody is there any more to take it.
            stopped = mServices.unattended();
            if (stopped || !surface.nextPage()) {
                failed = !stopped;
                break;
            }
            ++page;
            y = printHeaders(0, surface, columnScale, starts) + 3;
            // The headings just above used the lastPixel of the page before, which is the same
            // value while BottomMargin and UsePageNumbers stay unchanged during the job.
            lastPixel = printFooter(surface) - 3;
        }
    }
    if (failed || stopped) {
        target.abort();
    } else {
        // The loop closes a page only when another row follows, so the last page, or the single
        // page of an empty list, is closed here.
        closePage(surface, starts);
        PrintTarget::pageDone(page);
    }
    Printer = nullptr;
    // The painter has to end before target.finish(), because the device completes its output only
    // then.
    painter.end();
    if (stopped)
        target.tellStopped(mServices);
    else if (failed)
        target.tellFailed(mServices, Strings::kReport_DeviceFailed());
    else if (!target.finish())
        target.tellFailed(mServices, target.errorString());
}

// Draws the vertical rules after the rows, so the shading of the cells can't cover them. With no
// columns there is no last start to read, hence the early return.
void qvListboxPrinter::closePage(ListPageSurface& g, const QList<int>& starts) {
    if (!DrawLines || starts.isEmpty())
        return;
    const int top = TopMargin + headerHeight;
    g.setColor(LineColor);
    for (int start : starts)
        g.drawLine(start, top, start, lastPixel);
    const int last = int(starts.size()) - 1;
    const int right = starts.at(last) + printedWidth(last, columnScale);
    g.drawLine(right, top, right, lastPixel);
    g.setColor(TextColor);
}

int qvListboxPrinter::printHeaders(int firstColumn, ListPageSurface& g, float scale,
                                   QList<int>& starts) {
    // There is one start for every column, hidden ones included: widths 50, 0 and 80 from a margin
    // of 20 give 20, 70 and 70, with the right edge at 150.
    starts.clear();
    int x = LeftMargin;
    for (int column = 0; column < source->ColumnCount(); ++column) {
        starts.append(x);
        x += printedWidth(column, scale);
    }
    const int last = int(starts.size()) - 1;
    const int right = last >= 0 ? starts.at(last) + printedWidth(last, scale) : LeftMargin;
    g.setFont(tableFont(), kFontSize);

    // A list without headings returns early, so DrawHeader isn't called for it and the rows start
    // from the top margin.
    if (!source->HasHeading()) {
        if (DrawLines) {
            g.setColor(LineColor);
            g.drawLine(LeftMargin, TopMargin + headerHeight, right, TopMargin + headerHeight);
            g.drawLine(LeftMargin, lastPixel, right, lastPixel);
            g.setColor(TextColor);
        }
        return TopMargin;
    }

    // Reset on each page, since DrawHeader may be unset or answer another height than before.
    headerHeight = 0;
    if (DrawHeader) {
        const int width = g.Width() - LeftMargin - RightMargin;
        const int height = g.Height() - TopMargin - BottomMargin;
        g.beginClip(LeftMargin, TopMargin, width, height);
        headerHeight = DrawHeader(g, width, height);
        g.endClip();
    }
    const int top = TopMargin + headerHeight;
    g.setBold(true);
    g.setColor(TextColor);
    x = LeftMargin;
    int headingHeight = 0;
    for (int column = firstColumn; column < source->ColumnCount(); ++column) {
        const QString text = source->Heading(column);
        const int width = printedWidth(column, scale);
        if (width <= 0)
            continue;
        int height = g.stringHeight(text, width);
        // An empty heading measures 0 and still gets the height of one line.
        height = std::max(height, g.lineHeight());
        headingHeight = std::max(headingHeight, height);
        int offset = CellPadding;
        const int textWidth = g.stringWidth(text);
        // A heading narrower than its column is centred: width 80 and text 31 give an offset of
        // 24. A wider one starts at the padding and wraps.
        if (width > textWidth)
            offset = int(width / 2.0 - textWidth / 2.0);
        g.drawString(text, x + offset, top + g.ascent(), width);
        x += width;
    }
    if (DrawLines) {
        g.setColor(LineColor);
        g.drawLine(LeftMargin, top, right, top);
        g.drawLine(LeftMargin, top + headingHeight, right, top + headingHeight);
        g.drawLine(LeftMargin, lastPixel, right, lastPixel);
        g.setColor(TextColor);
    }
    g.setBold(false);
    return top + headingHeight;
}

// Print relies on `height` being set, as it builds the row's height from it; an override has to do
// the same. The shading is filled before the text, which would otherwise be covered.
void qvListboxPrinter::printCell(int row, int column, ListPageSurface& g, int x, int y, int width,
                                 int& height) {
    const QString text = source->Cell(row, column);
    // The list has no styles of its own per cell: plain text.
    g.setFont(tableFont(), kFontSize);
    height = std::max(g.stringHeight(text, width), g.lineHeight());
    if (row % 2 == 0) {
        g.setColor(AlternateColor);
        g.fillRect(x, y, width, height);
    }
    g.setColor(TextColor);
    int start = x + CellPadding;
    // The text's width places it only when it is not left-aligned.
    switch (source->ColumnAlignment(column)) {
    case myListBox::Alignment::Center:
        start = int(x + (width - g.stringWidth(text)) / 2.0);
        // A text wider than its column would start left of it, in the neighbouring cell, so it
        // falls back to the left padding and wraps.
        if (start < x)
            start = x + CellPadding;
        break;
    case myListBox::Alignment::Right:
    case myListBox::Alignment::Decimal:
        // Decimal lines up on the right edge like Right, not on the decimal point. With x 20,
        // width 100 and a text of 31 the start is 85.
        start = x + width - g.stringWidth(text) - CellPadding;
        if (start < x)
            start = x + CellPadding;
        break;
    case myListBox::Alignment::Default:
    case myListBox::Alignment::Left:
        break;
    }
    g.drawString(text, start, y + g.ascent(), width);
}

int qvListboxPrinter::printFooter(ListPageSurface& g) {
    // Counted even when the strip is switched off, so call this once per page.
    ++pageNumber;
    if (!UsePageNumbers)
        return int(g.Height() - BottomMargin);
    const QFont listFont = source ? source->font() : QFont();
    // pointSizeF() is -1 for a font set in pixels; 12 points stand in then.
    g.setFont(listFont.family(), listFont.pointSizeF() > 0 ? listFont.pointSizeF() : 12);
    const int stripWidth = g.Width() - LeftMargin - RightMargin;
    const int stripHeight = 28;
    g.beginClip(LeftMargin, g.Height() - BottomMargin - stripHeight, stripWidth, stripHeight);
    const QString text = QStringLiteral("Page %1.").arg(pageNumber);
    // Coordinates are now relative to the strip. An ascent of 11 and a line height of 14 put the
    // baseline at 18, which centres the line in the 28 points.
    const int textY = int(g.ascent() + (stripHeight - g.lineHeight()) / 2.0);
    int textX = 0;
    switch (NumberOrientation) {
    case 1:
        textX = CellPadding;
        break;
    case 2:
        textX = int((stripWidth - g.stringWidth(text)) / 2.0);
        break;
    case 3:
        textX = int(stripWidth - CellPadding - g.stringWidth(text));
        break;
    default:
        break;
    }
    g.setColor(PageNumberColor);
    g.drawRect(0, 0, stripWidth, stripHeight);
    g.drawString(text, textX, textY);
    g.setColor(TextColor);
    g.endClip();
    // The 28 points of the strip and a gap of 4. On a page 800 high with a bottom margin of 10
    // this is 758, and Print ends the table 3 higher, at 755.
    return int(g.Height() - BottomMargin - 32);
}
