/*
 * Gives the user sounds and modal messages through Qt's widgets, which need a running
 * QApplication.
 */
#include "app/DesktopServices.h"

#include <QApplication>
#include <QMessageBox>

void DesktopServices::beep() {
    QApplication::beep();
}

void DesktopServices::message(const QString& text, const QString& explanation, Icon icon) {
    QMessageBox box;
    box.setIcon(icon == Icon::Stop      ? QMessageBox::Critical
                : icon == Icon::Caution ? QMessageBox::Warning
                                        : QMessageBox::Information);
    box.setText(text);
    box.setInformativeText(explanation);
    box.setStandardButtons(QMessageBox::Ok);
    // Runs its own event loop and returns once the user has closed the box.
    box.exec();
}
