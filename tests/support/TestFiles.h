#pragma once

// Reading and writing whole files in tests.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString& path, qint64 bytes = -1) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return bytes < 0 ? file.readAll() : file.read(bytes);
}

// Writes `content` as the whole file, making its folder when needed; false
// when any of that failed, for the test to check.
[[nodiscard]] inline bool writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

// A fingerprint of the file's bytes, to show that something left it unchanged.
inline QByteArray fileHash(const QString& path) {
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
}
