#pragma once

// Page 5 of the main window, the preferences: the shelter's own data (the one
// `prefs` row: address, organisation numbers, communication, bank account,
// numbering scheme, preferred registry and club logo).
//
// Showing the page fills it from the stored row and leaves Save disabled;
// any edit enables Save and counts as unsaved (the window's change flag), so
// that leaving the page asks first. Save writes the 23 columns in one
// statement (inserting the row should the table have none) and takes the
// shelter's address, country, numbering and registry into the running
// program. A stored choice that a popup lacks is shown as an extra row and
// kept by a save of other fields.
//
// The logo canvas takes a dropped picture, or the first PNG or JPEG file of a
// drop, or a file chosen by a double-click; each is scaled to 240 x 160 and
// stored as one line of Base64 PNG. Delete (its context menu) removes the
// logo: the column is then stored empty and the placeholder is shown. A file
// that holds no picture is refused with a message; a stored logo that does
// not decode shows the placeholder and stays stored until it is changed.

#include <QImage>
#include <QString>
#include <QWidget>

class CurrentShelter;
class Canvas;
class DatabaseProvider;
class FormLayout;
class MainWindow;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class SelectablePopupMenu;
class Services;

class PrefsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PrefsPage)

public:
    // The logo's frame: every logo is scaled to it.
    static constexpr int kLogoWidth = 240;
    static constexpr int kLogoHeight = 160;

    PrefsPage(MainWindow& window, DatabaseProvider& database, CurrentShelter& shelter,
              Services& services, FormLayout& form, QWidget* parent);
    ~PrefsPage() override;

    // address
    QLabel* lbl_PrefsAddress = nullptr;
    QLabel* lbl_PrefsName = nullptr;
    QLineEdit* tf_PrefsName = nullptr;
    QLabel* lbl_PrefsChairman = nullptr;
    QLineEdit* tf_PrefsChairman = nullptr;
    QLabel* lbl_PrefsStreet = nullptr;
    QLineEdit* tf_PrefsStreet = nullptr;
    QLabel* lbl_PrefsCountry = nullptr;
    SelectablePopupMenu* pm_PrefsCountry = nullptr;
    QLabel* lbl_PrefsZIP = nullptr;
    QLineEdit* tf_PrefsZIP = nullptr;
    QLabel* lbl_PrefsCity = nullptr;
    QLineEdit* tf_PrefsCity = nullptr;
    // organisation data
    QLabel* lbl_PrefsInfos = nullptr;
    QLabel* lbl_PrefsRegister = nullptr;
    QLineEdit* tf_PrefsRegister = nullptr;
    QLabel* lbl_PrefsTaxNo = nullptr;
    QLineEdit* tf_PrefsTaxNo = nullptr;
    QLabel* lbl_PrefsVatID = nullptr;
    QLineEdit* tf_PrefsVatID = nullptr;
    QLabel* lbl_PrefsOthers = nullptr;
    QPlainTextEdit* ta_PrefsOthers = nullptr;
    QLabel* lbl_PrefsPetRegister = nullptr;
    SelectablePopupMenu* pm_PetRegister = nullptr;
    // communication
    QLabel* lbl_PrefsCommunication = nullptr;
    QLabel* lbl_PrefsPhone = nullptr;
    QLineEdit* tf_PrefsPhone = nullptr;
    QLabel* lbl_PrefsFax = nullptr;
    QLineEdit* tf_PrefsFax = nullptr;
    QLabel* lbl_PrefsMobile = nullptr;
    QLineEdit* tf_PrefsMobile = nullptr;
    QLabel* lbl_PrefsMail = nullptr;
    QLineEdit* tf_PrefsMail = nullptr;
    QLabel* lbl_PrefsHomepage = nullptr;
    QLineEdit* tf_PrefsHomepage = nullptr;
    // bank account
    QLabel* lbl_PrefsAccount = nullptr;
    QLabel* lbl_PrefsBank = nullptr;
    QLineEdit* tf_PrefsBank = nullptr;
    QLabel* lbl_PrefsIBAN = nullptr;
    QLineEdit* tf_PrefsIBAN = nullptr;
    QLabel* lbl_PrefsBIC = nullptr;
    QLineEdit* tf_PrefsBIC = nullptr;
    QLabel* lbl_PrefsSEPA = nullptr;
    QLineEdit* tf_PrefsSEPA = nullptr;
    QLabel* lbl_PrefsPaypal = nullptr;
    QLineEdit* tf_PrefsPaypal = nullptr;
    // numbering and logo
    QLabel* lbl_PrefsNumbering = nullptr;
    SelectablePopupMenu* pm_PrefsNumber = nullptr;
    QLabel* lbl_PrefsNumberInfo = nullptr;
    QLabel* lbl_PrefsLogo = nullptr;
    Canvas* cv_Logo = nullptr;
    // the grid's lines
    QFrame* Separator1 = nullptr;
    QFrame* Separator2 = nullptr;
    QFrame* Separator3 = nullptr;
    QFrame* Separator4 = nullptr;
    QFrame* Separator5 = nullptr;
    // Save and Cancel
    QPushButton* pb_SavePrefs = nullptr;
    QPushButton* pb_CancelPrefs = nullptr;

    // The page's part of DoPanel_Prefs: the numbering popup refilled from its
    // value list, every field from the stored row, the logo; Save disabled
    // last and the change flag cleared.
    void fill();
    // Writes the page; false when the database refused (the edits and Save
    // stay, the reason has been shown).
    bool Prefs_Save();

    // The change handler of every field and popup (the text fields, the text
    // area, the country, numbering and registry popups): enables Save and
    // marks the page as holding edits, unless the page is being filled.
    void PrefsField_Change();
    void pb_SavePrefs_Action();
    // Drops the edits and shows the control centre, asking nothing.
    void pb_CancelPrefs_Action();

    void cv_Logo_Paint(QPainter& g);
    void cv_Logo_DropObject(const QMimeData* item);
    // Chooses the logo's file in an open dialog.
    void cv_Logo_DoubleClick(int x, int y);
    bool cv_Logo_ConstructContextualMenu(QMenu* menu, int x, int y);
    bool cv_Logo_ContextualMenuAction(QAction* item);

    // The logo shown (240 x 160; null while the placeholder is shown) and
    // its text as it will be stored (empty for no logo).
    const QImage& logo() const { return mLogo; }
    const QString& logoText() const { return mLogoText; }

private:
    void CreateControls(FormLayout& form);
    // Makes `picture` the logo, scaled to the frame.
    void setLogo(const QImage& picture);
    // Reads the picture file `path` and makes it the logo; a file without a
    // picture is refused with a message.
    void takeLogoFile(const QString& path);

    MainWindow& mWindow;
    QImage mLogo;
    QString mLogoText;
    bool mFilling = false;

    DatabaseProvider& mDatabase;
    CurrentShelter& mShelter;
    Services& mServices;
};
