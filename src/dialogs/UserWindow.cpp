/*
 * Edits one user account: its login, its mail account and its rights in five areas. After
 * construction the caller runs NewUser or EditUser, which set the GUID and salt that a save relies
 * on. Changes to the fields and boxes enable Save; saving validates, hashes a new password, puts
 * the SMTP password in the secret store or keeps the stored one, writes the row, announces the
 * change and closes. A failed check or database write leaves the dialog open with its input. The
 * test mail runs beside this, using the current field contents without saving them, and reports
 * through the MailSocket handlers.
 */
#include "dialogs/UserWindow.h"

#include "app/AppCore.h"
#include "app/MailSocket.h"
#include "app/PasswordHash.h"
#include "app/SmtpSecrets.h"
#include "app/TableChanges.h"
#include "base/Guard.h"
#include "base/Guid.h"
#include "base/Services.h"
#include "controls/ErrorProvider.h"
#include "controls/FormChecks.h"
#include "controls/FormLayout.h"
#include "db/UserStore.h"
#include "db/WriteErrors.h"
#include "dialogs/DialogParts.h"
#include "dialogs/Sheet.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/UsersStrings.h"

#include <QCheckBox>
#include <QFrame>
#include <QPointer>
#include <QRegularExpression>

using namespace FormAnchors;

namespace {

// The rights level of a row whose highest checked box is `level`.
constexpr int kLevelValue[UserWindow::kLevels] = {1, 3, 7, 15};

// The number at the start of `text` (blanks before it skipped), 0 when there
// is none: "587" 587, "25.9" 25.9, "12abc" 12, "abc" 0.
double leadingNumber(const QString& text) {
    // An exponent counts only when it has digits: "1e3x" gives 1000, "5e" gives 5. A comma ends
    // the number, so "25,9" gives 25. Being static, the pattern is built once for all calls.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text = {},
                    const QString& help = {}) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setToolTip(help);
    return box;
}

QFrame* separator(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

UserWindow::UserWindow(Hosted<DatabaseProvider> on, Services& services, TableChanges& changes,
                       QWidget* parent)
    : QDialog(parent), mDatabase(on.source), mServices(services), mChanges(changes),
      mHost(on.host) {
    // Layout creates mContent, the parent of the controls that CreateControls builds, so the two
    // calls can't be swapped.
    Layout();
    CreateControls();
}

UserWindow::~UserWindow() = default;

void UserWindow::Layout() {
    setObjectName(QStringLiteral("UserWindow"));
    setWindowTitle(Strings::kUser());
    // No close, minimise or maximise button: Save or Cancel end the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    makeSheet(*this);
    // The shared menu bar above the designed area; the size stays fixed.
    mContent = DialogParts::contentBelowMenuBar(*this, QSize(kWidth, kHeight), mHost.menuBar());
}

// Builds the controls from top to bottom, then the socket and the error marks, and connects most
// signals at the very end, when the widgets their handlers touch exist. The rights boxes are the
// exception: they are connected as they are made.
void UserWindow::CreateControls() {
    mForm = new FormLayout(mContent, kWidth, kHeight);
    QWidget* const c = mContent;
    FormLayout& form = *mForm;
    using DialogParts::label;

    // ---- the account
    lbl_Active = label(c, "lbl_Active", Strings::kUser_Active());
    form.place(lbl_Active, 20, 20, 100, 20, L | T);
    cb_Active = checkBox(c, QStringLiteral("cb_Active"), Strings::kUser_ActiveInfo(),
                         Strings::kUser_ActiveHelp());
    form.place(cb_Active, 132, 20, 448, 20, L | T, 1);
    lbl_Admin = label(c, "lbl_Admin", Strings::kUser_Admin());
    form.place(lbl_Admin, 20, 52, 100, 21, L | T);
    cb_Admin = checkBox(c, QStringLiteral("cb_Admin"), Strings::kUser_AdminInfo(),
                        Strings::kUser_AdminHelp());
    form.place(cb_Admin, 132, 52, 448, 21, L | T, 3);
    lbl_Name = label(c, "lbl_Name", Strings::kUser_Name());
    form.place(lbl_Name, 20, 86, 100, 20, L | T);
    tf_Name = DialogParts::textField(c, "tf_Name", Strings::kUser_NameHelp());
    form.place(tf_Name, 132, 85, 200, 22, L | T, 9);
    lbl_Password = label(c, "lbl_Password", Strings::kUser_Password());
    form.place(lbl_Password, 20, 118, 100, 20, L | T);
    tf_Password = DialogParts::textField(c, "tf_Password", Strings::kUser_PasswordHelp());
    tf_Password->setEchoMode(QLineEdit::Password);
    // Reached by a click only: Tab goes from the name to the e-mail address.
    form.place(tf_Password, 132, 119, 200, 22, L | T, 11, NoTabStop);
    tf_Password->setFocusPolicy(Qt::ClickFocus);
    lbl_PW = label(c, "lbl_PW", Strings::kUser_PW(), Qt::AlignLeft | Qt::AlignTop);
    lbl_PW->setWordWrap(true);
    QFont italic = lbl_PW->font();
    italic.setItalic(true);
    lbl_PW->setFont(italic);
    lbl_PW->setStyleSheet(QStringLiteral("color: #666666;"));
    form.place(lbl_PW, 20, 152, 560, 90, L | T);
    Separator1 = separator(c, "Separator1");
    form.place(Separator1, 20, 245, 560, 13, L | T);

    // ---- the mail account
    lbl_eMail = label(c, "lbl_eMail", Strings::kUser_eMail());
    form.place(lbl_eMail, 20, 270, 100, 20, L | T);
    tf_eMail = DialogParts::textField(c, "tf_eMail", Strings::kUser_eMailHelp());
    form.place(tf_eMail, 132, 270, 448, 22, L | T, 14);
    lbl_Server = label(c, "lbl_Server", Strings::kUser_Server());
    form.place(lbl_Server, 20, 304, 100, 20, L | T);
    tf_Server = DialogParts::textField(c, "tf_Server", Strings::kUser_ServerHelp());
    form.place(tf_Server, 132, 304, 448, 22, L | T, 16);
    lbl_User = label(c, "lbl_User", Strings::kUser_User());
    form.place(lbl_User, 20, 338, 100, 20, L | T);
    tf_User = DialogParts::textField(c, "tf_User", Strings::kUser_UserHelp());
    form.place(tf_User, 132, 338, 284, 22, L | T, 18);
    lbl_Port = label(c, "lbl_Port", Strings::kUser_Port());
    form.place(lbl_Port, 428, 338, 60, 20, L | T);
    tf_Port = DialogParts::textField(c, "tf_Port", Strings::kUser_PortHelp());
    form.place(tf_Port, 500, 338, 80, 22, L | T, 20);
    lbl_SMTPPassword = label(c, "lbl_SMTPPassword", Strings::kUser_SMTPPassword());
    form.place(lbl_SMTPPassword, 20, 372, 100, 20, L | T);
    tf_SMTPPassword =
        DialogParts::textField(c, "tf_SMTPPassword", Strings::kUser_SMTPPasswordHelp());
    tf_SMTPPassword->setEchoMode(QLineEdit::Password);
    form.place(tf_SMTPPassword, 132, 372, 140, 22, L | T, 22);
    lbl_Status = label(c, "lbl_Status", QString());
    form.place(lbl_Status, 284, 373, 188, 20, L | T | R);
    pb_SMTPTest =
        DialogParts::button(c, "pb_SMTPTest", Strings::kUser_Test(), Strings::kUser_TestHelp());
    form.place(pb_SMTPTest, 484, 373, 96, 20, T | R, 24);
    // Hidden until the SMTP password field changes. EditUser setting a non-empty password counts
    // as such a change, so an account with a loaded password offers the test straight away.
    pb_SMTPTest->hide();
    Separator2 = separator(c, "Separator2");
    form.place(Separator2, 20, 406, 560, 13, L | T);

    // ---- the rights
    const struct {
        QLabel** label;
        const char* name;
        QString text;
        int left;
    } headings[] = {{&lbl_View, "lbl_View", Strings::kUser_View(), 132},
                    {&lbl_Edit, "lbl_Edit", Strings::kUser_Edit(), 244},
                    {&lbl_New, "lbl_New", Strings::kUser_New(), 356},
                    {&lbl_Delete, "lbl_Delete", Strings::kUser_Delete(), 468}};
    for (const auto& heading : headings) {
        *heading.label = label(c, heading.name, heading.text, Qt::AlignCenter);
        form.place(*heading.label, heading.left, 431, 100, 20, L | T);
    }
    // Each entry holds the addresses of the member pointers to fill, so one loop can build the
    // whole grid and still leave every box reachable by its own name. The tab numbers don't follow
    // the order on screen: People starts at 50, although it stands below Medic, which starts at
    // 102.
    const struct {
        QLabel** label;
        const char* labelName;
        QString text;
        const char* area;
        QCheckBox** boxes[kLevels];
        int top;
        int firstTab;
    } rows[kAreas] = {
        {&lbl_UXMedic,
         "lbl_UXMedic",
         Strings::kUser_UXMedic(),
         "Medic",
         {&cb_UXMedicView, &cb_UXMedicEdit, &cb_UXMedicNew, &cb_UXMedicDelete},
         453,
         102},
        {&lbl_UXFoster,
         "lbl_UXFoster",
         Strings::kUser_UXFoster(),
         "Foster",
         {&cb_UXFosterView, &cb_UXFosterEdit, &cb_UXFosterNew, &cb_UXFosterDelete},
         473,
         107},
        {&lbl_UXPeople,
         "lbl_UXPeople",
         Strings::kUser_UXPeople(),
         "People",
         {&cb_UXPeopleView, &cb_UXPeopleEdit, &cb_UXPeopleNew, &cb_UXPeopleDelete},
         493,
         50},
        {&lbl_UXPet,
         "lbl_UXPet",
         Strings::kUser_UXPet(),
         "Pet",
         {&cb_UXPetView, &cb_UXPetEdit, &cb_UXPetNew, &cb_UXPetDelete},
         513,
         70},
        {&lbl_UXPrefs,
         "lbl_UXPrefs",
         Strings::kUser_UXPrefs(),
         "Prefs",
         {&cb_UXPrefsView, &cb_UXPrefsEdit, &cb_UXPrefsNew, &cb_UXPrefsDelete},
         533,
         75},
    };
    static const char* const kLevelNames[kLevels] = {"View", "Edit", "New", "Delete"};
    static constexpr int kBoxLeft[kLevels] = {172, 284, 396, 508};
    // The position of an entry in rows is used as its Area value, so the entries must stand in the
    // order of that enum. Otherwise loadLevel and level would read and set the boxes of another
    // area.
    for (int area = 0; area < kAreas; ++area) {
        const auto& row = rows[area];
        *row.label = label(c, row.labelName, row.text);
        DialogParts::placeLabel(form, *row.label, 20, row.top, 100, 20, L | T, 0);
        for (int level = 0; level < kLevels; ++level) {
            QCheckBox* box =
                checkBox(c, QStringLiteral("cb_UX%1%2")
                                .arg(QLatin1String(row.area), QLatin1String(kLevelNames[level])));
            *row.boxes[level] = box;
            // The same box is stored a second time by area and level; loadLevel, level and
            // Rights_Action work on this grid and not on the named members.
            mRights[area][level] = box;
            form.place(box, kBoxLeft[level], row.top, 20, 20, L | T, row.firstTab + level);
            // Area and level are captured by value because the loop variables are gone when the
            // signal arrives. Rights_Action uses pb_Save, which is created after this loop, so no
            // box may be checked or unchecked in here.
            Guard::connect(box, &QCheckBox::stateChanged, this,
                           [this, area, level] { Rights_Action(Area(area), Level(level)); });
        }
    }

    // ---- buttons
    pb_Cancel = DialogParts::button(c, "pb_Cancel", Strings::kCancel(), Strings::kCancelHelp());
    form.place(pb_Cancel, 400, 568, 88, 20, R | B, 99);
    pb_Save = DialogParts::button(c, "pb_Save", Strings::kSave(), Strings::kSaveHelp());
    pb_Save->setDefault(true);
    pb_Save->setEnabled(false);
    form.place(pb_Save, 500, 568, 80, 20, R | B, 100);

    ErrorProvider1 = new ErrorProvider(this);
    ErrorProvider1->setObjectName(QStringLiteral("ErrorProvider1"));
    ErrorProvider1->SetDisableBlink(false);
    // The member has the same name as its class and hides it inside UserWindow, hence the leading
    // colons wherever the class is meant. With the dialog as parent, the socket is deleted
    // together with it.
    MailSocket = new ::MailSocket(this);
    MailSocket->setObjectName(QStringLiteral("MailSocket"));

    Guard::connect(pb_Save, &QPushButton::clicked, this, &UserWindow::pb_Save_Action);
    Guard::connect(pb_Cancel, &QPushButton::clicked, this, &UserWindow::pb_Cancel_Action);
    Guard::connect(tf_Name, &QLineEdit::textChanged, this, &UserWindow::tf_Name_TextChange);
    Guard::connect(tf_Password, &QLineEdit::textChanged, this, &UserWindow::tf_Password_TextChange);
    Guard::connect(tf_eMail, &QLineEdit::textChanged, this, &UserWindow::tf_eMail_TextChange);
    Guard::connect(tf_Server, &QLineEdit::textChanged, this, &UserWindow::tf_Server_TextChange);
    Guard::connect(tf_User, &QLineEdit::textChanged, this, &UserWindow::tf_User_TextChange);
    Guard::connect(tf_Port, &QLineEdit::textChanged, this, &UserWindow::tf_Port_TextChange);
    Guard::connect(tf_SMTPPassword, &QLineEdit::textChanged, this,
                   &UserWindow::tf_SMTPPassword_TextChange);
    Guard::connect(cb_Active, &QCheckBox::stateChanged, this, &UserWindow::cb_Active_Action);
    Guard::connect(cb_Admin, &QCheckBox::stateChanged, this, &UserWindow::cb_Admin_Action);
    // The lambda drops the handler's bool result; the same goes for SendProgress below.
    Guard::connect(
        ErrorProvider1, &ErrorProvider::MouseDown, this,
        [this](QWidget* source, int x, int y) { ErrorProvider1_MouseDown(source, x, y); });
    Guard::connect(pb_SMTPTest, &QPushButton::clicked, this, &UserWindow::pb_SMTPTest_Action);
    Guard::connect(MailSocket, &::MailSocket::ConnectionEstablished, this,
                   &UserWindow::MailSocket_ConnectionEstablished);
    Guard::connect(MailSocket, &::MailSocket::SendProgress, this,
                   [this](qint64 sent, qint64 left) { MailSocket_SendProgress(sent, left); });
    Guard::connect(MailSocket, &::MailSocket::MessageSent, this,
                   &UserWindow::MailSocket_MessageSent);
    Guard::connect(MailSocket, &::MailSocket::MailSent, this, &UserWindow::MailSocket_MailSent);
    Guard::connect(MailSocket, &::MailSocket::ServerError, this,
                   &UserWindow::MailSocket_ServerError);
    Guard::connect(MailSocket, &::MailSocket::Error, this, &UserWindow::MailSocket_Error);
}

// ---------------------------------------------------------------- opening

void UserWindow::NewUser() {
    // The GUID is made now and not at the insert, because the SMTP password is stored under it
    // before the row is written. The fresh salt is ready for the first password.
    mNew = true;
    mSalt = Guid::make();
    mCurrentUserGUID = Guid::make();
    pb_Save->setEnabled(false);
}

// Loads the account into the fields and returns false when the GUID has no row; the fields then
// stay as they were and Save is disabled. The stored hash and salt are kept in members, as the
// password field isn't filled from them.
bool UserWindow::EditUser(const QString& guid) {
    const std::optional<UserStore::User> user = UserStore(mDatabase.database()).load(guid);
    if (!user) {
        mNew = false;
        pb_Save->setEnabled(false);
        return false;
    }
    mCurrentUserGUID = user->guid;
    tf_Name->setText(user->name);
    tf_eMail->setText(user->email);
    mHash = user->hash;
    mSalt = user->salt;
    // What was loaded is remembered, so that a save can tell an untouched SMTP password from a
    // changed one. The text set in the next line comes from here and not from the database column
    // directly.
    mSmtpLoaded = SmtpSecrets::load(SmtpSecrets::store(), user->guid, user->smtpPassword);
    tf_SMTPPassword->setText(mSmtpLoaded.password);
    tf_Port->setText(user->smtpPort);
    tf_Server->setText(user->smtpServer);
    tf_User->setText(user->smtpUser);
    // Only the exact value 1 checks the box; any other number leaves it unchecked.
    cb_Active->setChecked(user->active == 1);
    cb_Admin->setChecked(user->admin == 1);
    loadLevel(Foster, user->uxFoster);
    loadLevel(Medic, user->uxMedic);
    loadLevel(People, user->uxPeople);
    loadLevel(Pet, user->uxPet);
    loadLevel(Prefs, user->uxPrefs);
    mNew = false;
    // Must come after the fields are filled: setting the texts and boxes above fires the change
    // handlers, which enable Save. Without this line an account just opened would look edited.
    pb_Save->setEnabled(false);
    // An unreadable secret is reported but isn't a failure: the rest of the account is loaded and
    // can be edited, so the result is still true.
    if (mSmtpLoaded.readFailed)
        mServices.message(Strings::kUser_KeychainUnreadable(), QString(), Services::Icon::Caution);
    return true;
}

// Turns a stored rights value into checked boxes, the reverse of level. The value becomes the
// number of boxes to check, counted from View: "7" gives 3, so View, Edit and New are checked and
// Delete is not.
void UserWindow::loadLevel(Area area, const QString& stored) {
    // Compared as text: "5", "31" or a NULL match none and leave the row.
    int levels;
    if (stored == QLatin1String("15"))
        levels = 4;
    else if (stored == QLatin1String("7"))
        levels = 3;
    else if (stored == QLatin1String("3"))
        levels = 2;
    else if (stored == QLatin1String("1"))
        levels = 1;
    else if (stored == QLatin1String("0"))
        levels = 0;
    else
        return;
    // Each change also runs Rights_Action. With "3" in a blank row, Delete and New stay off,
    // checking Edit makes the handler check View too, and the last pass finds View already as
    // wanted.
    for (int level = Delete; level >= View; --level)
        mRights[area][level]->setChecked(level < levels);
}

// Looks from Delete down and lets the highest checked box decide: with View and Edit checked the
// result is 3, with none 0. The lower boxes needn't be looked at, because Rights_Action keeps them
// checked below a higher one.
int UserWindow::level(Area area) const {
    for (int level = Delete; level >= View; --level) {
        if (mRights[area][level]->isChecked())
            return kLevelValue[level];
    }
    return 0;
}

// ---------------------------------------------------------------- edits

void UserWindow::tf_Name_TextChange() {
    // Runs for texts set by code as well as for typing, which is why EditUser disables Save again
    // once it has filled the fields.
    pb_Save->setEnabled(true);
}
void UserWindow::tf_Password_TextChange() {
    pb_Save->setEnabled(true);
}
void UserWindow::tf_eMail_TextChange() {
    pb_Save->setEnabled(true);
}
void UserWindow::tf_Server_TextChange() {
    pb_Save->setEnabled(true);
}
void UserWindow::tf_User_TextChange() {
    pb_Save->setEnabled(true);
}
void UserWindow::tf_Port_TextChange() {
    pb_Save->setEnabled(true);
}
void UserWindow::tf_SMTPPassword_TextChange() {
    // The test needs a password, so its button appears with the first change here. It isn't hidden
    // again when the field is emptied; pb_SMTPTest_Action then marks the fields instead.
    pb_SMTPTest->setVisible(true);
    pb_Save->setEnabled(true);
}
void UserWindow::cb_Active_Action() {
    pb_Save->setEnabled(true);
}
void UserWindow::cb_Admin_Action() {
    pb_Save->setEnabled(true);
}

// Keeps the checked boxes of a row an unbroken run starting at View. Checking New also checks View
// and Edit; unchecking Edit also unchecks New and Delete. The setChecked calls bring the handler
// back for the boxes they change, which ends by itself because a box already in the wanted state
// sends no signal.
void UserWindow::Rights_Action(Area area, Level level) {
    QCheckBox* const* row = mRights[area];
    switch (row[level]->checkState()) {
    case Qt::Checked:
        for (int lower = View; lower < level; ++lower)
            row[lower]->setChecked(true);
        break;
    case Qt::Unchecked:
        for (int higher = level + 1; higher < kLevels; ++higher)
            row[higher]->setChecked(false);
        break;
    case Qt::PartiallyChecked:
        break;
    }
    pb_Save->setEnabled(true);
}

// Shows the message belonging to the marked field that was clicked, so the reason for a mark can
// be read again after the check.
bool UserWindow::ErrorProvider1_MouseDown(QWidget* source, int, int) {
    mServices.message(ErrorProvider1->GetMessage(source));
    return false;
}

// ---------------------------------------------------------------- checks

void UserWindow::Validate() {
    Services& services = mServices;
    // Marks of an earlier run go first: a corrected field is no longer marked.
    ErrorProvider1->ClearAll();
    // An empty password means "leave it as it is" and passes the check below; a typed one needs at
    // least three characters, so "ab" is refused.
    const QString password = tf_Password->text();
    if (!password.isEmpty()) {
        // A new password is told of whether or not the rest passes.
        services.beep();
        services.alert(Services::Icon::Plain, Strings::kWarning_NewPassword(), QString(),
                       Strings::kOkay(), QString(), QString());
    }
    using FormRules::shorterThan;
    mValidate = FormChecks::check(
        mServices, *ErrorProvider1,
        {
            {tf_Name, shorterThan(tf_Name->text(), 3), Strings::kError_UserName()},
            {tf_Password, !password.isEmpty() && shorterThan(password, 3),
             Strings::kError_UserPassword()},
            {tf_eMail, shorterThan(tf_eMail->text(), 3), Strings::kError_UserEmail()},
        });
}

QString UserWindow::ConvertToHex(const QByteArray& data) {
    return PasswordHash::ConvertToHex(data);
}

// ---------------------------------------------------------------- save

void UserWindow::pb_Save_Action() {
    // Covers calls that don't come from a click: with nothing edited there is nothing to save.
    if (!pb_Save->isEnabled())
        return;
    Validate();
    // Validate leaves its result in mValidate, where 0 means that the checks passed.
    if (mValidate != 0) {
        mServices.beep();
        return;
    }

    UserStore::Values values;
    // The values start with the hash and salt in hand, so a save with an empty password field
    // writes the old password data back unchanged.
    values.guid = mCurrentUserGUID;
    values.salt = mSalt;
    values.hash = mHash;
    const QString password = tf_Password->text();
    if (!password.isEmpty()) {
        // An account stored without a salt gets one with its new password.
        if (values.salt.isEmpty())
            values.salt = Guid::make();
        // The hash is made with the very salt that is written beside it. The two belong together:
        // replacing one without the other would make the password impossible to verify.
        values.hash = PasswordHash::make(password, values.salt);
    }
    values.active = cb_Active->isChecked() ? 1 : 0;
    values.admin = cb_Admin->isChecked() ? 1 : 0;
    values.email = tf_eMail->text();
    values.name = tf_Name->text();
    // The port is stored as the number at the start of the text, and a text without one is stored
    // as 0. The range is not checked here, only before a test mail.
    values.smtpPort = leadingNumber(tf_Port->text());
    values.smtpServer = tf_Server->text();
    values.smtpUser = tf_User->text();
    values.uxFoster = level(Foster);
    values.uxMedic = level(Medic);
    values.uxPeople = level(People);
    values.uxPet = level(Pet);
    values.uxPrefs = level(Prefs);

    SecretStore& secrets = SmtpSecrets::store();
    const QString smtpPassword = tf_SMTPPassword->text();
    // When the loaded secret still holds, its column value goes back into the row and the secret
    // store isn't touched. Otherwise keep takes the new text and returns what belongs in the
    // column, so it has to run before the row is written.
    const bool keepStored = mSmtpLoaded.keepsStoredSecret(smtpPassword);
    const SmtpSecrets::Stored kept =
        keepStored ? SmtpSecrets::Stored{mSmtpLoaded.column}
                   : SmtpSecrets::keep(secrets, mCurrentUserGUID, smtpPassword);
    values.smtpPassword = kept.column;

    try {
        UserStore store(mDatabase.database());
        // mNew isn't changed by a failed write, so a second try after an error inserts or updates
        // just as the first did.
        if (mNew)
            store.insert(values);
        else
            store.update(values);
    } catch (const DatabaseError& error) {
        // The dialog stays open with the input, for another try or Cancel.
        mServices.writeFailed(
            WriteErrors::line(mNew ? WriteErrors::Inserting : WriteErrors::Updating,
                              QStringLiteral("user"), {}),
            error);
        return;
    }
    // Taken over only once the row is written; after a failure the members still hold the earlier
    // salt and hash, and the next try starts from those.
    mSalt = values.salt;
    mHash = values.hash;

    bool keychainRefused = kept.keychainRefused;
    // Removes the secret of an emptied field, and only after the row was written, so a failed
    // write can't cost the user the stored password. The order of the conditions matters: forget
    // is called even if no password had been loaded, but its failure is reported only if there was
    // one.
    if (!keepStored && smtpPassword.isEmpty() && !SmtpSecrets::forget(secrets, mCurrentUserGUID) &&
        !mSmtpLoaded.password.isEmpty())
        keychainRefused = true;
    if (keychainRefused)
        mServices.message(Strings::kUser_KeychainRefused(), QString(), Services::Icon::Caution);

    // Announced after the write, so whoever reloads the table finds the new values there.
    mChanges.announce(TableChanges::Table::User);
    accept();
}

void UserWindow::pb_Cancel_Action() {
    reject();
}

// Save and Cancel both end here, since accept and reject call done, and so does Escape through
// reject. Cleanup placed here therefore covers each of these ways out. The socket is stopped
// before the dialog closes, so a test mail under way doesn't outlive it.
void UserWindow::done(int result) {
    Guard::run([&] {
        DialogParts::closingWithEntries(*this, result, pb_Save, mServices);
        MailSocket->abort();
        QDialog::done(result);
    });
}

// ---------------------------------------------------------------- test mail

void UserWindow::pb_SMTPTest_Action() {
    // Sends a mail from the entered address to itself with the settings as typed. It checks in two
    // rounds, first that the fields are filled, then that their contents can be used, and leaves
    // the outcome to the MailSocket handlers.
    Services& services = mServices;
    if (MailSocket->isBusy()) {
        services.beep(); // one test at a time
        return;
    }
    ErrorProvider1->ClearAll();
    // A single field that is too short marks all five: with port "5" and the rest filled in, each
    // of them gets a mark. The shortest port text that passes has two characters, such as "25".
    const bool complete = tf_eMail->text().size() >= 3 && tf_Server->text().size() >= 3 &&
                          tf_User->text().size() >= 3 && tf_Port->text().size() >= 2 &&
                          !tf_SMTPPassword->text().isEmpty();
    if (!complete) {
        ErrorProvider1->ShowError(tf_eMail, Strings::kError_UserEmail(), true);
        for (QLineEdit* field : {tf_Server, tf_User, tf_Port, tf_SMTPPassword})
            ErrorProvider1->ShowError(field, Strings::kError_UserSMTP(), true);
        services.beep();
        return;
    }

    // Nothing that could end a line of the SMTP dialogue or a header goes
    // out, and the server names a host, nothing more.
    const double portNumber = leadingNumber(tf_Port->text());
    // The range is tested before the cast, because converting a double that doesn't fit an int is
    // undefined. "25.9" gives 25, while "0.5", "70000" and "abc" give 0, which stands for no
    // usable port and is marked below.
    const int port = (portNumber >= 1 && portNumber < 65536) ? int(portNumber) : 0;
    bool unsafe = false;
    // Marks a field and goes on, so one attempt shows every field that needs correcting instead of
    // stopping at the first.
    const auto mark = [&](QLineEdit* field, const QString& message) {
        ErrorProvider1->ShowError(field, message, true);
        unsafe = true;
    };
    if (!::MailSocket::isSafeAddress(tf_eMail->text()))
        mark(tf_eMail, Strings::kError_UserEmail());
    if (!::MailSocket::isValidHost(tf_Server->text()))
        mark(tf_Server, Strings::kError_UserSMTP());
    if (!::MailSocket::isSafeText(tf_User->text()))
        mark(tf_User, Strings::kError_UserSMTP());
    if (port == 0)
        mark(tf_Port, Strings::kError_UserSMTP());
    if (!::MailSocket::isSafeText(tf_SMTPPassword->text()))
        mark(tf_SMTPPassword, Strings::kError_UserSMTP());
    if (unsafe) {
        services.beep();
        return;
    }

    ::MailSocket::Settings settings;
    settings.host = tf_Server->text();
    settings.port = port;
    // The connection mode follows from the port alone; the dialog has no field for it.
    settings.mode = ::MailSocket::modeForPort(port);
    settings.user = tf_User->text();
    settings.password = tf_SMTPPassword->text();
    ::MailSocket::Message message;
    message.from = tf_eMail->text();
    message.subject = QStringLiteral("SMTP Test ") + Strings::kSoftware_Version();
    message.body = QStringLiteral(
        "Die Nachricht konnte erfolgreich versendet werden. / The message was sent successfully.");
    message.headers.append({QStringLiteral("X-Mailer"), Strings::kSoftware_Version()});
    message.to = tf_eMail->text();
    // A false result means the sending didn't start, and the beep is the only sign of it.
    // Otherwise the call returns and progress, success or errors arrive later as signals.
    if (!MailSocket->send(settings, message))
        services.beep();
}

// The server's greeting in the status line shows that the connection stands; later progress or
// error texts replace it.
void UserWindow::MailSocket_ConnectionEstablished(const QString& greeting) {
    lbl_Status->setText(greeting);
}

bool UserWindow::MailSocket_SendProgress(qint64 sent, qint64) {
    lbl_Status->setText(QStringLiteral("Sent: ") + QString::number(sent));
    return false;
}

// Nothing is done for the single message; the beep that tells of success comes with MailSent.
void UserWindow::MailSocket_MessageSent() {}

void UserWindow::MailSocket_MailSent() {
    mServices.beep();
}

// Shows the server's own text and leaves out the code. The status line keeps what it last showed,
// unlike in MailSocket_Error.
void UserWindow::MailSocket_ServerError(int, const QString& text) {
    mServices.message(QStringLiteral("Error: ") + text, QString(), Services::Icon::Stop);
}

void UserWindow::MailSocket_Error(int code, const QString& reason) {
    // The server closing the connection is taken as the normal end of a test, so it gets a status
    // text and no message box. The return keeps it away from the error report below.
    if (code == ::MailSocket::kClosedByPeer) {
        lbl_Status->setText(QStringLiteral("eMail send and disconnected"));
        return;
    }
    // Other codes appear twice: the number in the status line, which stays visible, and the number
    // with its reason in a message box.
    const QString text = QStringLiteral("Error: ") + QString::number(code);
    lbl_Status->setText(text);
    mServices.message(text, reason, Services::Icon::Stop);
}
