#pragma once

// What the menu tests share: a started application with a temporary home,
// the shared menu bar, and a few small helpers.

#include "app/widgets/App.h"
#include "menus/widgets/MainMenuBar.h"

#include "MenuChoice.h"
#include "StartedProgram.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// A window of the kind that enters itself in the Windows menu: on opening
// (here: when it is made) and leaves it when it closes.
class ListedWindow final : public QWidget {
public:
    explicit ListedWindow(const QString& title) {
        setWindowTitle(title);
        resize(400, 300);
        app()->WindowOpen(this);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        app()->WindowClose(this);
        QWidget::closeEvent(event);
    }
};

struct MenuFixture : StartedProgram {
    static MainMenuBar& bar() { return MainMenuBar::instance(); }
    static QAction* item(const char* name) { return bar().item(QString::fromLatin1(name)); }
};

// The offscreen screen is 800 x 600 unless told otherwise: the main window
// needs a larger one to be zoomed and centred. Call before making the App.
inline void useLargeOffscreenScreen(QTemporaryDir& folder) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const QString path = folder.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1600,
                    "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
}
