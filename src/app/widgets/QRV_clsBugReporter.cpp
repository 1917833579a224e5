/*
 * Turns an error into an alert and, when the user picks its report button, into a bug-report
 * dialog. The two Report() overloads that take an error share report(), which works on the details
 * from BugReport::describe(); the one that takes ready texts runs the same steps by itself. The
 * company, e-mail and product fields must be filled in beforehand: they are asserted ahead of the
 * alert and copied to the dialog after it.
 */
#include "app/widgets/QRV_clsBugReporter.h"

#include "app/BugReport.h"
#include "app/widgets/QRV_winBugReporter.h"
#include "base/Services.h"
#include "base/TracedError.h"
#include "text/Catalogue.h"

#include <memory>
#include <typeinfo>

QString QRV_clsBugReporter::ErrorReportIt() {
    return Catalogue::lookup("QRV_clsBugReporter.ErrorReportIt", QStringLiteral("Report Error"));
}

QString QRV_clsBugReporter::ErrorTitle() {
    return Catalogue::lookup("QRV_clsBugReporter.ErrorTitle", QStringLiteral("An Error Occurred"));
}

QString QRV_clsBugReporter::ErrorMsg() {
    return Catalogue::lookup(
        "QRV_clsBugReporter.ErrorMsg",
        QStringLiteral("An error occurred that may cause the application to be unstable.  You "
                       "may want to restart the application.\n\nPlease help us fix this bug by "
                       "reporting it."));
}

// typeid on a reference to a polymorphic class gives the dynamic type, so a std::runtime_error
// passed in here is named as that and not as std::exception.
QString QRV_clsBugReporter::TypeOfException(const std::exception& error) {
    return demangledTypeName(typeid(error));
}

// The middle caption stays empty, so that the report button keeps the third place, whose answer
// the callers compare with Services::Alternate.
int QRV_clsBugReporter::ErrorMessage(const QString& message, const QString& explanation) {
    return mServices.alert(Services::Icon::Caution, message, explanation, QStringLiteral("OK"),
                           QString(), ErrorReportIt());
}

void QRV_clsBugReporter::assertProperties() const {
    QRV_Debug::Assert(!sCompanyName.isEmpty(), QStringLiteral("sCompanyName is empty"));
    QRV_Debug::Assert(!sEmailAddress.isEmpty(), QStringLiteral("sEmailAddress is empty"));
    QRV_Debug::Assert(!sProductName.isEmpty(), QStringLiteral("sProductName is empty"));
}

void QRV_clsBugReporter::Report(const std::exception& error, const QString& location,
                                const QString& message) {
    Q_UNUSED(message)
    report(BugReport::describe(error), location);
}

// A null pointer holds nothing to describe: no alert is shown, and the fields are not asserted
// either.
void QRV_clsBugReporter::Report(const std::exception_ptr& error, const QString& location,
                                const QString& message) {
    Q_UNUSED(message)
    if (error)
        report(BugReport::describe(error), location);
}

void QRV_clsBugReporter::report(const BugReport::ErrorDetails& details, QString location) {
    assertProperties();
    // C++ has no exception that ends the program or a thread on purpose:
    // thread cancellation (abi::__forced_unwind) is let through by App::notify
    // before it could get here, so every error that arrives is reported.
    if (location.isEmpty())
        location = BugReport::locationFromStack(details.stackLines);
    if (ErrorMessage(ErrorTitle(), ErrorMsg()) != Services::Alternate)
        return; // "OK": nothing further
    openDialog(details.heading, location, details.otherMessages,
               details.stackLines.join(BugReport::kLineEnd));
}

void QRV_clsBugReporter::Report(const QString& heading, const QString& location,
                                const QString& stack) {
    assertProperties();
    if (ErrorMessage(heading, location) != Services::Alternate)
        return;
    openDialog(heading, location, QString(), stack);
}

// askToSend() comes back only when the report is finished, so the dialog can be owned by this
// scope.
void QRV_clsBugReporter::openDialog(const QString& heading, const QString& location,
                                    const QString& otherMessages, const QString& stack) {
    auto dialog = std::make_unique<QRV_winBugReporter>(mServices);
    dialog->sCompanyName = sCompanyName;
    dialog->sProductName = sProductName;
    dialog->sEmailAddress = sEmailAddress;
    dialog->dtOccured = dtOccurred;
    // Both calls end in the four-argument askToSend(); the shorter one passes an empty text for
    // the other messages.
    if (otherMessages.isEmpty())
        dialog->askToSend(heading, location, stack);
    else
        dialog->askToSend(heading, location, otherMessages, stack);
}
