#include "dialogs/IndexProgressWindow.h"

#include "base/Guard.h"
#include "text/strings/AdministrationStrings.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kSteps = 1000;
} // namespace

IndexProgressWindow::IndexProgressWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("IndexProgress"));
    setWindowTitle(Strings::kSoftware_Version());
    // Nothing to close: the program needs the indexes (and goes on without
    // them only when the file cannot take them).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);

    lbl_Heading = new QLabel(Strings::kIndexes_Heading(), this);
    lbl_Heading->setObjectName(QStringLiteral("lbl_Heading"));
    QFont bold = lbl_Heading->font();
    bold.setBold(true);
    lbl_Heading->setFont(bold);
    lbl_Reason = new QLabel(Strings::kIndexes_Reason(), this);
    lbl_Reason->setObjectName(QStringLiteral("lbl_Reason"));
    lbl_Reason->setWordWrap(true);
    // The whole reason in every language: the label as high as its text at
    // the window's width.
    constexpr int kTextWidth = 400;
    lbl_Reason->setFixedWidth(kTextWidth);
    lbl_Reason->setFixedHeight(lbl_Reason->heightForWidth(kTextWidth));
    pb_Progress = new QProgressBar(this);
    pb_Progress->setObjectName(QStringLiteral("pb_Progress"));
    pb_Progress->setRange(0, kSteps);
    pb_Progress->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(lbl_Heading);
    layout->addWidget(lbl_Reason);
    layout->addWidget(pb_Progress);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

IndexProgress::Maker IndexProgressWindow::maker() {
    return []() -> std::unique_ptr<IndexProgress::Window> {
        auto window = std::make_unique<IndexProgressWindow>(QApplication::activeWindow());
        window->show();
        window->raise();
        // Drawn now: the build keeps this thread waiting between reports.
        QCoreApplication::processEvents();
        return window;
    };
}

void IndexProgressWindow::report(qint64 done, qint64 total) {
    const int value = total > 0 ? int(std::clamp<qint64>(done * kSteps / total, 0, kSteps)) : 0;
    pb_Progress->setValue(std::max(value, pb_Progress->value()));
    QCoreApplication::processEvents();
}

void IndexProgressWindow::reject() {
    Guard::run([] {}); // Escape leaves the window open
}

void IndexProgressWindow::closeEvent(QCloseEvent* event) {
    Guard::run([&] { event->ignore(); });
}
