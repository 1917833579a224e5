#pragma once

// Page 11 of the main window: the PDF files of the Documents folder (where the
// reports write theirs), with creation date, name and size, each column
// sortable. A double-click, Return, keypad Enter or Space opens the selected
// file in a new viewer window (through the dialog factory); the keys beep without a
// selection. The list is built anew at each showing of the page.

#include <QWidget>

class Canvas;
class DialogFactory;
class FormLayout;
class MainWindow;
class QKeyEvent;
class QLabel;
class QPainter;
class Services;
class myListBox;

class PdfFilesPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PdfFilesPage)

public:
    PdfFilesPage(MainWindow& window, Services& services, DialogFactory& dialogs, FormLayout& form,
                 QWidget* parent);
    ~PdfFilesPage() override;

    Canvas* cv_PDF = nullptr;
    QLabel* lbl_PDFList = nullptr;
    myListBox* lb_PDF = nullptr;

    // The page's part of DoPanel_PDF.
    void fill() { Listbox_PDF(); }
    // Refills lb_PDF from the Documents folder; hidden and empty without one.
    void Listbox_PDF();

    void cv_PDF_Paint(QPainter& g);
    void cv_PDF_DoubleClick(int x, int y);
    void lb_PDF_DoubleClick();
    // Return, keypad Enter and Space open the selected file (a beep without
    // one) and are taken; other keys go to the list.
    bool lb_PDF_KeyDown(QKeyEvent* event);
    // Dates by their creation times (cell tags), sizes by their numbers;
    // names by the list's own order (false).
    bool lb_PDF_CompareRows(int row1, int row2, int column, int& result) const;

private:
    void CreateControls(FormLayout& form);
    // Opens the file of `row` in a new viewer.
    void open(int row);

    Services& mServices;
    DialogFactory& mDialogs;
};
