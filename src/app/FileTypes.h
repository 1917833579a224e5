#pragma once

// The five file types the program hands to open and save dialogs and to drop
// targets: plain text, any file, PDF, JPEG and PNG. A type is known by its
// MIME-style `Name` ("image/jpeg"), so a window may name it by that text alone.
//
// On this desktop there is nothing to register with the system: the table is a
// constant built on first use, and `_Initialize` only makes sure of that early
// in the start. What the desktop needs of a type is its name filter for a file
// dialog and whether a given file belongs to it; the Mac type and creator codes
// and the uniform type identifiers are kept as data with the types.

#include <QList>
#include <QMimeType>
#include <QString>
#include <QStringList>

struct FileType {
    QString Name;       // MIME-style name, also the type's text form
    QString Extensions; // ".jfif;.jpe;.jpeg;.jpg": each with its point, ";" between
    QString MacType;    // four characters; "????" for any file
    QString MacCreator;
    QString MimeType;
    QString UTI;
    QString ConformsTo; // empty: no conformance declared
    bool Imported = false;

    // The text form of the type: its name.
    QString toString() const { return Name; }

    // The extensions without their points ("jpg", "png"); empty for Any.
    QStringList extensionList() const;

    // Whether this is the type of any file at all.
    bool isAny() const { return MacType == QLatin1String("????"); }

    // Short label of the type in a file dialog ("PDF", "JPEG", "All files").
    QString label() const;

    // Qt name filter of the type for a file dialog: "PDF (*.pdf)", "All files (*)".
    QString nameFilter() const;

    // Whether the file at `path` belongs to the type: by its extension (letters
    // compared without regard to case) or by its MIME type, which the second form
    // looks up in the system's MIME database. Any covers every path that is not a
    // folder.
    bool covers(const QString& path) const;
    bool covers(const QString& path, const QMimeType& mime) const;
};

class FileTypes {
public:
    // Builds the table. Safe to call more than once; the accessors do not need it.
    static void _Initialize();

    static const FileType& TextPlain();
    static const FileType& Any();
    static const FileType& Pdf();
    static const FileType& Jpeg();
    static const FileType& Png();

    // The five types in the order they are built.
    static const QList<FileType>& all();

    // The type whose name is `name` (letters compared without regard to case), or
    // nullptr.
    static const FileType* byName(const QString& name);

    // The name filter of a file dialog that offers `types`: one type's own filter;
    // for several, first one entry for all of them together, then one per type,
    // separated by ";;". Unknown names are left out.
    static QString nameFilter(const QStringList& names);
};
