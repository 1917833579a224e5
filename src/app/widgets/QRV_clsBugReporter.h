#pragma once

// The bug reporter: tells the user that an error occurred and, when they
// choose "Report Error", opens the bug-report dialog with the error's class,
// location and call stack. One reporter is made for each unhandled error.

#include <QDateTime>
#include <QString>

#include <exception>

class Services;

namespace BugReport {
struct ErrorDetails;
}

class QRV_clsBugReporter {
public:
    // The alert and the dialog ask the user through `services`.
    explicit QRV_clsBugReporter(Services& services) : mServices(services) {}

    QString sCompanyName;
    QString sEmailAddress;
    QString sProductName;
    QDateTime dtOccurred;

    // Reports `error`. An empty `location` is taken from the error's stack;
    // `message` takes no part in what is shown. Returns when the user has
    // answered (and, on "Report Error", mailed, saved or dropped the report).
    void Report(const std::exception& error, const QString& location, const QString& message);
    // The same for whatever was thrown, std::exception or not.
    void Report(const std::exception_ptr& error, const QString& location, const QString& message);
    // The same alert with `heading` and `location` as its texts; on "Report
    // Error" the dialog shows these texts and `stack`.
    void Report(const QString& heading, const QString& location, const QString& stack);

    // The texts of the first alert.
    static QString ErrorReportIt();
    static QString ErrorTitle();
    static QString ErrorMsg();

    // The full class name of `error`, namespaces included.
    static QString TypeOfException(const std::exception& error);

private:
    // The first alert: "OK" answers 1, ErrorReportIt answers 3.
    int ErrorMessage(const QString& message, const QString& explanation);
    void report(const BugReport::ErrorDetails& details, QString location);
    void openDialog(const QString& heading, const QString& location, const QString& otherMessages,
                    const QString& stack);
    void assertProperties() const;

    Services& mServices;
};
