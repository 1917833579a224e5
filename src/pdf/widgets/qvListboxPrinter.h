#pragma once

// Prints a list as a paged table: the headings on top of every page, one
// table row per list row with rows 0, 2, 4 … shaded, grey grid rules, the
// column widths as shown (optionally scaled so that the table spans the
// page) and an optional page-number strip at the bottom. The list is only
// read: its rows in their current order, its columns at their current widths.
//
// Lengths are points whatever the printer's resolution: the painter is
// scaled to 72 units per inch. Texts print in "Arial" 9 pt (fontconfig gives
// Liberation Sans). The page setup is asked once per printer object (again
// after a cancelled one); each job then asks the print dialog. Both dialogs
// go through PrintDialogs, so tests answer them.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <vector>

class PrintDialogs;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class Services;
class myListBox;

// The page surface of a job, in points: the printable area of the page, its
// origin at the area's top-left corner. Text metrics are whole points
// (truncated), as the table's arithmetic counts in whole units.
class ListPageSurface {
public:
    ListPageSurface(QPainter& painter, QPagedPaintDevice& device);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    QPainter& painter() { return mPainter; }

    void setFont(const QString& name, double size, bool bold = false, bool italic = false,
                 bool underline = false);
    void setBold(bool bold);
    void setColor(const QColor& color);
    int ascent() const;
    int lineHeight() const;
    int stringWidth(const QString& text) const;
    // The height of `text` wrapped to `width`.
    int stringHeight(const QString& text, int width) const;
    // Whether `text` stands on one line within `width`: for most cells the
    // sum of its letters' advances answers that without laying it out.
    bool fitsOneLine(const QString& text, int width) const;
    // `text` with its first baseline at (x, y), wrapped to `wrap` (0: one line).
    void drawString(const QString& text, int x, int y, int wrap = 0);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawRect(int x, int y, int width, int height);
    void fillRect(int x, int y, int width, int height);
    // Starts the next page; false when the device could not.
    bool nextPage();
    // A surface whose origin is (x, y), clipped to width × height; undone
    // by endClip().
    void beginClip(int x, int y, int width, int height);
    void endClip();

private:
    // The painter's pen set to the colour asked for, before a line or text.
    void usePen();

    QPainter& mPainter;
    QPagedPaintDevice& mDevice;
    // The font and its metrics, made again only when the font changes: a
    // long list asks them for every cell.
    void useFont(const QFont& font);
    QFont mFont;
    QFontMetricsF mMetrics{QFont()};
    // The font last asked for by setFont: a table asks for the same one for
    // every cell.
    struct Wanted {
        QString name;
        double size = 0;
        bool bold = false, italic = false, underline = false;
        bool operator==(const Wanted&) const = default;
    };
    Wanted mWanted;
    // The exact advance of a text, for the texts a long list repeats (its
    // kinds, states, dates), per font.
    qreal advance(const QString& text) const;
    mutable QHash<QString, qreal> mAdvances;
    // The advances of the letters below U+0300 (Latin, no combining marks),
    // learnt as they come; negative where not known yet.
    mutable std::vector<qreal> mLetterAdvances;
    bool measureOneLine(const QString& text, int width) const;
    // `text` in lines no wider than `width`: broken between words, and inside
    // a word that is wider than the width (a chip number), so that every
    // letter prints. A cell measures its text and then draws it: the last
    // layout is kept for the second call.
    const QTextLayout& wrapped(const QString& text, int width) const;
    struct LastWrap {
        QString text;
        int width = -1;
        qreal height = 0;
        std::unique_ptr<QTextLayout> layout;
    };
    mutable LastWrap mLastWrap;
    struct LastFit {
        QString text;
        int width = -1;
        bool fits = false;
    };
    mutable LastFit mLastFit;
    QColor mColor;
    int mWidth = 0;
    int mHeight = 0;
    double mToPoints = 1.0; // device pixels per point
};

class qvListboxPrinter {
public:
    // Asks its page setup and print dialogs through `dialogs` and tells of a
    // failed job through `services`.
    qvListboxPrinter(Services& services, PrintDialogs& dialogs);
    virtual ~qvListboxPrinter();
    qvListboxPrinter(const qvListboxPrinter&) = delete;
    qvListboxPrinter& operator=(const qvListboxPrinter&) = delete;

    myListBox* source = nullptr;
    QColor LineColor = QColor(0xDD, 0xDD, 0xDD);
    QColor TextColor = QColor(0x00, 0x00, 0x00);
    int headerHeight = 0;
    int LeftMargin = 20;
    int RightMargin = 20;
    float columnScale = 0;
    int TopMargin = 40;
    int BottomMargin = 10;
    ListPageSurface* Printer = nullptr; // the page surface while a job runs
    std::unique_ptr<QPrinter> pSetup;   // confirmed once in the page setup dialog
    int CellPadding = 4;
    QColor AlternateColor = QColor(0xE6, 0xE6, 0xE6);
    int pageNumber = 0;
    bool UsePageNumbers = true;
    int lastPixel = 0;
    int NumberOrientation = 2; // 1 left, 2 centred, 3 right
    bool DrawLines = true;
    QColor PageNumberColor = QColor(0x99, 0x99, 0x99);

    // Raised once per page before the headings, with the surface clipped to
    // the printable area within the margins (origin at its top-left corner);
    // answers the height it drew, which pushes the table down.
    std::function<int(ListPageSurface& g, int width, int height)> DrawHeader;

    // Prints `list` (fitted to the page width when `fitToPage`). Returns
    // when the job is handed to the printer (or the file chosen is written
    // whole) or a dialog was cancelled. A quit signal (the services
    // unattended) ends the job at the next page: it is aborted (a file is
    // not written, an older one stays), and the error output says so.
    void Print(myListBox& list, bool fitToPage);
    // One cell with its top-left corner at (x, y) in a column `width` wide;
    // sets `height` to the height its text takes.
    virtual void printCell(int row, int column, ListPageSurface& g, int x, int y, int width,
                           int& height);
    // Rebuilds the column starts, draws the heading row and the rules; answers
    // the y just below the heading row.
    virtual int printHeaders(int firstColumn, ListPageSurface& g, float scale, QList<int>& starts);
    // Counts the page, draws the page-number strip; answers the footer's top.
    int printFooter(ListPageSurface& g);

    // The font of the table.
    static constexpr const char* kFontName = "Arial";
    static constexpr double kFontSize = 9;

private:
    Services& mServices;
    PrintDialogs& mDialogs;

    int printedWidth(int column, float scale) const;
    void closePage(ListPageSurface& g, const QList<int>& starts);
};
