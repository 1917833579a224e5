#pragma once

// What the two registry dialogs show alike while a registration of their kind
// waits for the registry's answer: the waiting line, and Register disabled.

#include "FakeRegistry.h"
#include "Patience.h"

#include "text/strings/RegistryStrings.h"

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>

// Whether `d` waits for the registration under way: it says so, and its
// Register button stays disabled, also after `edit`.
template <typename Dialog> bool waitsForTheRegistry(Dialog& d, const std::function<void()>& edit) {
    if (!d.isSending() || !d.lbl_Waiting->isVisible() ||
        d.lbl_Waiting->text() != Strings::kTasso_Waiting() || d.pb_Register->isEnabled())
        return false;
    edit();
    return !d.pb_Register->isEnabled();
}

// Register pressed on a filled dialog with the answer of `path` held back:
// the waiting line shows (`shot` takes its picture), wrapped within its
// place and clear of `beside`; once the answer has come it is hidden again.
template <typename Dialog>
void waitingLineInPlace(FakeRegistry& registry, const QString& path, Dialog& d,
                        const QList<QWidget*>& beside, const std::function<void()>& shot) {
    registry.answerHeld(path, 200, R"({"ReturnCode":3,"Message":"No"})");
    d.pb_Register->click();
    QVERIFY(d.lbl_Waiting->isVisible());
    shot();
    const QLabel& waiting = *d.lbl_Waiting;
    QVERIFY(waiting.heightForWidth(waiting.width()) <= waiting.height());
    for (QWidget* other : beside)
        QVERIFY2(!waiting.geometry().intersects(other->geometry()),
                 qPrintable(other->objectName()));
    registry.release();
    WAIT_VERIFY(!d.isSending());
    QVERIFY(d.lbl_Waiting->isHidden());
}
