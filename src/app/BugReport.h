#pragma once

// The text of an error report and the ways it leaves the program: a mail
// link to the support address or a text file. Plain functions, without
// windows, so that the report can be checked line by line.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVersionNumber>

#include <exception>

namespace BugReport {

// What a report says.
struct Content {
    QString heading;           // "RuntimeException: " + the error's class
    QDateTime occurred;        // when the error occurred
    QString location;          // where; may be empty
    QString systemInformation; // systemInformation()
    QString userDescription;   // as the user typed it
    QString stack;             // readable stack lines, joined by line ends
    QString otherMessages;     // the text of a failed assertion, else empty
};

// What a report tells about an error.
struct ErrorDetails {
    QString heading;        // "RuntimeException: " + the error's full class name
    QStringList stackLines; // the readable stack (QRV_StackCleaner)
    QString otherMessages;  // the message of a failed assertion, else empty
};

// The details of `error`. Its message is left out (only a failed assertion's
// is kept): it may carry data of the user's records.
ErrorDetails describe(const std::exception& error);
// The same for whatever was thrown; for something that is no std::exception
// only its type is known.
ErrorDetails describe(const std::exception_ptr& error);

// A report for a mail says nothing about where to send it; a saved file asks
// its reader to mail it to the support address in its first line.
enum class Form { Mail, File };

// The line end between the report's lines.
inline constexpr QLatin1Char kLineEnd('\n');

// The report's lines joined by line ends. Without other messages the text
// ends with a line end.
QString text(const Content& content, Form form, const QString& supportAddress = {});

// "yyyy-MM-dd HH:mm:ss", as in the report's "DateTime: " line.
QString dateTimeText(const QDateTime& dateTime);

// "Error Report yyyy-MM-dd HH-mm-ss.txt": no ":" anywhere.
QString suggestedFileName(const QDateTime& now);

// "Pawtrail 3:v3.2.2Bug_Report": product, ":v", major.minor.bug-fix version
// and "Bug_Report" with no blank before it.
QString mailSubject(const QString& productName, const QVersionNumber& version);
// The same for the running program's version (QCoreApplication).
QString mailSubject(const QString& productName);

// The system line: "Linux 64-bit Version: " + the distribution's name and
// version + " (kernel " + the kernel version + ")". Another system gives its
// own word in place of "Linux".
QString systemInformation();

// "mailto:" + the address + "?subject=" ... "&body=" ..., every text encoded so
// that blanks, line ends, "&", "?", "=" and "%" arrive as they were.
QUrl mailLink(const QString& address, const QString& subject, const QString& report);

// The location of an error taken from its cleaned stack: the first line with
// its first "Sub " (any letter case) removed; empty without lines.
QString locationFromStack(const QStringList& stackLines);

} // namespace BugReport
