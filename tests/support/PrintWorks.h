#pragma once

// What a print driver (print_file_quit_driver, print_queue_driver) prints
// besides the report printer's intake list: the animal list as shown, and a
// PDF in the viewer.

#include "Driver.h"
#include "NumberedPdf.h"

#include "app/widgets/App.h"
#include "app/widgets/PrintDialogs.h"
#include "app/widgets/myListBox.h"
#include "base/Services.h"
#include "mainwindow/MainWindow.h"
#include "pdf/widgets/PDFViewer.h"

#include <QDir>
#include <QString>

namespace PrintWorks {

// The animal list, shown, with its animals; the driver fails without them.
inline myListBox& animalList(MainWindow& window) {
    window.DoPanel_PetList();
    auto* list = window.findChild<myListBox*>(QStringLiteral("lb_Pet"));
    if (!list || list->RowCount() == 0)
        Driver::fail("no animals listed in lb_Pet");
    return *list;
}

// The viewer, open on a PDF of `pages` numbered pages made in `folder`.
inline PDFViewer& viewer(const QString& folder, int pages) {
    const QString pdf = QDir(folder).filePath(QStringLiteral("long.pdf"));
    makeNumberedPdf(pdf, pages);
    PDFViewer* viewer =
        PDFViewer::RunShared(pdf, {Services::installed(), PrintDialogs::installed(), app()});
    if (!viewer)
        Driver::fail("the viewer did not open");
    return *viewer;
}

} // namespace PrintWorks
