/*
 * Turns a thrown error into the text of a report and prepares that text for a mail or a file. Both
 * describe() overloads fill an ErrorDetails; its heading and other messages have fields of the
 * same name in the Content that text() lays out, and the caller supplies the rest. dateTimeText()
 * serves the report's body and the file name alike. No state is kept between calls.
 */
#include "app/BugReport.h"

#include "app/QRV_StackCleaner.h"
#include "base/Links.h"
#include "base/TracedError.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <cxxabi.h>

#include <typeinfo>

namespace BugReport {

namespace {

const QString kHeadingPrefix = QStringLiteral("RuntimeException: ");

} // namespace

ErrorDetails describe(const std::exception& error) {
    ErrorDetails details;
    // typeid on a reference to a polymorphic class looks at the object itself, so a
    // std::runtime_error passed as std::exception is still named as std::runtime_error.
    details.heading = kHeadingPrefix + demangledTypeName(typeid(error));
    details.stackLines = QRV_StackCleaner::CleanStack(error);
    if (const auto* failed = dynamic_cast<const QRV_AssertFailedException*>(&error))
        details.otherMessages = QString::fromUtf8(failed->what());
    return details;
}

ErrorDetails describe(const std::exception_ptr& error) {
    // std::rethrow_exception needs a non-null pointer. Without an error the details stay empty,
    // even without the heading's prefix.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describe(e);
    } catch (...) {
        // Must be asked inside the handler, while the exception is still the current one. The type
        // can be null for an exception raised outside C++; the heading is then the prefix alone.
        const std::type_info* type = abi::__cxa_current_exception_type();
        ErrorDetails details;
        details.heading = kHeadingPrefix + (type ? demangledTypeName(*type) : QString());
        return details;
    }
}

QString dateTimeText(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString text(const Content& content, Form form, const QString& supportAddress) {
    QStringList lines;
    if (form == Form::File) {
        lines << QStringLiteral("Please email this file to ") + supportAddress +
                     QStringLiteral(".  Thanks!")
              << QString();
    }
    // Each empty string becomes a blank line in the join; the last one gives the text its closing
    // line end when no other messages follow.
    lines << content.heading                                                //
          << QStringLiteral("DateTime: ") + dateTimeText(content.occurred)  //
          << QStringLiteral("Location: ") + content.location                //
          << QString()                                                      //
          << content.systemInformation                                      //
          << QString()                                                      //
          << QStringLiteral("User description: ") + content.userDescription //
          << QString()                                                      //
          << QStringLiteral("Stack: ")                                      //
          << content.stack                                                  //
          << QString();
    // With the empty string that ends the list above, this puts two blank lines between the stack
    // and the messages.
    if (!content.otherMessages.isEmpty())
        lines << QString() << QStringLiteral("Other Messages: ") + content.otherMessages;
    return lines.join(kLineEnd);
}

// 5 March 2024, 14:07:09 gives "Error Report 2024-03-05 14-07-09.txt".
QString suggestedFileName(const QDateTime& now) {
    return QStringLiteral("Error Report ") +
           dateTimeText(now).replace(QLatin1Char(':'), QLatin1Char('-')) + QStringLiteral(".txt");
}

QString mailSubject(const QString& productName, const QVersionNumber& version) {
    // A part the version lacks counts as 0, so 3.2 is written as "v3.2.0".
    return productName + QStringLiteral(":v") + QString::number(version.majorVersion()) +
           QLatin1Char('.') + QString::number(version.minorVersion()) + QLatin1Char('.') +
           QString::number(version.microVersion()) + QStringLiteral("Bug_Report");
}

QString mailSubject(const QString& productName) {
    return mailSubject(productName,
                       QVersionNumber::fromString(QCoreApplication::applicationVersion()));
}

QString systemInformation() {
    QString system;
#if defined(Q_OS_LINUX)
    system = QStringLiteral("Linux");
#elif defined(Q_OS_MACOS)
    system = QStringLiteral("Mac");
#elif defined(Q_OS_WIN)
    system = QStringLiteral("Windows");
#else
    system = QSysInfo::kernelType();
#endif
    // WordSize is that of the running build, so a 32-bit build reports 32-bit on a 64-bit system
    // too. The blank at the end separates it from "Version: ".
    const QString bits =
        QSysInfo::WordSize == 64 ? QStringLiteral("64-bit ") : QStringLiteral("32-bit ");
    return system + QLatin1Char(' ') + bits + QStringLiteral("Version: ") +
           QSysInfo::prettyProductName() + QStringLiteral(" (kernel ") + QSysInfo::kernelVersion() +
           QLatin1Char(')');
}

QUrl mailLink(const QString& address, const QString& subject, const QString& report) {
    return Links::mailLink(address, subject, report);
}

QString locationFromStack(const QStringList& stackLines) {
    if (stackLines.isEmpty())
        return {};
    QString location = stackLines.first();
    // The match may stand anywhere in the line: "Main.Sub Open" becomes "Main.Open". The 4 removed
    // below is the length of "Sub " with its blank.
    const qsizetype sub = location.indexOf(QLatin1String("Sub "), 0, Qt::CaseInsensitive);
    if (sub >= 0)
        location.remove(sub, 4);
    return location;
}

} // namespace BugReport
