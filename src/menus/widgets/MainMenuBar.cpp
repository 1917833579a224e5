/*
 * Builds one tree of menu actions for the whole program and gives each window a menu bar that
 * shows it. The actions are shared: every QMenu built from the tree holds the same QAction
 * objects, so a state set once shows in each window. Before a menu drops down, each item is
 * switched on or off by asking who could serve it. A triggered item then goes by its object name
 * to the focused text field, to a method of the active window or to one of the application object.
 * The names given while building are therefore the link between an item and the code it runs, and
 * a menu has to be added before its items.
 */
#include "menus/widgets/MainMenuBar.h"

#include "base/Guard.h"
#include "menus/widgets/WindowsOpenItem.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"
#include "text/strings/PrintStrings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

namespace {

// Becomes null by itself when the application object deletes the bar, its child, so no dangling
// pointer is handed out.
QPointer<MainMenuBar> gShared;

// ---- the Edit menu: standard editing of the focused text field

enum class Edit { Undo, Cut, Copy, Paste, Clear, SelectAll };

// Answers a reference to one table built at the first call. Callers compare constFind() of one
// call with cend() of another, which is valid only because both come from the same container;
// returning a copy would break that.
const QHash<QString, Edit>& editItems() {
    static const QHash<QString, Edit> items = {
        {QStringLiteral("EditUndo"), Edit::Undo},
        {QStringLiteral("EditCut"), Edit::Cut},
        {QStringLiteral("EditCopy"), Edit::Copy},
        {QStringLiteral("EditPaste"), Edit::Paste},
        {QStringLiteral("EditClear"), Edit::Clear},
        {QStringLiteral("EditSelectAll"), Edit::SelectAll},
    };
    return items;
}

// The text field that has the keyboard focus: a line edit (also the one of an
// editable popup), a text area or a plain-text area. (A window showing a web
// page edits it through Edit handlers of its own, which go first.)
QWidget* focusedEditor() {
    QWidget* focus = QApplication::focusWidget();
    // A popup that is not editable has no line edit, so this answers null and the Edit items find
    // no text field.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus))
        return focus;
    return nullptr;
}

// What the standard editing of `editor` allows now. Paste does not look at
// the clipboard: asking it can wait on another program, and pasting nothing
// is harmless.
bool editAllowed(QWidget* editor, Edit command) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A field that hides its input must not put its text on the clipboard: with a selection in
        // a password field Cut and Copy are refused, while Clear, which copies nothing, stays
        // allowed.
        const bool plain = line->echoMode() == QLineEdit::Normal;
        switch (command) {
        case Edit::Undo:
            return !line->isReadOnly() && line->isUndoAvailable();
        case Edit::Cut:
        case Edit::Clear:
            return !line->isReadOnly() && line->hasSelectedText() &&
                   (plain || command == Edit::Clear);
        case Edit::Copy:
            return plain && line->hasSelectedText();
        case Edit::Paste:
            return !line->isReadOnly();
        case Edit::SelectAll:
            return !line->text().isEmpty();
        }
    }
    // These start values stand for "no text area": a null editor or another kind of widget leaves
    // the document null and is refused below.
    QTextDocument* document = nullptr;
    bool readOnly = true;
    bool selection = false;
    if (auto* text = qobject_cast<QTextEdit*>(editor)) {
        document = text->document();
        readOnly = text->isReadOnly();
        selection = text->textCursor().hasSelection();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        document = plain->document();
        readOnly = plain->isReadOnly();
        selection = plain->textCursor().hasSelection();
    }
    if (!document)
        return false;
    switch (command) {
    case Edit::Undo:
        return !readOnly && document->isUndoAvailable();
    case Edit::Cut:
    case Edit::Clear:
        return !readOnly && selection;
    case Edit::Copy:
        return selection;
    case Edit::Paste:
        return !readOnly;
    case Edit::SelectAll:
        return !document->isEmpty();
    }
    return false;
}

// QTextEdit and QPlainTextEdit share these method names but no base class that declares them,
// hence a template rather than one pointer type.
template <typename TextArea> void editTextArea(TextArea* area, Edit command) {
    switch (command) {
    case Edit::Undo:
        area->undo();
        break;
    case Edit::Cut:
        area->cut();
        break;
    case Edit::Copy:
        area->copy();
        break;
    case Edit::Paste:
        area->paste();
        break;
    case Edit::Clear: {
        // textCursor() answers a copy. Removing the selection through it changes the document, and
        // setting it back gives the area the caret that results. The removal can be undone like
        // typed text.
        QTextCursor cursor = area->textCursor();
        cursor.removeSelectedText();
        area->setTextCursor(cursor);
        break;
    }
    case Edit::SelectAll:
        area->selectAll();
        break;
    }
}

void runEdit(QWidget* editor, Edit command) {
    // Asked again here because the item's enabled state dates from the last refresh and the
    // selection may have changed since. It matters most for Clear: without a selection, del() on a
    // line edit would remove the character to the right of the caret.
    if (!editAllowed(editor, command))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        switch (command) {
        case Edit::Undo:
            line->undo();
            break;
        case Edit::Cut:
            line->cut();
            break;
        case Edit::Copy:
            line->copy();
            break;
        case Edit::Paste:
            line->paste();
            break;
        case Edit::Clear:
            line->del(); // with a selection: removes the selection
            break;
        case Edit::SelectAll:
            line->selectAll();
            break;
        }
    } else if (auto* text = qobject_cast<QTextEdit*>(editor)) {
        editTextArea(text, command);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        editTextArea(plain, command);
    }
}

// A handler is the method `bool _<ItemName>_Action()`.
QByteArray handlerName(const QString& itemName) {
    // Latin-1 is enough because item names are plain identifiers: "FileSave" gives
    // "_FileSave_Action". The callers add "()" to get the signature Qt's method lookup expects.
    return QByteArray("_") + itemName.toLatin1() + QByteArray("_Action");
}

// Calls the method of `target` with that signature and answer type, when it
// has one, through the class's own generated call rather than through
// QMetaObject::invokeMethod: an error of the method then reaches the guarded
// caller without passing Qt's code. `answer` receives the method's answer.
bool callMethod(QObject* target, const QByteArray& signature, QMetaType::Type answerType,
                void* answer) {
    // Only methods known to the meta-object are found, so a handler has to be a slot or marked
    // Q_INVOKABLE; a plain member function is invisible here. A null target gives -1 like a
    // missing method.
    const int index = target ? target->metaObject()->indexOfMethod(signature) : -1;
    // The answer is written through an untyped pointer, so the return type must match exactly: a
    // method returning int would write past the caller's bool.
    if (index < 0 || target->metaObject()->method(index).returnType() != answerType)
        return false;
    // By Qt's calling convention slot 0 takes the return value and the parameters follow; the
    // handlers have none. A null slot 0 means that no answer is stored.
    void* arguments[] = {answer};
    target->qt_metacall(QMetaObject::InvokeMetaMethod, index, arguments);
    return true;
}

// Runs `target`'s handler of the item; true when it reports the item handled.
bool runHandler(QObject* target, const QString& itemName) {
    // Stays false when there is no such method. The call stands left of the && so that the answer
    // is read only after the method has written it.
    bool handled = false;
    return callMethod(target, handlerName(itemName) + "()", QMetaType::Bool, &handled) && handled;
}

// A target without this method, or a null one, is passed over silently, so implementing it is
// optional.
void runEnablingHandler(QObject* target) {
    callMethod(target, "Event_EnableMenuItems()", QMetaType::Void, nullptr);
}

} // namespace

QKeySequence menuShortcut(const char* text) {
    // Only the leading "Cmd" is replaced, and only when a plus follows: "Cmd+S" becomes "Ctrl+S",
    // and "Cmd++" becomes "Ctrl++", the plus key itself. In Qt's portable form Ctrl means the
    // Command key on macOS, so one text serves all systems.
    QString portable = QString::fromLatin1(text);
    if (portable.startsWith(QLatin1String("Cmd+")))
        portable.replace(0, 3, QStringLiteral("Ctrl"));
    return QKeySequence::fromString(portable, QKeySequence::PortableText);
}

// ---------------------------------------------------------------- building

MainMenuBar::MainMenuBar(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MainMenuBar"));
    // The order of these calls is the order of the menus in the bar: File, Edit, People, Pet,
    // Windows, Help.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
}

MainMenuBar::~MainMenuBar() = default;

MainMenuBar& MainMenuBar::instance() {
    // The application object becomes the parent and so the owner, which is why it should exist
    // before the first call. existing() is for callers that must not create the bar.
    if (!gShared)
        gShared = new MainMenuBar(QCoreApplication::instance());
    return *gShared;
}

MainMenuBar* MainMenuBar::existing() {
    return gShared.data();
}

QAction* MainMenuBar::addMenu(const QString& parentName, const QString& name, const QString& text) {
    QAction* menu = add(parentName, name, text);
    // The presence of the key, even with an empty list, is what makes the item a menu for
    // isMenu(). Until it is there, append() refuses to hang anything under the item.
    mChildren.insert(menu, {});
    return menu;
}

QAction* MainMenuBar::add(const QString& parentName, const QString& name, const QString& text,
                          const char* shortcut) {
    auto* item = new QAction(this);
    item->setObjectName(name);
    if (text == QLatin1String("-"))
        item->setSeparator(true);
    else
        item->setText(text);
    item->setVisible(true);
    // No item moves to macOS's application menu by its text alone.
    item->setMenuRole(QAction::NoRole);
    if (shortcut) {
        item->setShortcut(menuShortcut(shortcut));
        // Served in every window of the program, not only in the one whose
        // menu bar happens to hold the item.
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    // No parent name means a top-level menu. Otherwise the parent is looked up by name; an unknown
    // name gives null, and append() then leaves the item out of the tree.
    if (parentName.isEmpty())
        mMenus.append(item);
    else
        append(this->item(parentName), item);
    // The lambda holds the bare item pointer; that works because the item is itself the sender, so
    // the connection ends with it.
    if (!item->isSeparator())
        Guard::connect(item, &QAction::triggered, this, [this, item] { dispatch(item); });
    return item;
}

void MainMenuBar::Untitled0() {
    const QString file = QStringLiteral("FileMenu");
    const QString exportMenu = QStringLiteral("FileExport");
    addMenu({}, file, Strings::kMenu_File());
    add(file, QStringLiteral("FileSave"), Strings::kMenu_FileSave(), "Cmd+S");
    add(file, QStringLiteral("UntitledSeparator1"), QStringLiteral("-"));
    add(file, QStringLiteral("FileClose"), Strings::kMenu_FileClose(), "Cmd+W");
    add(file, QStringLiteral("FileBackup"), Strings::kMenu_FileBackup());
    add(file, QStringLiteral("FileSeparator0"), QStringLiteral("-"));
    addMenu(file, exportMenu, Strings::kMenu_FileExport());
    add(exportMenu, QStringLiteral("FileImport"), Strings::kMenu_FileImport());
    add(exportMenu, QStringLiteral("UntitledSeparator4"), QStringLiteral("-"));
    add(exportMenu, QStringLiteral("FileExportPeople"), Strings::kMenu_FileExportPeople());
    add(exportMenu, QStringLiteral("FileExportPet"), Strings::kMenu_FileExportPet());
    add(exportMenu, QStringLiteral("FileExportTreatment"), Strings::kMenu_FileExportTreatment());
    add(exportMenu, QStringLiteral("FileExportMedication"), Strings::kMenu_FileExportMedication());
    add(exportMenu, QStringLiteral("FileExportTest"), Strings::kMenu_FileExportTest());
    add(exportMenu, QStringLiteral("FileExportVaccination"),
        Strings::kMenu_FileExportVaccination());
    add(exportMenu, QStringLiteral("FileExportDiary"), Strings::kMenu_FileExportDiary());
    // The quit role also steers the code below: EnableMenuItems() keeps the item on without
    // looking for a handler, and dispatch() quits directly.
    QAction* quit = add(file, QStringLiteral("FileQuit"), Strings::kMenu_FileQuit(), "Cmd+Q");
    // Qt's quit: the windows close, then the event loop ends; on macOS the item
    // stands in the application menu.
    quit->setMenuRole(QAction::QuitRole);
}

void MainMenuBar::Untitled1() {
    const QString editMenu = QStringLiteral("EditMenu");
    addMenu({}, editMenu, Strings::kMenu_Edit());
    // The names of the commands in this menu must match the keys of editItems(). A name missing
    // there would be treated as an ordinary command and never reach the focused text field.
    add(editMenu, QStringLiteral("EditUndo"), Strings::kMenu_EditUndo(), "Cmd+Z");
    add(editMenu, QStringLiteral("EditSeparator1"), QStringLiteral("-"));
    add(editMenu, QStringLiteral("EditCut"), Strings::kMenu_EditCut(), "Cmd+X");
    add(editMenu, QStringLiteral("EditCopy"), Strings::kMenu_EditCopy(), "Cmd+C");
    add(editMenu, QStringLiteral("EditPaste"), Strings::kMenu_EditPaste(), "Cmd+V");
    add(editMenu, QStringLiteral("EditClear"), Strings::kMenu_EditDelete());
    add(editMenu, QStringLiteral("EditSeparator2"), QStringLiteral("-"));
    add(editMenu, QStringLiteral("EditSelectAll"), Strings::kMenu_EditSelectAll(), "Cmd+A");
}

void MainMenuBar::Untitled2() {
    const QString people = QStringLiteral("PeopleMenu");
    const QString print = QStringLiteral("PeoplePrint");
    const QString pdf = QStringLiteral("PeoplePDF");
    addMenu({}, people, Strings::kMenu_People());
    add(people, QStringLiteral("PeopleNew"), Strings::kMenu_PeopleNew(), "Cmd+Shift+N");
    add(people, QStringLiteral("PeopleFind"), Strings::kMenu_PeopleFind(), "Cmd+Shift+F");
    add(people, QStringLiteral("UntitledSeparator2"), QStringLiteral("-"));
    addMenu(people, print, Strings::kMenu_Print());
    add(print, QStringLiteral("PeoplePrintList"), Strings::kMenu_PeoplePrintList(), "Cmd+Shift+P");
    addMenu(people, pdf, Strings::kMenu_PDF());
    // Shares its text with the print item but takes no shortcut: in Qt two enabled actions with
    // the same application-wide shortcut make it ambiguous, and neither is triggered.
    add(pdf, QStringLiteral("PeoplePDFList"), Strings::kMenu_PeoplePrintList());
}

void MainMenuBar::Untitled3() {
    const QString pet = QStringLiteral("PetMenu");
    addMenu({}, pet, Strings::kMenu_Pet());
    add(pet, QStringLiteral("PetNew"), Strings::kMenu_PetNew(), "Cmd+N");
    add(pet, QStringLiteral("PetFind"), Strings::kMenu_PetFind(), "Cmd+F");
    add(pet, QStringLiteral("UntitledSeparator3"), QStringLiteral("-"));

    // The Print and PDF submenus hold the same reports; only printing the
    // data sheet has a shortcut.
    struct Report {
        // The two item names of one row, for the Print and the PDF submenu. They differ because
        // item() finds an action by name and the name selects the handler.
        const char* print;
        const char* pdf;
        // Null marks the separator row: the loops below then pass "-", which add() turns into a
        // separator.
        QString (*text)(const QString&);
        const char* shortcut;
    };
    const Report reports[] = {
        {"PetPrintList", "PetPDFList", Strings::kMenu_PetPrintList, nullptr},
        {"PetPrintIntake", "PetPDFIntake", Strings::kMenu_PetPrintIntake, nullptr},
        {"PetPrintRehome", "PetPDFRehome", Strings::kMenu_PetPrintRehome, nullptr},
        {"UntitledSeparator", "UntitledSeparator0", nullptr, nullptr},
        {"PetPrintData", "PetPDFData", Strings::kMenu_PetPrintData, "Cmd+P"},
        {"PetPrintTreatment", "PetPDFTreatment", Strings::kMenu_PetPrintTreatment, nullptr},
        {"PetPrintMedic", "PetPDFMedic", Strings::kMenu_PetPrintMedic, nullptr},
        {"PetPrintTest", "PetPDFTest", Strings::kMenu_PetPrintTest, nullptr},
        {"PetPrintDiary", "PetPDFDiary", Strings::kMenu_PetPrintDiary, nullptr},
    };
    const QString print = QStringLiteral("PetPrint");
    const QString pdf = QStringLiteral("PetPDF");
    addMenu(pet, print, Strings::kMenu_Print());
    for (const Report& report : reports)
        add(print, QString::fromLatin1(report.print),
            report.text ? report.text({}) : QStringLiteral("-"), report.shortcut);
    addMenu(pet, pdf, Strings::kMenu_PDF());
    for (const Report& report : reports)
        add(pdf, QString::fromLatin1(report.pdf),
            report.text ? report.text({}) : QStringLiteral("-"));
}

void MainMenuBar::Untitled4() {
    const QString windows = QStringLiteral("WindowsMenu");
    addMenu({}, windows, Strings::kMenu_Windows());
    add(windows, QStringLiteral("WindowMinimize"), Strings::kMenu_Minimize(), "Cmd+M");
    add(windows, QStringLiteral("WindowZoom"), Strings::kMenu_Zoom(), "Cmd++");
    add(windows, QStringLiteral("WindowSize"), Strings::kMenu_WindowsSize(), "Cmd+-");
    add(windows, QStringLiteral("UntitledSeparator5"), QStringLiteral("-"));
    // The entries of the open windows follow (App::WindowOpen).
}

void MainMenuBar::Untitled5() {
    const QString help = QStringLiteral("HelpMenu");
    addMenu({}, help, Strings::kMenu_Help());
    // These three stand in the application menu on macOS.
    add(help, QStringLiteral("HelpAbout"), Strings::kMenu_HelpAbout(), "Cmd+I")
        ->setMenuRole(QAction::AboutRole);
    add(help, QStringLiteral("HelpWebsite"), Strings::kMenu_HelpWebsite())
        ->setMenuRole(QAction::ApplicationSpecificRole);
    add(help, QStringLiteral("HelpPrefs"), Strings::kMenu_HelpPrefs(), "Cmd+,")
        ->setMenuRole(QAction::ApplicationSpecificRole);
    add(help, QStringLiteral("HelpSeparator0"), QStringLiteral("-"));
    add(help, QStringLiteral("HelpHelp"), Strings::kMenu_HelpHelp());
}

// ---------------------------------------------------------------- the tree

QAction* MainMenuBar::item(const QString& name) const {
    // Qt's findChild() takes a null name as a match for any child, so an empty name is turned away
    // first.
    if (name.isEmpty())
        return nullptr;
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

QAction* MainMenuBar::Child(const QString& name) const {
    // Searches the top-level menus only; item() finds entries at every depth, since all actions
    // are direct children of this object.
    for (QAction* menu : mMenus) {
        if (menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

QList<QAction*> MainMenuBar::children(const QAction* menu) const {
    // An item that is not a menu gives an empty list. The answer is a separate list, so a caller
    // may go through it while the tree changes.
    return mChildren.value(menu);
}

QAction* MainMenuBar::parentOf(const QAction* item) const {
    return mParents.value(item);
}

bool MainMenuBar::isMenu(const QAction* item) const {
    return mChildren.contains(item);
}

QList<QAction*> MainMenuBar::allItems() const {
    QList<QAction*> items;
    // A lambda cannot call itself by name, so it is held in a std::function. The walk puts each
    // menu before its children: FileMenu, FileSave, and so on, with the items of FileExport
    // straight after FileExport.
    std::function<void(QAction*)> walk = [&](QAction* node) {
        items.append(node);
        for (QAction* child : mChildren.value(node))
            walk(child);
    };
    for (QAction* menu : mMenus)
        walk(menu);
    return items;
}

void MainMenuBar::append(QAction* menu, QAction* item) {
    if (!menu || !item || !isMenu(menu))
        return;
    // Ownership moves to this object, which also makes the item findable by item(), as that looks
    // at direct children only.
    item->setParent(this);
    mChildren[menu].append(item);
    mParents.insert(item, menu);
    Guard::connect(item, &QObject::destroyed, this, &MainMenuBar::forget);
    // Menus already built for open windows do not follow the tree by themselves, so the new action
    // is added to each one still alive. Entries of closed windows are null and skipped.
    for (const QPointer<QMenu>& view : std::as_const(mViews[menu])) {
        if (view)
            view->addAction(item);
    }
}

void MainMenuBar::forget(QObject* item) {
    // A deleted item has already left the menus that showed it.
    QAction* menu = mParents.take(item);
    if (menu)
        mChildren[menu].removeIf([item](const QAction* child) { return child == item; });
}

// ---------------------------------------------------------------- windows

QMenuBar* MainMenuBar::createMenuBar(QWidget* window) {
    // The window owns the bar, and the bar owns its menus, so they go with the window; the actions
    // belong to the shared tree and stay.
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenuBar"));
    for (QAction* menu : std::as_const(mMenus))
        bar->addMenu(buildMenu(menu, bar));
    return bar;
}

QMenu* MainMenuBar::buildMenu(QAction* menu, QWidget* parent) {
    auto* view = new QMenu(menu->text(), parent);
    view->setObjectName(menu->objectName());
    view->menuAction()->setObjectName(menu->objectName());
    for (QAction* child : mChildren.value(menu)) {
        // A submenu gets a view of its own for each window, since a QMenu belongs to one parent;
        // an ordinary action can stand in many menus at once.
        if (isMenu(child))
            view->addMenu(buildMenu(child, view));
        else
            view->addAction(child);
    }
    // Submenus are connected too, so the states are worked out anew each time any of these menus
    // opens.
    Guard::connect(view, &QMenu::aboutToShow, this, &MainMenuBar::EnableMenuItems);
    // Taken only after the loop, because building submenus inserts entries of their own into
    // mViews and could invalidate an earlier reference. Views of closed windows are dropped here,
    // which keeps the list from growing with every window opened.
    auto& views = mViews[menu];
    views.removeIf([](const QPointer<QMenu>& gone) { return gone.isNull(); });
    views.append(view);
    return view;
}

// ---------------------------------------------------------------- commands

bool MainMenuBar::hasHandler(const QObject* target, const QString& itemName) {
    // Checks that the method exists without calling it, so enabling an item has no side effects.
    return target && target->metaObject()->indexOfMethod(handlerName(itemName) + "()") >= 0;
}

void MainMenuBar::EnableMenuItems() {
    // The front window: the active one (an open menu does not change it).
    QWidget* front = QApplication::activeWindow();
    QObject* application = QCoreApplication::instance();
    QWidget* editor = focusedEditor();
    for (QAction* item : allItems()) {
        if (item->isSeparator() || isMenu(item))
            continue;
        const QString name = item->objectName();
        bool served = false;
        // Entries of open windows and Quit need no handler to be on. Edit items depend on the
        // focused field alone at this point, and all others on a handler in the front window or
        // the application.
        if (qobject_cast<WindowsOpenItem*>(item) || item->menuRole() == QAction::QuitRole)
            served = true;
        else if (const auto edit = editItems().constFind(name); edit != editItems().cend())
            served = editor && editAllowed(editor, *edit);
        else
            served = hasHandler(front, name) || hasHandler(application, name);
        item->setEnabled(served);
    }
    // These run after the loop because it sets every ordinary item and would overwrite their
    // choices. The application comes second and so has the last word.
    runEnablingHandler(front);
    runEnablingHandler(application);
}

// With the About window in front, Cmd+M triggers "WindowMinimize"; the lookup finds its
// _WindowMinimize_Action(), and a true answer ends the search. If the window has no such method or
// answers false, the application object is asked next.
void MainMenuBar::dispatch(QAction* item) {
    if (!item->isEnabled())
        return;
    const QString name = item->objectName();
    if (item->menuRole() == QAction::QuitRole) {
        QCoreApplication::quit();
        return;
    }
    // For an Edit item the search ends here: after the window's own handler only the focused text
    // field is tried, never the application's handlers.
    if (const auto edit = editItems().constFind(name); edit != editItems().cend()) {
        // A window that edits something of its own (a web page) goes first.
        if (runHandler(QApplication::activeWindow(), name))
            return;
        if (QWidget* editor = focusedEditor())
            runEdit(editor, *edit);
        return;
    }
    if (runHandler(QApplication::activeWindow(), name))
        return;
    // The last stop: the answer is ignored, and an item nobody handles does nothing.
    runHandler(QCoreApplication::instance(), name);
}
