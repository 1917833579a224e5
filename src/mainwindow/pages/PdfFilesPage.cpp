/*
 * Lists the PDF files of the documents folder and opens a chosen one in a viewer. Listbox_PDF()
 * turns the folder's entries into rows whose name cell later serves open() to build the path
 * again, so the list itself is the page's record of the files. Double-clicks and keys take
 * separate ways into open(), and the list asks lb_PDF_CompareRows() for the order of two rows
 * while sorting. A date's sort value lies in its cell tag, a size's is read back from the shown
 * text.
 */
#include "mainwindow/pages/PdfFilesPage.h"

#include "app/widgets/Pictures.h"
#include "app/widgets/myListBox.h"
#include "base/Guard.h"
#include "base/SafeFiles.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "controls/FormLayout.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/pages/ListPageParts.h"
#include "pdf/PdfFileList.h"
#include "text/strings/DiaryStrings.h"
#include "text/strings/PagesStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>

using namespace FormAnchors;

PdfFilesPage::PdfFilesPage(MainWindow&, Services& services, DialogFactory& dialogs,
                           FormLayout& form, QWidget* parent)
    : QWidget(parent), mServices(services), mDialogs(dialogs) {
    setObjectName(QStringLiteral("PdfFilesPage"));
    CreateControls(form);
}

PdfFilesPage::~PdfFilesPage() = default;

// The layout's L, T, R and B name the edges a control keeps its distance to: the list holds all
// four and so grows with the page, the picture stays at the top left.
void PdfFilesPage::CreateControls(FormLayout& form) {
    cv_PDF = new Canvas(this);
    cv_PDF->setObjectName(QStringLiteral("cv_PDF"));
    form.place(cv_PDF, 220, 20, 48, 48, L | T, 0, NoTabStop);

    lbl_PDFList = new QLabel(Strings::kPDF_List(), this);
    lbl_PDFList->setObjectName(QStringLiteral("lbl_PDFList"));
    lbl_PDFList->setTextInteractionFlags(Qt::NoTextInteraction);
    form.place(lbl_PDFList, 280, 42, 724, 20, L | T | R);

    lb_PDF = new myListBox(this);
    lb_PDF->setObjectName(QStringLiteral("lb_PDF"));
    lb_PDF->setInitialValue(Strings::kDate() + QLatin1Char('\t') + Strings::kPDF_Name() +
                            QLatin1Char('\t') + Strings::kPDF_Size());
    lb_PDF->setColumnWidths(QStringLiteral("70, *, 100"));
    lb_PDF->setHeadingsWhole(true);
    // Seventy points hold a short date in German, not "17 Dec 2026".
    ListPageParts::keepDaysWhole(*lb_PDF, 0);
    form.place(lb_PDF, 209, 76, 814, 692, L | T | R | B, 1);

    Guard::connect(cv_PDF, &Canvas::Paint, this, &PdfFilesPage::cv_PDF_Paint);
    Guard::connect(cv_PDF, &Canvas::DoubleClick, this, &PdfFilesPage::cv_PDF_DoubleClick);
    // The keys are taken by the KeyDown hook, so the list's own opening
    // request comes from a double-click only.
    Guard::connect(lb_PDF, &myListBox::openRequested, this, &PdfFilesPage::lb_PDF_DoubleClick);
    lb_PDF->setKeyDownHook([this](QKeyEvent* event) { return lb_PDF_KeyDown(event); });
    lb_PDF->setCompareRowsHook([this](int row1, int row2, int column, int& result) {
        return lb_PDF_CompareRows(row1, row2, column, result);
    });
}

// The list is hidden while it is emptied and refilled, and shown again once the rows are in.
// Without a folder the early return leaves it hidden.
void PdfFilesPage::Listbox_PDF() {
    lb_PDF->hide();
    lb_PDF->DeleteAllRows();
    const QString folder = SafeFiles::documentsFolder();
    if (folder.isEmpty())
        return;
    lb_PDF->setColumnAlignment(2, myListBox::Alignment::Decimal);
    lb_PDF->setColumnAlignmentOffset(2, -40);
    const QLocale locale;
    std::vector<myListBox::Row> rows;
    for (const PdfFileList::Entry& file : PdfFileList::list(folder)) {
        myListBox::Row row;
        row.cells = {locale.toString(file.created.date(), QLocale::ShortFormat), file.name,
                     PdfFileList::sizeText(file.size, locale)};
        // The creation time in seconds, with the milliseconds as a fraction (1500 ms gives 1.5).
        // The cell shows the day alone, so two files of one day can still be told apart when
        // sorting.
        row.cellTags = {QVariant(file.created.toMSecsSinceEpoch() / 1000.0)};
        rows.push_back(std::move(row));
    }
    lb_PDF->SetRows(std::move(rows));
    lb_PDF->show();
    // The page opens without a selected file, so a key pressed at once beeps instead of opening
    // the first one.
    lb_PDF->setListIndex(-1);
}

void PdfFilesPage::cv_PDF_Paint(QPainter& g) {
    g.drawPixmap(cv_PDF->rect(), Pictures::PDFImage());
}

void PdfFilesPage::cv_PDF_DoubleClick(int, int) {
    mDialogs.about();
}

void PdfFilesPage::lb_PDF_DoubleClick() {
    const int row = lb_PDF->ListIndex();
    if (row < 0)
        return;
    open(row);
}

// True tells the list that the key is taken, also when it ended in a beep; false passes it on,
// which keeps the arrow keys and the rest working.
bool PdfFilesPage::lb_PDF_KeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        break;
    default:
        return false;
    }
    const int row = lb_PDF->ListIndex();
    if (row < 0)
        mServices.beep();
    else
        open(row);
    return true;
}

// The folder is asked for again and the file checked, because it may have been removed or renamed
// since the list was filled; then nothing opens.
void PdfFilesPage::open(int row) {
    const QString folder = SafeFiles::documentsFolder();
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(lb_PDF->Cell(row, 1));
    if (!QFileInfo::exists(path))
        return;
    mDialogs.viewPdf(path);
}

// Sets result to -1, 0 or 1 and returns true, or returns false and leaves result alone. Numbers
// are needed for sizes because as text "1000" would come before "900". The locale must be the one
// the size cells were written with, or their separators would be misread. Sizes that show the same
// text count as equal.
bool PdfFilesPage::lb_PDF_CompareRows(int row1, int row2, int column, int& result) const {
    double first = 0;
    double second = 0;
    if (column == 0) {
        first = lb_PDF->CellTag(row1, 0).toDouble();
        second = lb_PDF->CellTag(row2, 0).toDouble();
    } else if (column == 2) {
        const QLocale locale;
        first = PdfFileList::sizeValue(lb_PDF->Cell(row1, 2), locale);
        second = PdfFileList::sizeValue(lb_PDF->Cell(row2, 2), locale);
    } else {
        return false;
    }
    result = first < second ? -1 : (second < first ? 1 : 0);
    return true;
}
