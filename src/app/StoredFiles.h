#pragma once

// Files that the user hands to the program to keep in the database (a
// medical record's attachments, an animal's pictures and files) and saves
// back to disk: one way to read them in and one way to write them out, with
// the same messages everywhere.
//
// - Reading takes only a regular file, whole, up to a limit; a file beyond
//   it beeps and says it is too large; a file that is gone, a folder, a pipe
//   or a file the system refuses to read gives a message naming the file and
//   saying why. Nothing is stored then.
// - Saving back proposes the stored name, made plain, in the Documents
//   folder; the stored bytes are read only after a file has been chosen and
//   are written through the program's one writer (a failed write keeps the
//   file that was there and says so, naming the file).
//
// The beep, the messages and the save dialog go through the services the
// caller hands in.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class Services;

namespace StoredFiles {

// The whole content of the file at `path` when it is a readable regular
// file of at most `limit` bytes; otherwise nothing, after the beep and the
// message.
std::optional<QByteArray> readForStoring(Services& services, const QString& path, qint64 limit);

// Asks where to save the stored file named `storedName`, then writes what
// `content` answers there (nothing: the row is gone, which is said).
void saveBack(Services& services, const QString& storedName,
              const std::function<std::optional<QByteArray>()>& content);

// How a file is named in a message: its name, or its path when it has none.
QString shownName(const QString& path);

} // namespace StoredFiles
