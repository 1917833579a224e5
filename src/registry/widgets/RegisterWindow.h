#pragma once

// The web registration page of the registry chosen for an animal, beside a
// column with the animal's identifying data as stored, so that the user can
// fill in the registry's own form and copy the values across. The window
// writes nothing: edits of its fields are lost when it closes.
//
// The page comes from the registry's name (RegistryPages: eleven names,
// letter case ignored; any other name leaves the viewer empty). The viewer
// keeps nothing on disk, opens no windows for a page's scripts, and never
// accepts a certificate that fails its check. While the viewer has the
// focus, the Edit menu's cut, copy, paste, delete and select-all act on the
// page.

#include "app/widgets/WindowHost.h"

#include <QDialog>
#include <QString>

class DatabaseProvider;
class Services;
class FormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWebEngineProfile;
class QWebEngineView;

class RegisterWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(RegisterWindow)

public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 704;

    RegisterWindow(Hosted<DatabaseProvider> on, Services& services, QWidget* parent = nullptr);
    ~RegisterWindow() override;

    QString mCurrentPetGUID;
    // The registry's name as the animal page's registry popup shows it.
    QString mRegistry;

    QWebEngineView* wv_Register = nullptr;
    QLabel* lbl_Transponder = nullptr;
    QLineEdit* tf_Transponder = nullptr;
    QLabel* lbl_Genre = nullptr;
    QLineEdit* tf_Genre = nullptr;
    QLabel* lbl_Sex = nullptr;
    QLineEdit* tf_Sex = nullptr;
    QLabel* lbl_Neutered = nullptr;
    QLineEdit* tf_Neutered = nullptr;
    QLabel* lbl_Name = nullptr;
    QLineEdit* tf_Name = nullptr;
    QLabel* lbl_DOB = nullptr;
    QLineEdit* tf_DOB = nullptr;
    QLabel* lbl_Colour = nullptr;
    QLineEdit* tf_Colour = nullptr;
    QLabel* lbl_Marks = nullptr;
    QLineEdit* tf_Marks = nullptr;
    QLabel* lbl_Passport = nullptr;
    QLineEdit* tf_Passport = nullptr;
    QPushButton* pb_Close = nullptr;

    // Fills the fields from the animal's stored row; without one a beep and
    // empty fields. Raises DatabaseError.
    void LoadPet(const QString& pet);
    // Loads the page of `mRegistry` (nothing for a name without a page). Runs
    // when the window is first shown.
    void Event_Open();
    void pb_Close_Action();

    // The Windows menu's commands while the window is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();
    Q_INVOKABLE bool _WindowSize_Action();
    // The Edit menu's commands: on the page while the viewer has the focus
    // (true), else left to the focused field (false).
    Q_INVOKABLE bool _EditCut_Action();
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
    Q_INVOKABLE bool _EditClear_Action();
    Q_INVOKABLE bool _EditSelectAll_Action();
    // Enables those items while the viewer has the focus: Paste and Select
    // All always, Cut, Copy and Delete with a selection on the page.
    Q_INVOKABLE void Event_EnableMenuItems();

    // Whether the viewer (or its inner widget) has the keyboard focus.
    bool viewerHasFocus() const;
    QWidget* content() const { return mContent; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    DatabaseProvider& mDatabase;
    Services& mServices;
    WindowHost& mHost;
    void Layout();
    void CreateControls();

    QWidget* mContent = nullptr;
    FormLayout* mForm = nullptr;
    QWebEngineProfile* mProfile = nullptr;
    bool mOpened = false;
};
