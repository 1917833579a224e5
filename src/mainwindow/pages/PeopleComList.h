#pragma once

// The communication entries of the person record's "Person" tab: the list
// lb_Communication (kind and number of each entry of the shown person, the
// entry's GUID as the row tag) with its "+" / "-" button sg_Communication.
//
// A double-click, Return, keypad Enter or Space opens the selected entry in
// the communication-entry dialog; "+" adds one, "-" deletes the selected one
// after a question (disabled while the person is new and nothing is
// selected). The context menu offers Edit, "establish contact" and Delete:
// an e-mail address opens as a mail link of the bare address, a phone or
// mobile number as a telephone link, anything else as a web address; what
// is none of these is refused with a beep. Entries are written at once by
// the dialog or the delete, not by the page's Save.

#include <QObject>
#include <QString>

class DatabaseProvider;
class DialogFactory;
class FormLayout;
class MainWindow;
class PeoplePage;
class QAction;
class QMenu;
class QUrl;
class QWidget;
class SegmentedButton;
class Services;
class myListBox;

class PeopleComList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(PeopleComList)

public:
    PeopleComList(MainWindow& window, DatabaseProvider& database, Services& services,
                  DialogFactory& dialogs, PeoplePage& page, FormLayout& form, QWidget* tab);
    ~PeopleComList() override;

    myListBox* lb_Communication = nullptr;
    SegmentedButton* sg_Communication = nullptr;

    // Refills the list for the shown person; no row selected afterwards.
    void LoadCommunication();

    void lb_Communication_DoubleClick();
    void lb_Communication_Change();
    bool lb_Communication_ConstructContextualMenu(QMenu* menu, int row);
    bool lb_Communication_ContextualMenuAction(QAction* item);
    void sg_Communication_Open();
    void sg_Communication_Pressed(int index);

    // The link that "establish contact" opens for an entry of `kind` (of
    // either language's communication list, letter case ignored) and
    // `number`; an invalid URL when the entry makes none.
    static QUrl contactLink(const QString& kind, const QString& number);

private:
    void establishContact();
    // Deletes the selected entry after the question; `fromMenu` chooses the
    // text of a failure.
    void deleteSelected(bool fromMenu);
    QString selectedGuid() const;

    MainWindow& mWindow;
    DatabaseProvider& mDatabase;
    Services& mServices;
    DialogFactory& mDialogs;
    PeoplePage& mPage;
};
