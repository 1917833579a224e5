#pragma once

// The user dialog: one account's flags, name, a new password, the person's
// e-mail address and SMTP settings, a test mail through those settings, and
// the rights (view, edit, create, delete) in five areas.
//
// NewUser prepares a new account (a new GUID and a new salt), EditUser loads a
// stored one; both end with Save disabled, the first edit enables it. Save
// checks the input (Validate: name and e-mail at least 3 characters, a new
// password too; every run clears the old marks first), warns when a new
// password was typed, hashes it (PasswordHash), keeps the SMTP password in the
// system keychain (SmtpSecrets), writes the row, flags the accounts list and
// closes. A keychain that cannot be read when the account opens is said once;
// the stored SMTP password then stays as it is unless another one is typed. A write the database
// refuses, an update whose row is gone included, is reported and the dialog stays open. Cancel,
// Escape and a close by the window manager write nothing.
//
// The test mail runs in the background (MailSocket); its progress shows on
// lbl_Status. A press while one runs beeps; closing the dialog ends it.
//
// The dialog carries the program's menu bar: its Edit items work on the
// dialog's focused field, File > Close cancels it, and File > Save saves
// nothing while it is in front (it has no menu commands of its own).

#include "app/SmtpSecrets.h"
#include "app/widgets/WindowHost.h"

#include <QDialog>
#include <QString>

class DatabaseProvider;
class Services;
class TableChanges;
class ErrorProvider;
class FormLayout;
class MailSocket;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class UserWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(UserWindow)

public:
    // The designed size of the area below the menu bar.
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 608;

    UserWindow(Hosted<DatabaseProvider> on, Services& services, TableChanges& changes,
               QWidget* parent = nullptr);
    ~UserWindow() override;

    // The area below the shared menu bar, the parent of every control.
    QWidget* content() const { return mContent; }

    // The rights areas in screen order, and the levels of each row.
    enum Area { Medic, Foster, People, Pet, Prefs, kAreas };
    enum Level { View, Edit, New, Delete, kLevels };

    // ---- the account
    QString mCurrentUserGUID;
    bool mNew = false;

    void NewUser();
    // Loads the stored account `guid`; false (nothing loaded) when no row
    // has that GUID.
    bool EditUser(const QString& guid);
    void Validate();
    // Two upper-case hex digits per byte, first byte first.
    static QString ConvertToHex(const QByteArray& data);

    // What tests and the save read.
    qint64 validateResult() const { return mValidate; }
    const QString& salt() const { return mSalt; }
    const QString& hash() const { return mHash; }
    // The level (0, 1, 3, 7, 15) that the boxes of `area` stand for.
    int level(Area area) const;
    QCheckBox* rightsBox(Area area, Level level) const { return mRights[area][level]; }

    // ---- handlers
    void pb_Save_Action();
    void pb_Cancel_Action();
    void tf_Name_TextChange();
    void tf_Password_TextChange();
    void tf_eMail_TextChange();
    void tf_Server_TextChange();
    void tf_User_TextChange();
    void tf_Port_TextChange();
    void tf_SMTPPassword_TextChange();
    void cb_Active_Action();
    void cb_Admin_Action();
    bool ErrorProvider1_MouseDown(QWidget* source, int x, int y);

    // One routine serves the twenty rights boxes: a checked box checks the
    // lower boxes of its row, a cleared one clears the higher ones.
    void Rights_Action(Area area, Level level);
    void cb_UXMedicView_Action() { Rights_Action(Medic, View); }
    void cb_UXMedicEdit_Action() { Rights_Action(Medic, Edit); }
    void cb_UXMedicNew_Action() { Rights_Action(Medic, New); }
    void cb_UXMedicDelete_Action() { Rights_Action(Medic, Delete); }
    void cb_UXFosterView_Action() { Rights_Action(Foster, View); }
    void cb_UXFosterEdit_Action() { Rights_Action(Foster, Edit); }
    void cb_UXFosterNew_Action() { Rights_Action(Foster, New); }
    void cb_UXFosterDelete_Action() { Rights_Action(Foster, Delete); }
    void cb_UXPeopleView_Action() { Rights_Action(People, View); }
    void cb_UXPeopleEdit_Action() { Rights_Action(People, Edit); }
    void cb_UXPeopleNew_Action() { Rights_Action(People, New); }
    void cb_UXPeopleDelete_Action() { Rights_Action(People, Delete); }
    void cb_UXPetView_Action() { Rights_Action(Pet, View); }
    void cb_UXPetEdit_Action() { Rights_Action(Pet, Edit); }
    void cb_UXPetNew_Action() { Rights_Action(Pet, New); }
    void cb_UXPetDelete_Action() { Rights_Action(Pet, Delete); }
    void cb_UXPrefsView_Action() { Rights_Action(Prefs, View); }
    void cb_UXPrefsEdit_Action() { Rights_Action(Prefs, Edit); }
    void cb_UXPrefsNew_Action() { Rights_Action(Prefs, New); }
    void cb_UXPrefsDelete_Action() { Rights_Action(Prefs, Delete); }

    // ---- the test mail
    void pb_SMTPTest_Action();
    void MailSocket_ConnectionEstablished(const QString& greeting);
    bool MailSocket_SendProgress(qint64 sent, qint64 left);
    void MailSocket_MessageSent();
    void MailSocket_MailSent();
    void MailSocket_ServerError(int code, const QString& text);
    void MailSocket_Error(int code, const QString& reason);

    // Closing by any way ends a running test mail; nothing of it arrives later.
    void done(int result) override;

    // ---- controls
    QLabel* lbl_Active = nullptr;
    QCheckBox* cb_Active = nullptr;
    QLabel* lbl_Admin = nullptr;
    QCheckBox* cb_Admin = nullptr;
    QLabel* lbl_Name = nullptr;
    QLineEdit* tf_Name = nullptr;
    QLabel* lbl_Password = nullptr;
    QLineEdit* tf_Password = nullptr;
    QLabel* lbl_PW = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* lbl_eMail = nullptr;
    QLineEdit* tf_eMail = nullptr;
    QLabel* lbl_Server = nullptr;
    QLineEdit* tf_Server = nullptr;
    QLabel* lbl_User = nullptr;
    QLineEdit* tf_User = nullptr;
    QLabel* lbl_Port = nullptr;
    QLineEdit* tf_Port = nullptr;
    QLabel* lbl_SMTPPassword = nullptr;
    QLineEdit* tf_SMTPPassword = nullptr;
    QLabel* lbl_Status = nullptr;
    QPushButton* pb_SMTPTest = nullptr;
    QFrame* Separator2 = nullptr;
    QLabel* lbl_View = nullptr;
    QLabel* lbl_Edit = nullptr;
    QLabel* lbl_New = nullptr;
    QLabel* lbl_Delete = nullptr;
    QLabel* lbl_UXMedic = nullptr;
    QLabel* lbl_UXFoster = nullptr;
    QLabel* lbl_UXPeople = nullptr;
    QLabel* lbl_UXPet = nullptr;
    QLabel* lbl_UXPrefs = nullptr;
    QCheckBox *cb_UXMedicView = nullptr, *cb_UXMedicEdit = nullptr, *cb_UXMedicNew = nullptr,
              *cb_UXMedicDelete = nullptr;
    QCheckBox *cb_UXFosterView = nullptr, *cb_UXFosterEdit = nullptr, *cb_UXFosterNew = nullptr,
              *cb_UXFosterDelete = nullptr;
    QCheckBox *cb_UXPeopleView = nullptr, *cb_UXPeopleEdit = nullptr, *cb_UXPeopleNew = nullptr,
              *cb_UXPeopleDelete = nullptr;
    QCheckBox *cb_UXPetView = nullptr, *cb_UXPetEdit = nullptr, *cb_UXPetNew = nullptr,
              *cb_UXPetDelete = nullptr;
    QCheckBox *cb_UXPrefsView = nullptr, *cb_UXPrefsEdit = nullptr, *cb_UXPrefsNew = nullptr,
              *cb_UXPrefsDelete = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Save = nullptr;

    ErrorProvider* ErrorProvider1 = nullptr;
    ::MailSocket* MailSocket = nullptr;

private:
    DatabaseProvider& mDatabase;
    Services& mServices;
    TableChanges& mChanges;
    WindowHost& mHost;
    void Layout();
    void CreateControls();
    // Sets the boxes of `area` from its stored level text.
    void loadLevel(Area area, const QString& stored);

    // The area below the menu bar that holds the controls.
    QWidget* mContent = nullptr;
    FormLayout* mForm = nullptr;
    QCheckBox* mRights[kAreas][kLevels] = {};
    QString mSalt;
    qint64 mValidate = 0;
    QString mHash;
    // The SMTP password as it was loaded: an emptied field removes the
    // keychain's item at the save; after a failed read the stored secret is
    // left alone unless another password is typed.
    SmtpSecrets::Loaded mSmtpLoaded;
};
