#pragma once

// Points HOME and the XDG folders at a fresh temporary folder for as long as it
// lives, so a test never touches the real per-user folder, and makes the
// installation settings come from a file inside it (absent unless written).

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include "base/InstallSettings.h"

class TestHome {
public:
    TestHome() {
        remember("HOME");
        remember("XDG_DATA_HOME");
        remember("XDG_CONFIG_HOME");
        remember("XDG_CACHE_HOME");
        remember("XDG_DOCUMENTS_DIR");
        remember("PAWTRAIL_SETTINGS");
        const QString root = m_dir.path();
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/.cache")).toUtf8());
        qputenv("PAWTRAIL_SETTINGS", settingsFile().toUtf8());
        QDir(root).mkpath(QStringLiteral(".local/share"));
        InstallSettings::reload();
    }
    ~TestHome() {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        InstallSettings::reload();
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/.local/share"); }
    QString settingsFile() const { return m_dir.path() + QStringLiteral("/settings.ini"); }

private:
    void remember(const char* name) { m_saved.append({name, qgetenv(name)}); }

    QTemporaryDir m_dir;
    QList<QPair<const char*, QByteArray>> m_saved;
};

// The Documents folder as the program finds it (a TestHome's while one lives),
// where it keeps its reports, exports and backups; not made when missing.
inline QString documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
