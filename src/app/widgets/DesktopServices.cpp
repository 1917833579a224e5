#include "app/widgets/DesktopServices.h"

#include "base/QuitSignal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(Services::Icon icon) {
    switch (icon) {
    case Services::Icon::Stop:
        return QMessageBox::Critical;
    case Services::Icon::Caution:
        return QMessageBox::Warning;
    case Services::Icon::Question:
        return QMessageBox::Question;
    case Services::Icon::Plain:
        return QMessageBox::NoIcon;
    case Services::Icon::Note:
        break;
    }
    return QMessageBox::Information;
}

// The texts often carry data (a name, a database's message): they are shown as
// they are, never read as markup whose links the box would open.
void setTexts(QMessageBox& box, const QString& text, const QString& explanation) {
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setInformativeText(explanation);
    // QMessageBox keeps the explanation's label to itself and lets it guess the
    // format; the label's object name is the way in.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

} // namespace

bool DesktopServices::unattended() const {
    return Services::unattended() || QuitSignal::arrived();
}

void DesktopServices::beep() {
    QApplication::beep();
}

void DesktopServices::message(const QString& text, const QString& explanation, Icon icon) {
    if (unattended()) {
        errorOutput(text, explanation);
        return;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(boxIcon(icon));
    setTexts(box, text, explanation);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // A quit signal closed the box (or came while it was read): whoever
    // ends the session before reading it finds its text on the error output.
    if (QuitSignal::arrived())
        errorOutput(text, explanation);
}

int DesktopServices::alert(Icon icon, const QString& text, const QString& explanation,
                           const QString& action, const QString& cancel, const QString& alternate) {
    if (unattended()) {
        errorOutput(text, explanation);
        return None; // as a box closed without an answer
    }
    // exec() shows the box application-modal, over the active window; the
    // desktop has no sheets. Return takes the default (action) button. Escape
    // takes the cancel button; without one it does nothing, except that Qt lets
    // Escape close a box whose only button is the action button (the answer is
    // the same as Return's).
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(boxIcon(icon));
    setTexts(box, text, explanation);
    QPushButton* actionButton = box.addButton(action, QMessageBox::AcceptRole);
    QPushButton* cancelButton =
        cancel.isEmpty() ? nullptr : box.addButton(cancel, QMessageBox::RejectRole);
    QPushButton* alternateButton =
        alternate.isEmpty() ? nullptr : box.addButton(alternate, QMessageBox::DestructiveRole);
    box.setDefaultButton(actionButton);
    if (cancelButton)
        box.setEscapeButton(cancelButton);
    box.exec();
    const QAbstractButton* pressed = box.clickedButton();
    if (pressed == actionButton)
        return Action;
    if (alternateButton && pressed == alternateButton)
        return Alternate;
    if (cancelButton && pressed == cancelButton)
        return Cancel;
    return None;
}

bool DesktopServices::riskyQuestion(Icon icon, const QString& text, const QString& explanation,
                                    const QString& proceed, const QString& cancel) {
    if (unattended()) {
        errorOutput(text, explanation);
        return false;
    }
    // The buttons stand where the platform puts going on and cancelling;
    // Return and Escape both cancel.
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(boxIcon(icon));
    setTexts(box, text, explanation);
    QPushButton* proceedButton = box.addButton(proceed, QMessageBox::AcceptRole);
    QPushButton* cancelButton = box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    return box.clickedButton() == proceedButton;
}

QString DesktopServices::saveFileName(const QString& title, const QString& suggestedPath,
                                      const QString& filter) {
    if (unattended())
        return {};
    const QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggestedPath, filter);
    // A quit signal closed the dialog (or came while it was open): nobody
    // chose the file.
    return unattended() ? QString() : path;
}

QString DesktopServices::openFileName(const QString& title, const QString& folder,
                                      const QString& filter) {
    if (unattended())
        return {};
    const QString path =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
    return unattended() ? QString() : path; // as the save dialog
}

bool DesktopServices::launch(const QUrl& url) {
    // After a quit signal nothing is started: nobody is there to see it.
    if (unattended())
        return false;
    return QDesktopServices::openUrl(url);
}
