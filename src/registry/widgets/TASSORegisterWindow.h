#pragma once

// The dialog in which the shelter registers its user account with the TASSO
// pet registry: the registry's introductory text, the account's e-mail
// address, the organisation and its contact person, the address, a phone and
// a mobile number in three parts each, the consent box under the registry's
// consent text, Cancel and Register.
//
// One shared instance, kept by the dialog factory and shown without
// waiting. Its opening starts fetching the registry's texts without waiting
// for them (a loading line stands in their place until they come, or the
// notice that they could not be loaded, or that the registry is not set up),
// fills the form from the stored account (then the key and the e-mail address are the
// run's) or from the shelter's master data, and asks before going on when a
// key is known. Closing the dialog stops the fetch.
//
// Every edit of a field or popup enables Register; the consent box does not.
// Register stays disabled, edits or not, until the registry's consent text
// shows, and while an account registration is under way anywhere in the
// program (the dialog then says it waits for the registry's answer).
// Register checks the settings first (a missing one is named), then the
// input (every mark cleared first), refuses the address of the stored
// account while a key is known, and hands the form's values, as they stand
// at the press, to an AccountRegistration, which outlives the dialog: an
// answer that comes after Cancel is still handled, and a dialog opened
// meanwhile waits for it (and closes, like the sender, when it stored the
// account).
//
// `ta_Response` lies left of the content area, where it is never seen: it
// logs the request (without the vendor password) and the answer (without the
// registration key).

#include "app/widgets/WindowHost.h"
#include "db/TassoStore.h"
#include "registry/AccountRegistration.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class AccountRegistration;
class AppCore;
class ErrorProvider;
class FormLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectablePopupMenu;
class Services;
class TextArea;

namespace Registry {
class RegistryConnection;
class ConsentTexts;
} // namespace Registry

class TASSORegisterWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(TASSORegisterWindow)

public:
    static constexpr int kWidth = 456;
    static constexpr int kHeight = 696;

    // Builds the window and its controls; the opening runs separately
    // (Event_Open), so a test can look at a dialog before it is filled.
    // The database, the account's values and the registry's texts come
    // from `core`.
    TASSORegisterWindow(Hosted<AppCore> on, Services& services, QWidget* parent = nullptr);
    ~TASSORegisterWindow() override;

    int mValidate = 0;
    bool mNewTasso = false;
    QString mCurrentMail;

    QPushButton* pb_Register = nullptr;
    QPushButton* pb_Cancel = nullptr;
    // The connection of the request under way; nullptr while there is none.
    QPointer<Registry::RegistryConnection> RESTConnection;
    QLabel* lbl_Name = nullptr;
    QLineEdit* tf_Name = nullptr;
    QLabel* lbl_Lastname = nullptr;
    QLineEdit* tf_Lastname = nullptr;
    QLabel* lbl_Street = nullptr;
    QLineEdit* tf_Street = nullptr;
    QLabel* lbl_Country = nullptr;
    SelectablePopupMenu* pm_Country = nullptr;
    QLabel* lbl_ZIP = nullptr;
    QLineEdit* tf_ZIP = nullptr;
    QLabel* lbl_City = nullptr;
    QLineEdit* tf_City = nullptr;
    QLabel* lbl_Phone = nullptr;
    QLineEdit* tf_Phone = nullptr;
    QLabel* lbl_Mail = nullptr;
    QLineEdit* tf_Mail = nullptr;
    QLabel* lbl_Salutation = nullptr;
    SelectablePopupMenu* pm_Salutation = nullptr;
    QLabel* lbl_Title = nullptr;
    SelectablePopupMenu* pm_Title = nullptr;
    QLabel* lbl_FirstName = nullptr;
    QLineEdit* tf_FirstName = nullptr;
    QLabel* lbl_Static1 = nullptr;
    QCheckBox* cb_Tasso = nullptr;
    QLabel* lbl_Static2 = nullptr;
    ErrorProvider* ErrorProvider1 = nullptr;
    QLineEdit* tf_PhoneInt = nullptr;
    QLineEdit* tf_PhonePrefix = nullptr;
    QLabel* lbl_Mobile = nullptr;
    QLineEdit* tf_MobileInt = nullptr;
    QLineEdit* tf_MobilePrefix = nullptr;
    QLineEdit* tf_Mobile = nullptr;
    TextArea* ta_Response = nullptr;
    // Beside the buttons while an account registration waits for its answer.
    QLabel* lbl_Waiting = nullptr;

    // The opening: the registry's texts, the prefill, the key question.
    // False when the user chose not to go on (the dialog has closed).
    bool Event_Open();
    void Validate();

    void pb_Register_Action();
    void pb_Cancel_Action();
    // An answer's log entry, added behind the logged request.
    void RESTConnection_ContentReceived(const QString& entry);

    void tf_Name_TextChange();
    void tf_Lastname_TextChange();
    void tf_Street_TextChange();
    void tf_ZIP_TextChange();
    void tf_City_TextChange();
    void tf_Phone_TextChange();
    void tf_Mail_TextChange();
    void tf_FirstName_TextChange();
    void tf_PhoneInt_TextChange();
    void tf_PhonePrefix_TextChange();
    void tf_MobileInt_TextChange();
    void tf_MobilePrefix_TextChange();
    void tf_Mobile_TextChange();
    void pm_Salutation_Change();
    void pm_Title_Change();
    void pm_Country_Change();
    bool ErrorProvider1_MouseDown(QWidget* source, int x, int y);

    // The Windows menu's commands while the dialog is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();
    Q_INVOKABLE bool _WindowSize_Action();

    // The form's values as the account row would hold them (no key).
    TassoStore::Account formValues() const;
    // Whether an account registration is under way (this dialog's or one
    // that an earlier dialog sent).
    bool isSending() const;
    // Whether the registry's texts are still being fetched.
    bool isLoadingTexts() const;
    // The area of the form (the window below its menu bar).
    QWidget* content() const { return mContent; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void BindHandlers();
    void enableRegister();
    void updateRegister();
    // The registry's text (or what stands in its place) whole in its place
    // above the e-mail row.
    void fitIntroduction();
    void follow(AccountRegistration* exchange);
    void fillFromAccount(const TassoStore::Account& account);
    void fillFromShelter(const TassoStore::ShelterContact& shelter);
    void exchangeFinished(bool stored);

    QWidget* mContent = nullptr;
    FormLayout* mForm = nullptr;
    AppCore& mCore;
    Services& mServices;
    WindowHost& mHost;
    Registry::ConsentTexts* mTexts = nullptr;
    // A field or popup changed since the last request (Register's own rule).
    bool mEdited = false;
};
