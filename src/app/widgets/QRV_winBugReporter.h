#pragma once

// The bug-report dialog: asks what the user was doing when an error occurred,
// builds the report and mails it to the support address (through the user's
// mail program), saves it as a text file, or drops it.
//
// askToSend() waits until the user has chosen. Tests drive the dialog either
// through present() (shows it and returns; the report is finished when the
// dialog closes, see reportFinished) or through setShownHook() (called by
// askToSend() each time the dialog has been shown, before it waits).

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class Services;
class QPlainTextEdit;
class QPushButton;

class QRV_winBugReporter : public QDialog {
    Q_OBJECT

public:
    // Mails, saves and asks through `services`.
    explicit QRV_winBugReporter(Services& services, QWidget* parent = nullptr);
    ~QRV_winBugReporter() override;
    Q_DISABLE_COPY_MOVE(QRV_winBugReporter)

    bool bokayToSend = false;
    QString sCompanyName;
    QString sEmailAddress;
    QString sProductName;
    bool bSaveToFile = false;
    QDateTime dtOccured;

    // Shows the dialog modally and mails, saves or drops the report; returns
    // when all of this is done.
    virtual void askToSend(const QString& heading);
    virtual void askToSend(const QString& heading, const QString& location, const QString& stack);
    virtual void askToSend(const QString& heading, const QString& location,
                           const QString& otherMessages, const QString& stack);

    // The first half of askToSend(): prepares and shows the dialog and returns
    // at once. When the dialog closes, the report is mailed, saved or dropped
    // and reportFinished() is emitted.
    void present(const QString& heading, const QString& location, const QString& otherMessages,
                 const QString& stack);
    bool isReportFinished() const { return mFinished; }

    // Called with the dialog each time askToSend() has shown it; empty for
    // none. For tests, which answer the dialog in it.
    using ShownHook = std::function<void(QRV_winBugReporter&)>;
    static void setShownHook(ShownHook hook);

    // The e-mail subject: "<product>:v<major>.<minor>.<bug-fix>Bug_Report".
    QString mailSubject() const;

    void btnCancel_Action();
    void btnEmail_Action();
    void btnSave_Action();

Q_SIGNALS:
    void reportFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Whether to go on without a description: true when there is one, or when
    // the user confirms with `goOnCaption` in the "No Description." question.
    bool confirmDescription(const QString& goOnCaption);
    void finishReport();
    void saveReport(const QString& report);
    static QString GetSystemInformation();

    QWidget* iconCanvas;
    QLabel* stMessage;
    QLabel* stNote;
    QPlainTextEdit* userDescription;
    QPushButton* btnCancel;
    QPushButton* btnEmail;
    QPushButton* btnSave;

    QString mHeading;
    QString mLocation;
    QString mOtherMessages;
    QString mStack;
    bool mFinished = false;
    Services& mServices;
};
