#pragma once

// The dialog in which one animal of the shelter is registered with the TASSO
// pet registry, or the data of its registration are changed: the registry's
// three consent boxes with their texts, the holder's data (the shelter's
// registry account, or a private person) beside the animal's data, Cancel
// and Register.
//
// One shared instance, kept by the dialog factory and shown without
// waiting; closing it ends it.
// LoadData prepares it for an animal: a clean dialog (every field enabled,
// no marks, the boxes unchecked), the registry's consent texts fetched
// without waiting for them (a loading line in their place until they come,
// or the notice that they could not be loaded, or that the registry is not
// set up; closing the dialog stops the fetch), the holder, the animal, and
// for an animal that holds a registry reference the question whether the
// holder's or the animal's data change (the other group is then disabled,
// and sent as loaded). While the dialog's own request is under way LoadData
// only brings it to the front: the answer belongs to the animal it was sent
// for.
//
// Register is enabled by the edits the handlers name, but not before the
// holder's consent text shows, nor while an animal's registration is under
// way anywhere in the program (the dialog then says it waits for the
// registry's answer). It checks the settings first (a missing one is
// named), then the enabled fields, and hands the dialog's values, as they
// stand at the press, to an AnimalRegistration, which outlives the dialog:
// its answer is stored for the animal it was sent for, also after Cancel,
// and a dialog opened meanwhile waits for it. A successful answer closes the
// dialog that sent it, and a dialog that shows the same animal.

#include "app/widgets/WindowHost.h"
#include "registry/AnimalRegistration.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

namespace Registry {
class ConsentTexts;
}

class AppCore;
class DateControl;
class ErrorProvider;
class FormLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectablePopupMenu;
class Services;
class TextArea;

class TASSOWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(TASSOWindow)

public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 680;

    // Builds the window and its controls; LoadData fills it.
    // The database, the shelter's and the account's values and the
    // registry's texts come from `core`.
    TASSOWindow(Hosted<AppCore> on, Services& services, QWidget* parent = nullptr);
    ~TASSOWindow() override;

    bool mRegistrationForOrg = false;
    int mValidate = 0;
    QString mCurrentRefID;
    QString mCurrentPetGUID;
    QString mCurrentPeopleGUID;
    int mCurrentTask = 0;
    int mCurrentChangeTask = 0;

    // Band 1
    QCheckBox* cb_TassoUser = nullptr;
    QLabel* lbl_Static1 = nullptr;
    // The holder
    QGroupBox* gb_Owner = nullptr;
    QLabel* lbl_Mail = nullptr;
    QLineEdit* tf_Mail = nullptr;
    QLabel* lbl_Name = nullptr;
    QLineEdit* tf_Name = nullptr;
    QLabel* lbl_Salutation = nullptr;
    SelectablePopupMenu* pm_Salutation = nullptr;
    QLabel* lbl_Title = nullptr;
    SelectablePopupMenu* pm_Title = nullptr;
    QLabel* lbl_FirstName = nullptr;
    QLineEdit* tf_FirstName = nullptr;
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
    QLineEdit* tf_PhoneInt = nullptr;
    QLineEdit* tf_PhonePrefix = nullptr;
    QLineEdit* tf_Phone = nullptr;
    QLabel* lbl_Mobile = nullptr;
    QLineEdit* tf_MobileInt = nullptr;
    QLineEdit* tf_MobilePrefix = nullptr;
    QLineEdit* tf_Mobile = nullptr;
    // The animal
    QGroupBox* gb_Pet = nullptr;
    QLabel* lbl_PetName = nullptr;
    QLineEdit* tf_PetName = nullptr;
    QLabel* lbl_Transponder = nullptr;
    QLineEdit* tf_Transponder = nullptr;
    QLabel* lbl_Genre = nullptr;
    SelectablePopupMenu* pm_Genre = nullptr;
    QLabel* lbl_Breed = nullptr;
    SelectablePopupMenu* pm_Breed = nullptr;
    QLabel* lbl_Colour = nullptr;
    QLineEdit* tf_Colour = nullptr;
    QLabel* lbl_Sex = nullptr;
    SelectablePopupMenu* pm_Sex = nullptr;
    QLabel* lbl_Neutered = nullptr;
    SelectablePopupMenu* pm_Neutered = nullptr;
    QLabel* lbl_DOB = nullptr;
    DateControl* dc_DOB = nullptr;
    QLabel* lbl_Marks = nullptr;
    TextArea* ta_Marks = nullptr;
    // Band 3
    QCheckBox* cb_Tasso = nullptr;
    QLabel* lbl_Static2 = nullptr;
    QCheckBox* cb_TassoInfo = nullptr;
    QLabel* lbl_Static3 = nullptr;
    QCheckBox* cb_TassoHolder = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Register = nullptr;
    // Left of the buttons while an animal's registration waits for the
    // registry's answer.
    QLabel* lbl_Waiting = nullptr;
    // The connection of the request under way; nullptr while there is none.
    QPointer<Registry::RegistryConnection> RESTConnection;
    ErrorProvider* ErrorProvider1 = nullptr;

    // Called with the animal's GUID once an answer has been stored for it.
    void setStoredHandler(std::function<void(const QString& pet)> stored);

    void Validate();
    void LoadData(const QString& people, const QString& pet, const QString& refID);
    void LoadValuelist(const QString& unused = {});
    void LoadBreeds();

    void pb_Register_Action();
    void pb_Cancel_Action();
    // The exchange is over (an answer, or no answer); `stored`: the animal's
    // row holds the registration.
    void RESTConnection_ContentReceived(bool stored);

    void ta_Marks_TextChange();
    void tf_Transponder_TextChange();
    void dc_DOB_ValueChanged();
    void pm_Neutered_Change();
    void pm_Sex_Change();
    void tf_Colour_TextChange();
    void pm_Breed_Change();
    void pm_Genre_Change();
    void tf_PetName_TextChange();
    void tf_PhonePrefix_TextChange();
    void tf_PhoneInt_TextChange();
    void tf_FirstName_TextChange();
    void pm_Title_Change();
    void pm_Salutation_Change();
    void tf_Mail_TextChange();
    void tf_Phone_TextChange();
    void tf_City_TextChange();
    void tf_ZIP_TextChange();
    void pm_Country_Change();
    void tf_Street_TextChange();
    void tf_Lastname_TextChange();
    void tf_Name_TextChange();
    void tf_MobileInt_TextChange();
    void tf_MobilePrefix_TextChange();
    void tf_Mobile_TextChange();
    void cb_Tasso_Action();
    void cb_TassoUser_Action();
    bool ErrorProvider1_MouseDown(QWidget* source, int x, int y);

    // The Windows menu's commands while the dialog is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();
    Q_INVOKABLE bool _WindowSize_Action();

    // The request the dialog's values give now.
    Registry::AnimalRequest request() const;
    // Whether an animal's registration is under way (this dialog's, or one
    // that an earlier dialog sent).
    bool isSending() const;
    // Whether the registry's texts are still being fetched.
    bool isLoadingTexts() const;
    // The area of the form (the window below its menu bar).
    QWidget* content() const { return mContent; }
    // The sixteen holder fields and the nine animal fields, in loading order.
    QList<QWidget*> holderFields() const;
    QList<QWidget*> petFields() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void BindHandlers();
    void fieldChanged(QWidget* control);
    void enableRegister();
    void updateRegister();
    void startClean();
    void fillHolderFromAccount();
    void fillHolderFromPerson(const QString& people);
    void fillPet(const QString& pet);
    void follow(AnimalRegistration* exchange);

    QWidget* mContent = nullptr;
    FormLayout* mForm = nullptr;
    // The registration under way that the dialog waits for; mSent: this
    // dialog sent it; mExchangePet: the animal it was sent for.
    QPointer<AnimalRegistration> mExchange;
    bool mSent = false;
    QString mExchangePet;
    std::function<void(const QString&)> mStored;
    AppCore& mCore;
    Services& mServices;
    WindowHost& mHost;
    Registry::ConsentTexts* mTexts = nullptr;
    // An edit since the last request enabled Register (the handlers' rule).
    bool mEdited = false;
};
