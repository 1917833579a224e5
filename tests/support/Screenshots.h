#pragma once

// Pictures of windows for a person to look at (nothing is compared), kept in
// the folder that PAWTRAIL_SCREENSHOTS names, as
// <name>_<interface language>.png, so that one run in English and one under
// LANG=de_DE.UTF-8 lie side by side. Without the variable a screenshot test
// skips (`wanted()` is false).

#include "app/AppCore.h"
#include "text/Catalogue.h"

#include "Patience.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

class Screenshots {
public:
    // Reads PAWTRAIL_SCREENSHOTS and makes the folder it names.
    Screenshots() : m_folder(qEnvironmentVariable("PAWTRAIL_SCREENSHOTS")) {
        if (!m_folder.isEmpty())
            QDir().mkpath(m_folder);
    }

    bool wanted() const { return !m_folder.isEmpty(); }
    const QString& folder() const { return m_folder; }

    // <folder>/<name>_<interface language><suffix>.
    QString file(const QString& name, const QString& suffix = QStringLiteral(".png")) const {
        return QStringLiteral("%1/%2_%3").arg(m_folder, name, Catalogue::interfaceLanguage()) +
               suffix;
    }

    // What `widget` (a QWidget) shows once the pending events are handled,
    // saved as `name`; false when the picture could not be written, for the
    // test to check. A template, so that tests without Qt Widgets can use the
    // rest.
    template <typename Widget> [[nodiscard]] bool save(Widget& widget, const QString& name) const {
        QCoreApplication::processEvents();
        return widget.grab().save(file(name));
    }

    // Shows `widget` (a window), waits until it is on screen and saves it as
    // `name`; false when it did not come on screen or was not saved.
    template <typename Widget>
    [[nodiscard]] bool showAndSave(Widget& widget, const QString& name) const {
        widget.show();
        return WAITED_FOR_EXPOSED(&widget) && save(widget, name);
    }

    // Copies the fixture file that PAWTRAIL_SCREENSHOT_DATABASE may name
    // (bench/pawtrail-fixture --file) to where the program opens its
    // database, so that the pictures show a full shelter instead of an empty
    // one. True when none is named or the copy succeeds.
    static bool useFixtureDatabase() {
        const QString fixture = qEnvironmentVariable("PAWTRAIL_SCREENSHOT_DATABASE");
        if (fixture.isEmpty())
            return true;
        QDir().mkpath(AppCore::dataFolder());
        return QFile::copy(fixture, AppCore::databasePath());
    }

private:
    QString m_folder;
};
