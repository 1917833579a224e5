#pragma once

// The window of a first opening that builds the list indexes (a database made
// elsewhere, or restored from an older backup): why the program waits, and
// how far the build has come. It shows itself at once, keeps the program's
// other windows waiting, offers no way to close it, and goes when the build
// ends (its owner destroys it).

#include "app/IndexProgress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class IndexProgressWindow final : public QDialog, public IndexProgress::Window {
public:
    explicit IndexProgressWindow(QWidget* parent = nullptr);

    // The maker the opening calls when a build outlasts its quiet time.
    static IndexProgress::Maker maker();

    void report(qint64 done, qint64 total) override;

    QLabel* lbl_Heading = nullptr;
    QLabel* lbl_Reason = nullptr;
    QProgressBar* pb_Progress = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};
