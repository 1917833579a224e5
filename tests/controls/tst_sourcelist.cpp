// The side bar's source list: building its tree and the misuse codes, rows
// and items both ways with sections and items collapsed, expanding and
// collapsing with the section state in the preferences, the selection events,
// the click zones of labels, triangles and buttons, and dragging children to
// reorder them.

#include "controls/TQSourceList.h"

#include "FakeServices.h"
#include "Patience.h"
#include "TestHome.h"
#include "app/ModernPreferences.h"
#include "mainwindow/NavigationState.h"
#include "text/strings/GeneralStrings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The list with the members that its events keep, opened for the tests.
class ProbeList : public TQSourceList {
public:
    using TQSourceList::CollapsedDisclosedTriangle;
    using TQSourceList::EjectIcon;
    using TQSourceList::Event_CellClick;
    using TQSourceList::Event_DragReorderRows;
    using TQSourceList::Event_DragRow;
    using TQSourceList::Event_MouseDown;
    using TQSourceList::ExpandedDisclosedTriangle;
    using TQSourceList::HasFocus;
    using TQSourceList::ItemBeingDragged;
    using TQSourceList::ItemUnderMouse;
    using TQSourceList::LastRowInvalidated;
    using TQSourceList::MouseX;
    using TQSourceList::MouseY;
    using TQSourceList::Root;

    // Keeps its sections' state where the main window's side bar keeps it,
    // telling a failed save through the test's services.
    explicit ProbeList(QWidget* parent = nullptr) : TQSourceList(parent) {
        // The callback runs for each section state the list wants kept, and Services::get() is
        // asked at that moment. A list may therefore be built at any time, but FakeServices has to
        // exist before a section is expanded or collapsed by name.
        setSectionStore([](const QString& name, bool expanded) {
            NavigationState::store(Services::get(), name, expanded);
        });
    }
};

// AppendItem refuses an item without an icon, so the test items need one. A QPixmap needs the
// application object that QTEST_MAIN creates, so this has to stay a function and must not become a
// constant at namespace level.
QPixmap icon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkCyan);
    return pixmap;
}

// The item comes back as a plain pointer without an owner. Tests in which the list accepts it
// never delete it. Tests in which the list must refuse it wrap it in a unique_ptr, so that it is
// freed when the operation ends.
TQSourceListItem* newItem(const QString& name) {
    auto* item = new TQSourceListItem;
    item->Name = name;
    item->Icon = icon();
    return item;
}

// The tree as text: one line per node, indented by depth, "-" for a collapsed
// node that has children.
QString dump(const TQSourceListItem* node, int depth = 0) {
    // The walk goes through Children and not through the rows, so it also shows nodes hidden below
    // a collapsed parent. Together with rows() this tells a change of the tree from a change of
    // the display. The node passed in is not printed itself, only what lies below it.
    QString text;
    for (const TQSourceListItemPtr& child : node->Children) {
        // Two spaces stand for each level, so a collapsed A1 below Alpha reads "  A1 -". A node
        // without children never gets the mark, whatever its state, because its state shows
        // nowhere in the rows.
        text +=
            QString(depth * 2, QLatin1Char(' ')) + child->Name +
            (child->Children.isEmpty() || child->Expanded() ? QString() : QStringLiteral(" -")) +
            QLatin1Char('\n') + dump(child.get(), depth + 1);
    }
    return text;
}

// These are the texts the list box holds at the moment. They can lag behind the tree until a
// rebuild, and several tests rely on seeing just that.
QStringList rows(const TQSourceList& list) {
    QStringList texts;
    for (int row = 0; row < list.ListCount(); ++row)
        texts.append(list.List(row));
    return texts;
}

// The pointer is borrowed: the parent's Children keep the node alive. Neither the parent nor the
// index is checked, so the section has to exist and the tree must have the shape that the caller
// expects.
TQSourceListItem* child(TQSourceListItem* parent, int index) {
    return parent->Children.at(index).get();
}

// Alpha (collapsible): A1 (A1a, A1b (A1b-i)), A2; Beta (fixed): B1.
// Every node expanded.
void fill(TQSourceList& list) {
    // After the name come three flags: collapsible, whether children may be reordered by dragging,
    // and whether to skip the rebuild of the rows. Alpha allows the first two; Beta allows
    // neither. Both calls rebuild at once.
    list.AppendSection(QStringLiteral("Alpha"), true, true, false);
    list.AppendSection(QStringLiteral("Beta"), false, false, false);
    // The order of these calls matters, because the indexes count the children present at that
    // moment. With -1, -1 an item goes to Level 1. With 0, -1 it goes below the first child, A1.
    // With 0, 1 it goes below A1's second child, A1b, which must have been appended before.
    list.AppendItem(newItem(QStringLiteral("A1")), QStringLiteral("Alpha"), -1, -1, false);
    list.AppendItem(newItem(QStringLiteral("A2")), QStringLiteral("Alpha"), -1, -1, false);
    list.AppendItem(newItem(QStringLiteral("A1a")), QStringLiteral("Alpha"), 0, -1, false);
    list.AppendItem(newItem(QStringLiteral("A1b")), QStringLiteral("Alpha"), 0, -1, false);
    list.AppendItem(newItem(QStringLiteral("A1b-i")), QStringLiteral("Alpha"), 0, 1, false);
    list.AppendItem(newItem(QStringLiteral("B1")), QStringLiteral("Beta"), -1, -1, false);
    // AppendItem leaves an item's Expanded state as it was, so A1 has to be opened here, and the
    // first argument carries this down to A1b. The rows are then Alpha 0, A1 1, A1a 2, A1b 3,
    // A1b-i 4, A2 5, Beta 6, B1 7. Many tests below use these numbers directly, so a change to
    // this tree moves them all.
    list.ExpandItemAtIndex(true, QStringLiteral("Alpha"), 0, -1);
}

// Everything the list tells its owner, in order, as "Signal:item".
class Recorder {
public:
    // The connections keep the address of this Recorder and last as long as the list does. A
    // Recorder must therefore not be copied or moved, and the list must send none of these signals
    // after it has gone. Events from before its construction are not recorded, so tests create it
    // after their preparations.
    explicit Recorder(TQSourceList& list) {
        // Makes one slot for each signal that carries an item. Only the pointer to the name is
        // kept, so it has to be a string literal. An event without an item is written with "-", as
        // in "Expanded:-" for a row that does not exist.
        const auto named = [this](const char* name) {
            return [this, name](TQSourceListItem* item) {
                events.append(QString::fromLatin1(name) + QLatin1Char(':') +
                              (item ? item->Name : QStringLiteral("-")));
            };
        };
        QObject::connect(&list, &TQSourceList::SelectedItem, named("Selected"));
        QObject::connect(&list, &TQSourceList::ClickedButton, named("Button"));
        QObject::connect(&list, &TQSourceList::ClickedEjectButton, named("Eject"));
        QObject::connect(&list, &TQSourceList::CollapsedItem, named("Collapsed"));
        QObject::connect(&list, &TQSourceList::ExpandedItem, named("Expanded"));
        QObject::connect(&list, &TQSourceList::ContextualClickedItem, named("Context"));
        QObject::connect(&list, &TQSourceList::DoubleClickedItem, named("Double"));
        QObject::connect(&list, &TQSourceList::DraggingItem, named("Dragging"));
        // This signal carries no item, so it cannot use named(); its entry has no colon and no
        // item name.
        QObject::connect(&list, &TQSourceList::NoSelection,
                         [this] { events.append(QStringLiteral("NoSelection")); });
    }
    // One list for all signals, so that a comparison also checks their order, such as
    // "Button:Button" before "Selected:Button". It only grows; a test with several steps clears it
    // in between.
    QStringList events;
};

using Operation = std::function<void(ProbeList&)>;

// In clickZones_data() a negative x is added to the list's width, so with 208 an x of -30 becomes
// 178. The height of 400 leaves room for sixteen rows of 24, so the trees here need no scrolling.
constexpr int kWidth = 208;

} // namespace

// Lets addColumn and QFETCH carry an Operation in a QVariant. The macro specialises a template of
// Qt, so it has to stand outside the unnamed namespace, after the type is declared.
Q_DECLARE_METATYPE(Operation)

class TestSourceList : public QObject {
    Q_OBJECT

private:
    // One set of services serves the whole class, from initTestCase() to cleanupTestCase(). The
    // messages that the program would show to the user collect in it, and tests read them to see
    // whether a save failed.
    std::unique_ptr<FakeServices> mServices;

    // A shown list of kWidth x 400 with the tree of fill(), the pointer parked
    // outside it.
    std::unique_ptr<ProbeList> shownList(int style = 0) {
        // The list comes back without sections; each caller adds its tree afterwards, with fill()
        // or by hand. The style is set before the list is shown, so it holds from the first
        // painting on.
        auto list = std::make_unique<ProbeList>();
        list->Style = style;
        list->resize(kWidth, 400);
        list->show();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // pointer. A list that never appears is told by a null pointer instead, and every caller
        // has to check it before going on.
        if (!WAITED_FOR_EXPOSED(list.get()))
            return nullptr;
        return list;
    }

    // A press of `button` at (x, y) within `row`, after the pointer has moved
    // there, as the user's hand does it.
    static void clickAt(ProbeList& list, int row, int x, int y,
                        Qt::MouseButton button = Qt::LeftButton) {
        // Row and y become one position in the viewport: row 5 with y 12 gives 5 * 24 + 12 = 132.
        // This holds only while the list is not scrolled.
        const QPoint at(x, row * list.DefaultRowHeight() + y);
        // The system drops a move to where the pointer already is.
        QTest::mouseMove(list.viewport(), at + QPoint(1, 1));
        // This second move brings the pointer to the exact spot. The list finds the pressed row
        // through the position it remembers from moves, MouseX and MouseY, so a press without a
        // move would be judged by an old position.
        QTest::mouseMove(list.viewport(), at);
        QTest::mouseClick(list.viewport(), button, {}, at);
    }

private Q_SLOTS:
    void initTestCase() { mServices = std::make_unique<FakeServices>(); }
    void cleanupTestCase() { mServices.reset(); }
    // QtTest calls this before each test and before each data row, so a comparison of the messages
    // sees only what the current row caused.
    void init() { mServices->messages.clear(); }

    // ------------------------------------------------------------ building

    void openedState() {
        ProbeList list;
        QSignalSpy opened(&list, &TQSourceList::Open);
        QCOMPARE(list.SectionCount(), 0);
        QCOMPARE(list.ListCount(), 0);
        QCOMPARE(list.ErrorCode(), 0);
        QCOMPARE(list.DefaultRowHeight(), 24);
        QCOMPARE(list.Root->Name, QStringLiteral("root"));
        QVERIFY(list.HasFocus);
        QCOMPARE(opened.count(), 0);
        // Open comes with polishing and not from the constructor, as the count of 0 just above
        // shows. Qt polishes a widget once, so the second call must not send the signal again.
        list.ensurePolished();
        list.ensurePolished();
        QCOMPARE(opened.count(), 1);
    }

    void misuse_data() {
        // Each row holds one wrong call, to be run by misuse() on a fresh tree from fill(). Where
        // a call is wrong in two ways, the expected code also fixes which check comes first, so a
        // change in the order of the checks shows up here.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        const auto add = [](const char* name, Operation op, int code, const char* message) {
            QTest::newRow(name) << op << code << QString::fromUtf8(message);
        };
        // The lambdas below capture this string by value. They are stored in the test table and
        // run after this function has returned, when a reference to it would be dead.
        const QString nope = QStringLiteral("Nope");

        // Sections
        add(
            "AppendSection duplicate in other case",
            [](ProbeList& l) { l.AppendSection(QStringLiteral("aLPHA"), true, true, false); }, 1,
            "Section names must be unique within a source list.");
        add(
            "AppendSection empty", [](ProbeList& l) { l.AppendSection({}, true, true, false); }, 3,
            "Section names cannot be nil.");
        // Two mistakes at once: the name is empty and index 9 is far past the end. Code 3 and not
        // 10 shows that the name is checked before the index.
        add(
            "InsertEmptySection empty and bad index",
            [](ProbeList& l) { l.InsertEmptySection({}, 9, true); }, 3,
            "Section names cannot be nil.");
        // "beta" collides with "Beta" because section names are compared without regard to case.
        // The duplicate is told before the bad index, so the code is 1 and not 10.
        add(
            "InsertEmptySection duplicate and bad index",
            [](ProbeList& l) { l.InsertEmptySection(QStringLiteral("beta"), 9, true); }, 1,
            "Section names must be unique within a source list.");
        add(
            "InsertEmptySection index -1",
            [](ProbeList& l) { l.InsertEmptySection(QStringLiteral("New"), -1, true); }, 10,
            "Cannot insert section as specified index is invalid.");
        // The index is a position to insert at, so it may equal the number of sections. With Alpha
        // and Beta in the list 0, 1 and 2 are valid, and 3 is the first value refused.
        add(
            "InsertEmptySection index past the end",
            [](ProbeList& l) { l.InsertEmptySection(QStringLiteral("New"), 3, true); }, 10,
            "Cannot insert section as specified index is invalid.");
        add(
            "InsertSection nil", [](ProbeList& l) { l.InsertSection(nullptr, 0); }, 5,
            "Unable to insert the passed section as section = nil.");
        add(
            "InsertSection empty name",
            [](ProbeList& l) {
                // The section stays the caller's because the call is refused, and the shared_ptr
                // frees it at the end of the lambda. Tests whose insertion succeeds pass a node
                // made with new and leave it to the list.
                auto section = std::make_shared<TQSourceListItem>();
                l.InsertSection(section.get(), 0);
            },
            3, "Section names cannot be nil.");
        add(
            "InsertSection duplicate",
            [](ProbeList& l) {
                auto section = std::make_shared<TQSourceListItem>();
                section->Name = QStringLiteral("ALPHA");
                l.InsertSection(section.get(), 0);
            },
            1, "Section names must be unique within a source list.");
        add(
            "InsertSection bad index",
            [](ProbeList& l) {
                auto section = std::make_shared<TQSourceListItem>();
                section->Name = QStringLiteral("New");
                l.InsertSection(section.get(), 3);
            },
            10, "Cannot insert section as specified index is invalid.");
        add(
            "InsertSection of an item in the tree",
            [](ProbeList& l) {
                // Child 1 of Alpha is A2. Its name is not empty, no section has it, and index 0 is
                // valid, so none of the earlier checks can stop the call. Only the rule that a
                // node has one place in the tree is left, and that gives 15.
                l.InsertSection(child(l.GetSection(QStringLiteral("Alpha")), 1), 0);
            },
            15, "Unable to insert the passed section as it is already part of a source list.");
        add(
            "InsertSection of the root",
            [](ProbeList& l) {
                // "Root section" is neither empty nor taken, so the checks for codes 3 and 1 pass
                // and the root is refused for being part of the list already.
                l.Root->Name = QStringLiteral("Root section");
                l.InsertSection(l.Root.get(), 0);
                l.Root->Name = QStringLiteral("root");
            },
            15, "Unable to insert the passed section as it is already part of a source list.");
        add(
            "GetSection missing", [nope](ProbeList& l) { l.GetSection(nope); }, 4,
            "There is no section named \"Nope\".");
        add(
            "RemoveSection missing", [nope](ProbeList& l) { l.RemoveSection(nope); }, 4,
            "Cannot remove section named \"Nope\" as it does not exist in the source list.");

        // AppendItem
        add(
            "AppendItem nil",
            [](ProbeList& l) { l.AppendItem(nullptr, QStringLiteral("Alpha"), -1, -1, false); }, 5,
            "Unable to append the passed item as item = nil.");
        add(
            "AppendItem empty name",
            [](ProbeList& l) {
                // The item has an icon but no name, so only the check of the name can refuse it.
                auto item = std::make_shared<TQSourceListItem>();
                item->Icon = icon();
                l.AppendItem(item.get(), QStringLiteral("Alpha"), -1, -1, false);
            },
            8, "Invalid item name.");
        add(
            "AppendItem without icon",
            [](ProbeList& l) {
                auto item = std::make_shared<TQSourceListItem>();
                item->Name = QStringLiteral("x");
                // Only the larger icon is set. It does not count in place of Icon, and the item is
                // refused as if it had none.
                item->Icon2x = icon();
                l.AppendItem(item.get(), QStringLiteral("Alpha"), -1, -1, false);
            },
            9, "You must specify an icon for this item.");
        add(
            "AppendItem missing section",
            [nope](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.AppendItem(item.get(), nope, -1, -1, false);
            },
            4,
            "Unable to append the passed item to the section named \"Nope\" as this section does "
            "not exist in the source list.");
        add(
            "AppendItem Level1Index -1 with Level2Index 0",
            [](ProbeList& l) {
                // A Level1Index of -1 means "directly below the section" and is valid only when
                // Level2Index is -1 as well. Here Level2Index asks for a child of a Level 1 item
                // that was not given.
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.AppendItem(item.get(), QStringLiteral("Alpha"), -1, 0, false);
            },
            7, "Invalid Level1Index parameter.");
        add(
            "AppendItem Level1Index past the children",
            [](ProbeList& l) {
                // For AppendItem the index names an existing parent and not a position. Alpha has
                // A1 at 0 and A2 at 1, so 2 is already invalid, while InsertItem with the same 2
                // would put an item after A2.
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.AppendItem(item.get(), QStringLiteral("Alpha"), 2, -1, false);
            },
            7, "Invalid Level1Index parameter.");
        add(
            "AppendItem Level2Index past the children",
            [](ProbeList& l) {
                // A1 has two children, A1a at 0 and A1b at 1, so there is no Level 2 item at 2 to
                // append to.
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.AppendItem(item.get(), QStringLiteral("Alpha"), 0, 2, false);
            },
            7, "Invalid Level2Index parameter.");
        add(
            "AppendItem a second time",
            [](ProbeList& l) {
                l.AppendItem(child(l.GetSection(QStringLiteral("Alpha")), 1),
                             QStringLiteral("Beta"), -1, -1, false);
            },
            15, "Unable to append the passed item as it is already part of a source list.");
        add(
            "AppendItem below itself",
            [](ProbeList& l) {
                // The item is A1 and the target is A1b, a child of A1. Carried out, this would
                // close a loop of parents and children, and a walk such as dump() would never end.
                l.AppendItem(child(l.GetSection(QStringLiteral("Alpha")), 0),
                             QStringLiteral("Alpha"), 0, 1, false);
            },
            15, "Unable to append the passed item as it is already part of a source list.");
        add(
            "AppendItem of a section",
            [](ProbeList& l) {
                // Beta is part of the list and has no icon, so two checks could refuse it. Code 9
                // shows that the icon is checked before the membership; the next row gives Beta an
                // icon and gets 15.
                l.AppendItem(l.GetSection(QStringLiteral("Beta")), QStringLiteral("Alpha"), -1, -1,
                             false);
            },
            9, "You must specify an icon for this item.");
        add(
            "AppendItem of a section with an icon",
            [](ProbeList& l) {
                TQSourceListItem* beta = l.GetSection(QStringLiteral("Beta"));
                beta->Icon = icon();
                l.AppendItem(beta, QStringLiteral("Alpha"), -1, -1, false);
                beta->Icon = {};
            },
            15, "Unable to append the passed item as it is already part of a source list.");
        add(
            "AppendItem of the root",
            [](ProbeList& l) {
                l.Root->Icon = icon();
                l.AppendItem(l.Root.get(), QStringLiteral("Alpha"), 0, -1, false);
                l.Root->Icon = {};
            },
            15, "Unable to append the passed item as it is already part of a source list.");

        // InsertItem
        add(
            "InsertItem nil into a missing section",
            [nope](ProbeList& l) { l.InsertItem(nullptr, nope, 0, -1, -1); }, 4,
            "Unable to insert item as the section named \"Nope\" does not exist in the source "
            "list.");
        // The row before this one passes nil to a missing section and gets 4, so the section is
        // looked up before the item is checked. Only with a section that exists does nil give 5.
        add(
            "InsertItem nil",
            [](ProbeList& l) { l.InsertItem(nullptr, QStringLiteral("Alpha"), 0, -1, -1); }, 5,
            "Unable to insert the passed item as item = nil.");
        add(
            "InsertItem empty name",
            [](ProbeList& l) {
                auto item = std::make_shared<TQSourceListItem>();
                l.InsertItem(item.get(), QStringLiteral("Alpha"), 0, -1, -1);
            },
            8, "Unable to insert item as it's name is invalid");
        // Alpha has two children, so the valid positions are 0 to 2, where 2 appends. Index 3
        // would leave a gap.
        add(
            "InsertItem Level1Index past the end",
            [](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.InsertItem(item.get(), QStringLiteral("Alpha"), 3, -1, -1);
            },
            10, "Unable to insert item as Level1Index is invalid.");
        add(
            "InsertItem Level1Index -2",
            [](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.InsertItem(item.get(), QStringLiteral("Alpha"), -2, -1, -1);
            },
            10, "Unable to insert item as Level1Index is invalid.");
        // The same Level1Index of 2 that is a valid position for a Level 1 item is refused here.
        // With Level2Index 0 it has to name an existing parent, and the code is 7 for a bad parent
        // instead of 10 for a bad position.
        add(
            "InsertItem Level 2 below no child",
            [](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.InsertItem(item.get(), QStringLiteral("Alpha"), 2, 0, -1);
            },
            7, "Invalid Level1Index.");
        // Level2Index -1 means "insert at Level 1", so -2 is the first value below the valid
        // range. As Level3Index is -1, Level2Index is the position to insert at, and the code is
        // 10.
        add(
            "InsertItem Level2Index -2, Level3Index -1",
            [](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.InsertItem(item.get(), QStringLiteral("Alpha"), 0, -2, -1);
            },
            10, "Unable to insert item as Level2Index is invalid.");
        add(
            "InsertItem Level2Index past the end",
            [](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.InsertItem(item.get(), QStringLiteral("Alpha"), 0, 3, -1);
            },
            10, "Unable to insert item as Level2Index is invalid.");
        // The same -2 as above, but Level3Index 0 turns Level2Index into the parent to look up.
        // The refusal is then a missing item, 11, and not a bad position, 10.
        add(
            "InsertItem Level2Index -2, Level3Index 0",
            [](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.InsertItem(item.get(), QStringLiteral("Alpha"), 0, -2, 0);
            },
            11, "There is no item at the specified Level2Index.");
        add(
            "InsertItem Level 3 below no child",
            [](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.InsertItem(item.get(), QStringLiteral("Alpha"), 5, 0, 0);
            },
            7, "Invalid Level1Index.");
        // Level 1 index 0 and Level 2 index 1 lead to A1b, which has one child. The valid
        // positions are 0 and 1, so 2 is refused.
        add(
            "InsertItem Level3Index past the end",
            [](ProbeList& l) {
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
                l.InsertItem(item.get(), QStringLiteral("Alpha"), 0, 1, 2);
            },
            10, "Unable to insert item as Level3Index is invalid.");
        add(
            "InsertItem a second time",
            [](ProbeList& l) {
                l.InsertItem(child(l.GetSection(QStringLiteral("Beta")), 0),
                             QStringLiteral("Alpha"), 0, -1, -1);
            },
            15, "Unable to insert the passed item as it is already part of a source list.");
        add(
            "InsertItem below itself",
            [](ProbeList& l) {
                // The target is the position before A1b-i, two levels below A1 itself. As with
                // AppendItem, the refusal keeps the tree free of loops.
                l.InsertItem(child(l.GetSection(QStringLiteral("Alpha")), 0),
                             QStringLiteral("Alpha"), 0, 1, 0);
            },
            15, "Unable to insert the passed item as it is already part of a source list.");

        // RemoveItem
        add(
            "RemoveItem nil", [](ProbeList& l) { l.RemoveItem(nullptr); }, 5,
            "Unable to remove item from source list as item = nil.");
        add(
            "RemoveItem root", [](ProbeList& l) { l.RemoveItem(l.Root.get()); }, 12,
            "You cannot remove the root item.");
        add(
            "RemoveItem not in the list",
            [](ProbeList& l) {
                // The new item has the same name as one in the tree and must still not be found.
                // RemoveItem looks for the node itself; a search by name would delete the real A1
                // here.
                std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("A1")));
                l.RemoveItem(item.get());
            },
            14, "Unable to remove item as it is not present in the source list.");
        add(
            "RemoveItem missing section", [nope](ProbeList& l) { l.RemoveItem(nope, 0, -1, -1); },
            4,
            "Unable to remove item as the section named \"Nope\" does not exist in the source "
            "list.");
        add(
            "RemoveItem Level1Index past the end",
            [](ProbeList& l) { l.RemoveItem(QStringLiteral("Alpha"), 2, -1, -1); }, 11,
            "There is no item at the specified Level1Index.");
        // Alpha has no child at 2. As the item to remove, as in the row before, that is a missing
        // item and gives 11; as the parent of a Level 2 item it is a bad index and gives 7.
        add(
            "RemoveItem Level 2 below no child",
            [](ProbeList& l) { l.RemoveItem(QStringLiteral("Alpha"), 2, 0, -1); }, 7,
            "Invalid Level1Index.");
        add(
            "RemoveItem no Level 2 item",
            [](ProbeList& l) { l.RemoveItem(QStringLiteral("Alpha"), 1, 0, -1); }, 11,
            "There is no item at the specified Level2Index.");
        // The indexes lead to A1a, which has no children, so even Level 3 index 0 finds nothing.
        add(
            "RemoveItem no Level 3 item",
            [](ProbeList& l) { l.RemoveItem(QStringLiteral("Alpha"), 0, 0, 0); }, 11,
            "There is no item at the specified Level3Index.");

        // Expanding and collapsing
        add(
            "ExpandSection missing", [nope](ProbeList& l) { l.ExpandSection(nope); }, 4,
            "Unable to expand section \"Nope\" as there is no section with this name in the "
            "source list.");
        add(
            "CollapseSection missing", [nope](ProbeList& l) { l.CollapseSection(nope); }, 4,
            "Unable to collapse section \"Nope\" as there is no section with this name in the "
            "source list.");
        // Beta is found without regard to case, but the message repeats the name as the caller
        // wrote it, in lower case.
        add(
            "CollapseSection fixed",
            [](ProbeList& l) { l.CollapseSection(QStringLiteral("beta")); }, 6,
            "Section \"beta\" is not collapsible.");
        add(
            "ExpandItemAtIndex missing",
            [nope](ProbeList& l) { l.ExpandItemAtIndex(false, nope, 0, -1); }, 4,
            "There is no section named \"Nope\" in the source list.");
        add(
            "ExpandItemAtIndex Level1Index past the end",
            [](ProbeList& l) { l.ExpandItemAtIndex(false, QStringLiteral("Alpha"), 2, -1); }, 10,
            "Invalid Level1Index.");
        // A Level2Index of -1 stands for the Level 1 item itself, so -2 is the first value below
        // the valid range.
        add(
            "ExpandItemAtIndex Level2Index -2",
            [](ProbeList& l) { l.ExpandItemAtIndex(false, QStringLiteral("Alpha"), 0, -2); }, 10,
            "Invalid Level1Index.");
        add(
            "CollapseItemAtIndex Level2Index past the end",
            [](ProbeList& l) { l.CollapseItemAtIndex(true, QStringLiteral("Alpha"), 0, 2); }, 10,
            "Invalid Level1Index.");
        add(
            "CollapseItemAtIndex missing",
            [nope](ProbeList& l) { l.CollapseItemAtIndex(false, nope, 0, -1); }, 4,
            "There is no section named \"Nope\" in the source list.");

        // Rows
        add(
            "ItemAtRowNumber -1", [](ProbeList& l) { l.ItemAtRowNumber(-1); }, 2,
            "ItemAtRowNumber: invalid row number");
        // The last valid row is one less than the count: the tree of fill() has rows 0 to 7, and
        // the count of 8 is refused.
        add(
            "ItemAtRowNumber row count", [](ProbeList& l) { l.ItemAtRowNumber(l.ListCount()); }, 2,
            "ItemAtRowNumber: invalid row number");
        add(
            "RowNumberOfItem nil", [](ProbeList& l) { l.RowNumberOfItem(nullptr); }, 2,
            "RowNumberOfItem: item = nil.");
    }
    void misuse() {
        QFETCH(Operation, operation);
        QFETCH(int, code);
        QFETCH(QString, message);
        ProbeList list;
        fill(list);
        // Row 2, A1a, is selected before the Recorder exists, so this selection is not among the
        // events. A real selection is needed to show that a refused call leaves it alone.
        list.setListIndex(2);
        // The state is taken three ways: the tree with its hidden nodes, the rows on display, and
        // the index that the last insertion reported. A refused call that got halfway would differ
        // in at least one of them.
        const QString tree = dump(list.Root.get());
        const QStringList before = rows(list);
        const int lastIndex = list.LastItemIndex();
        Recorder recorder(list);

        operation(list);
        // The code and message have to be read straight after the call, because the next operation
        // that succeeds clears them. Reading either one leaves both as they are.
        QCOMPARE(list.ErrorCode(), code);
        QCOMPARE(list.ErrorMessage(), message);
        // Nothing changed, nothing reported, nothing written.
        QCOMPARE(dump(list.Root.get()), tree);
        QCOMPARE(rows(list), before);
        QCOMPARE(list.ListIndex(), 2);
        QCOMPARE(list.LastItemIndex(), lastIndex);
        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(mServices->messages, QStringList());

        // The next good operation clears the error state.
        list.SectionCount();
        // SectionCount() does no more than answer a number, and even so it resets code and
        // message. Code that wants the error has to fetch it before it asks the list anything
        // else.
        QCOMPARE(list.ErrorCode(), 0);
        QCOMPARE(list.ErrorMessage(), QString());
    }

    void removeFromAnEmptyList() {
        ProbeList list;
        // The same call on a filled list gives 14, item not present. Without a section the list
        // tells that it is empty, 13.
        std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
        list.RemoveItem(item.get());
        QCOMPARE(list.ErrorCode(), 13);
        QCOMPARE(list.ErrorMessage(),
                 QStringLiteral("Unable to remove item as the source list is empty."));
    }

    void appendSections() {
        ProbeList list;
        list.AppendSection(QStringLiteral("Main"), false, false, false);
        // The last argument skips the rebuild, so "Later" is in the tree but not among the rows.
        // SectionCount() and LastItemIndex() already count it; Rebuild() makes the rows follow.
        list.AppendSection(QStringLiteral("Later"), true, false, true);
        QCOMPARE(rows(list), QStringList{QStringLiteral("Main")});
        // This is the position of the last added node among its siblings and not a row number. It
        // is up to date even while the rows are not.
        QCOMPARE(list.LastItemIndex(), 1);
        QCOMPARE(list.SectionCount(), 2);
        list.Rebuild();
        QCOMPARE(rows(list), (QStringList{QStringLiteral("Main"), QStringLiteral("Later")}));
        for (const QString& name : {QStringLiteral("Main"), QStringLiteral("Later")}) {
            const TQSourceListItem* section = list.GetSection(name);
            QVERIFY(section->Section);
            QVERIFY(section->Expanded()); // collapsible or not
            QCOMPARE(section->Level, 0);
            QCOMPARE(section->Parent(), list.Root.get());
            QCOMPARE(section->AllowChildDragReordering, false);
        }
        QVERIFY(!list.GetSection(QStringLiteral("Main"))->Collapsible);
        QVERIFY(list.GetSection(QStringLiteral("later"))->Collapsible);
    }

    void appendItemsByLevel() {
        ProbeList list;
        list.AppendSection(QStringLiteral("S"), true, true, false);
        auto* one = newItem(QStringLiteral("one"));
        auto* dropped = new TQSourceListItem;
        dropped->Name = QStringLiteral("dropped");
        // The child is put in by hand, without an icon; only the item passed to AppendItem is
        // checked. It survives at Level 1 and takes index 0 below "one". This is why "two" lands
        // at index 1 and why "three" is then appended with the indexes 0, 1.
        one->Children.append(TQSourceListItemPtr(dropped));
        list.AppendItem(one, QStringLiteral("S"), -1, -1, false);
        // Level 1 keeps its children and Section flag; it becomes collapsible.
        QCOMPARE(one->Level, 1);
        QVERIFY(one->Collapsible);
        QCOMPARE(one->Children.size(), 1);
        QCOMPARE(list.LastItemIndex(), 0);

        auto* two = newItem(QStringLiteral("two"));
        // The flag and the child are set beforehand so that the checks below can see AppendItem
        // clear both. Without them a Level 2 item would look the same whether anything was cleared
        // or not.
        two->Section = true;
        two->Children.append(std::make_shared<TQSourceListItem>());
        list.AppendItem(two, QStringLiteral("S"), 0, -1, false);
        QCOMPARE(two->Level, 2);
        QVERIFY(two->Collapsible);
        QVERIFY(!two->Section);
        QVERIFY(two->Children.isEmpty()); // dropped at Level 2
        QCOMPARE(two->Parent(), one);
        QCOMPARE(list.LastItemIndex(), 1);

        // Level 3 is the deepest level, so the item cannot have children of its own and is made
        // not collapsible. LastItemIndex() goes back to 0 because "three" is the first child of
        // "two".
        auto* three = newItem(QStringLiteral("three"));
        list.AppendItem(three, QStringLiteral("S"), 0, 1, false);
        QCOMPARE(three->Level, 3);
        QVERIFY(!three->Collapsible);
        QCOMPARE(three->Parent(), two);
        QCOMPARE(list.LastItemIndex(), 0);
        QVERIFY(!three->Expanded()); // AppendItem leaves Expanded alone

        // skipRebuild changes the tree, not the rows.
        const QStringList before = rows(list);
        list.AppendItem(newItem(QStringLiteral("quiet")), QStringLiteral("S"), -1, -1, true);
        QCOMPARE(rows(list), before);
        QCOMPARE(list.LastItemIndex(), 1);
        list.Rebuild();
        QCOMPARE(rows(list).last(), QStringLiteral("quiet"));
    }

    void insertSections() {
        ProbeList list;
        // With no sections yet 0 is the only valid index. The last argument says whether the
        // section is collapsible; there is no flag to skip the rebuild.
        list.InsertEmptySection(QStringLiteral("Only"), 0, false);
        QCOMPARE(rows(list), QStringList{QStringLiteral("Only")});
        list.AppendItem(newItem(QStringLiteral("i")), QStringLiteral("Only"), -1, -1, false);
        // Row 1 is the item "i". A section inserted above it moves it to row 2, and the selection
        // goes with it. InsertSection() further down rebuilds the rows instead and loses the
        // selection.
        list.setListIndex(1);
        list.InsertEmptySection(QStringLiteral("First"), 0, true);
        QCOMPARE(rows(list), (QStringList{QStringLiteral("First"), QStringLiteral("Only"),
                                          QStringLiteral("i")}));
        QCOMPARE(list.LastItemIndex(), 0);
        QCOMPARE(list.ListIndex(), 2); // the selected row moved down with its text
        // The list has two sections, so index 2 is the position after the last one.
        list.InsertEmptySection(QStringLiteral("Last"), 2, true);
        QCOMPARE(rows(list).last(), QStringLiteral("Last"));
        QCOMPARE(list.LastItemIndex(), 2);
        QVERIFY(list.GetSection(QStringLiteral("Only"))->Expanded());

        // A prepared section: its children show as their states say.
        for (const bool expanded : {true, false}) {
            // Both sections go in at index 1, so "Shut" ends up above "Open". They need different
            // names, since a second section of the same name would be refused.
            auto* prepared = new TQSourceListItem;
            prepared->Name = expanded ? QStringLiteral("Open") : QStringLiteral("Shut");
            prepared->Collapsible = true;
            // The state is set before the section enters the list and must survive the insertion.
            // It decides whether "kid" follows in row 2. After "Shut" goes in, row 2 holds "Open"
            // instead.
            prepared->SetExpanded(expanded);
            auto kid = std::make_shared<TQSourceListItem>();
            kid->Name = QStringLiteral("kid");
            // The child has no icon and no level set; InsertSection() takes the section as it was
            // prepared and checks only its name, its position and whether it is in a list already.
            prepared->Children.append(kid);
            list.InsertSection(prepared, 1);
            QCOMPARE(list.ErrorCode(), 0);
            QCOMPARE(prepared->Parent(), list.Root.get());
            QVERIFY(prepared->Section);
            QCOMPARE(list.List(1), prepared->Name);
            QCOMPARE(list.List(2) == QStringLiteral("kid"), expanded);
            QCOMPARE(list.ListIndex(), -1); // rebuilt: no selection
        }
    }

    void insertItemsByLevel() {
        ProbeList list;
        fill(list);
        // Level2Index -1: Level 1, Level3Index not read.
        auto* first = newItem(QStringLiteral("first"));
        list.InsertItem(first, QStringLiteral("Alpha"), 0, -1, 5);
        QCOMPARE(first->Level, 1);
        QVERIFY(!first->Collapsible);          // InsertItem keeps the caller's settings
        auto* appended = new TQSourceListItem; // no icon needed here
        appended->Name = QStringLiteral("appended");
        // "first" has just gone in before A1, so Alpha now has three children, and position 3 is
        // the one after the last.
        list.InsertItem(appended, QStringLiteral("Alpha"), 3, -1, -1);
        auto* deep = newItem(QStringLiteral("deep"));
        // The insertion of "first" has moved A1 from index 0 to 1. The indexes 1, 1, 0 therefore
        // mean A1, then A1b, then the place before A1b-i. Indexes noted before an insertion have
        // to be adjusted like this.
        list.InsertItem(deep, QStringLiteral("Alpha"), 1, 1, 0);
        QCOMPARE(deep->Level, 3);
        QCOMPARE(list.ErrorCode(), 0);
        QCOMPARE(dump(list.Root.get()),
                 QStringLiteral("Alpha\n  first\n  A1\n    A1a\n    A1b\n      deep\n      A1b-i\n"
                                "  A2\n  appended\nBeta\n  B1\n"));
        QCOMPARE(rows(list), (QStringList{"Alpha", "first", "A1", "A1a", "A1b", "deep", "A1b-i",
                                          "A2", "appended", "Beta", "B1"}));
    }

    void removeItems() {
        ProbeList list;
        fill(list);
        // This leads to A1b: the first child of Alpha, then its second child. The pointer is
        // borrowed and must not be used once the item has been removed.
        TQSourceListItem* a1b = child(child(list.GetSection(QStringLiteral("Alpha")), 0), 1);
        const QStringList before = rows(list);
        // Removal by pointer changes the tree and leaves the rows, so until Rebuild() the row of
        // A1b and that of its child still show. Row numbers must not be turned into items in
        // between. The removal by indexes further down rebuilds by itself.
        list.RemoveItem(a1b);
        QCOMPARE(list.ErrorCode(), 0);
        QCOMPARE(list.ErrorMessage(), QString());
        QCOMPARE(rows(list), before); // until the next rebuild
        list.Rebuild();
        QCOMPARE(rows(list), (QStringList{"Alpha", "A1", "A1a", "A2", "Beta", "B1"}));

        // By indexes: the selected row's node goes, and with it the selection.
        list.setListIndex(2);
        // Row 2 is A1a, the node at the indexes 0, 0. The section is found although its name is
        // written in capitals.
        list.RemoveItem(QStringLiteral("ALPHA"), 0, 0, -1);
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(rows(list), (QStringList{"Alpha", "A1", "A2", "Beta", "B1"}));
        // The last child gone, the node keeps its state and shows no child rows.
        QVERIFY(child(list.GetSection(QStringLiteral("Alpha")), 0)->Expanded());

        list.RemoveSection(QStringLiteral("beta"));
        QCOMPARE(rows(list), (QStringList{"Alpha", "A1", "A2"}));
        list.Clear();
        QCOMPARE(list.ListCount(), 0);
        QCOMPARE(list.SectionCount(), 0);
        list.AppendSection(QStringLiteral("Again"), true, true, false);
        // The count starts again after Clear(): the first new section has index 0, with no trace
        // of the sections that were there before.
        QCOMPARE(list.LastItemIndex(), 0);
    }

    // ------------------------------------------------------------ rows and items

    void rowsAndItems_data() {
        QTest::addColumn<QStringList>("collapse"); // sections and items, by name
        QTest::addColumn<QStringList>("expected");
        // These nodes are in the tree but have no row. For them RowNumberOfItem() has to answer -1
        // without setting an error, since being hidden is a normal state and not a misuse.
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("all expanded")
            << QStringList{}
            << QStringList{"Alpha", "A1", "A1a", "A1b", "A1b-i", "A2", "Beta", "B1"}
            << QStringList{"A1b-i-x"};
        QTest::newRow("first section collapsed")
            << QStringList{"Alpha"} << QStringList{"Alpha", "Beta", "B1"}
            << QStringList{"A1", "A1a", "A1b", "A1b-i", "A2"};
        QTest::newRow("an item collapsed")
            << QStringList{"A1"} << QStringList{"Alpha", "A1", "A2", "Beta", "B1"}
            << QStringList{"A1a", "A1b", "A1b-i"};
        QTest::newRow("a Level 2 item collapsed")
            << QStringList{"A1b"} << QStringList{"Alpha", "A1", "A1a", "A1b", "A2", "Beta", "B1"}
            << QStringList{"A1b-i"};
    }
    void rowsAndItems() {
        QFETCH(QStringList, collapse);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, hidden);
        ProbeList list;
        fill(list);
        // The nodes are gathered by name before anything is collapsed or rebuilt, straight from
        // the tree. This works only because the names in fill() are unique; of two equal names the
        // later one would replace the first.
        QHash<QString, TQSourceListItem*> nodes;
        // The lambda calls itself, and a variable declared with auto could not be used in its own
        // initialiser; hence the std::function with its type written out.
        const std::function<void(TQSourceListItem*)> collect = [&](TQSourceListItem* node) {
            for (const auto& c : node->Children) {
                nodes.insert(c->Name, c.get());
                collect(c.get());
            }
        };
        collect(list.Root.get());
        // SetExpanded() changes only the node and tells nobody. The rows follow with the Rebuild()
        // after the loop, and one rebuild is enough for all names.
        for (const QString& name : collapse) {
            nodes.value(name)->SetExpanded(false);
        }
        list.Rebuild();
        // A Level 4 node, put there by hand after the rows were built: the
        // walk goes no deeper than Level 3, so no row yields it.
        TQSourceListItem* a1bi = nodes.value(QStringLiteral("A1b-i"));
        auto level4 = std::make_shared<TQSourceListItem>();
        level4->Name = QStringLiteral("A1b-i-x");
        level4->Level = 4;
        level4->SetParent(a1bi);
        a1bi->Children.append(level4);
        nodes.insert(level4->Name, level4.get());

        QCOMPARE(rows(list), expected);
        for (int row = 0; row < expected.size(); ++row) {
            // Both directions have to agree for each row: from the row to the item and from the
            // item back to the same row. Each skips what is collapsed, so a different rule in one
            // of them shows up as a shifted number.
            TQSourceListItem* item = list.ItemAtRowNumber(row);
            QVERIFY(item);
            QCOMPARE(item->Name, expected.at(row));
            QCOMPARE(list.RowNumberOfItem(item), row);
            QCOMPARE(list.ErrorCode(), 0);
        }
        for (const QString& name : hidden) {
            QCOMPARE(list.RowNumberOfItem(nodes.value(name)), -1);
            QCOMPARE(list.ErrorCode(), 0);
        }
        // The root has no row of its own, and asking for it is no error.
        QCOMPARE(list.RowNumberOfItem(list.Root.get()), -1);
        QCOMPARE(list.ErrorCode(), 0);
    }

    void equalNamesAreTwoItems() {
        ProbeList list;
        list.AppendSection(QStringLiteral("One"), true, true, false);
        list.AppendSection(QStringLiteral("Two"), true, true, false);
        auto* first = newItem(QStringLiteral("Same"));
        auto* second = newItem(QStringLiteral("Same"));
        list.AppendItem(first, QStringLiteral("One"), -1, -1, false);
        list.AppendItem(second, QStringLiteral("Two"), -1, -1, false);
        QCOMPARE(list.RowNumberOfItem(first), 1);
        // The rows are One 0, Same 1, Two 2, Same 3. A search by text would answer 1 for both
        // items.
        QCOMPARE(list.RowNumberOfItem(second), 3);
        // Selecting by identity finds the right one wherever rows moved.
        list.CollapseSection(QStringLiteral("One"));
        // With One collapsed its item has no row, and the second "Same" has moved up from row 3 to
        // row 2. SelectItem() finds it by the node, wherever the rows are now.
        QVERIFY(list.SelectItem(second));
        QCOMPARE(list.ListIndex(), 2);
        QCOMPARE(list.selectedItem(), second);
        QVERIFY(!list.SelectItem(first)); // hidden in a collapsed section
        QCOMPARE(list.ListIndex(), 2);
    }

    void listWithoutSections() {
        ProbeList list;
        QCOMPARE(list.ItemAtRowNumber(0), nullptr);
        QCOMPARE(list.ErrorCode(), 2);
        std::unique_ptr<TQSourceListItem> item(newItem(QStringLiteral("x")));
        // An item that is not in the list gives -1 and no error. Only a nil item is a misuse of
        // RowNumberOfItem(), while for ItemAtRowNumber() just above even row 0 is out of range in
        // an empty list.
        QCOMPARE(list.RowNumberOfItem(item.get()), -1);
        QCOMPARE(list.ErrorCode(), 0);
    }

    void itemUnderMouse_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("expected"); // empty: none
        // The remembered position starts at 0, 0, which lies in the first row. A list that the
        // pointer has never touched therefore names its first row and not nothing.
        QTest::newRow("before any pointer event") << 0 << 0 << "Alpha";
        // Rows are 24 high and y is divided without rounding: 23 / 24 is row 0, 47 / 24 is row 1,
        // and 48 / 24 is already row 2. The eight rows end at y 191, so 8 * 24 = 192 is the first
        // position below them.
        QTest::newRow("row 0 bottom") << 5 << 23 << "Alpha";
        QTest::newRow("row 1 bottom") << 5 << 47 << "A1";
        QTest::newRow("row 2 top") << 5 << 48 << "A1a";
        QTest::newRow("left the list") << -1 << -1 << "";
        QTest::newRow("below the last row") << 5 << 8 * 24 << "";
    }
    void itemUnderMouse() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, expected);
        ProbeList list;
        fill(list);
        // The position is written straight into the members, without pointer events, so that only
        // the look-up is tested and the list need not be shown.
        list.MouseX = x;
        list.MouseY = y;
        const TQSourceListItem* item = list.ItemUnderMouse();
        QCOMPARE(item ? item->Name : QString(), expected);
    }

    void selectedItemAndSections() {
        ProbeList list;
        fill(list);
        QCOMPARE(list.selectedItem(), nullptr);
        list.setListIndex(0);
        QCOMPARE(list.selectedItem(), nullptr);
        // The flag alone changes the answer: row 0 stays selected all the time. With the flag off
        // a section row counts as no selection, although ListIndex() names it.
        list.SelectableSections = true;
        QCOMPARE(list.selectedItem(), list.GetSection(QStringLiteral("Alpha")));
    }

    // ------------------------------------------------------------ expanding and collapsing

    void sectionStateInThePreferences_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<QString>("key"); // empty: no key written
        QTest::newRow("expand animal") << Strings::kNav_Animal() << true << "Nav_Animal";
        // The key comes from the section and not from the spelling of the argument: a name in
        // lower case has to write the same key.
        QTest::newRow("collapse animal in lower case")
            << Strings::kNav_Animal().toLower() << false << "Nav_Animal";
        QTest::newRow("collapse people") << Strings::kNav_People() << false << "Nav_People";
        QTest::newRow("expand PDF files") << Strings::kNav_PDFFiles() << true << "Nav_PDFFiles";
        QTest::newRow("collapse preferences") << Strings::kNav_Prefs() << false << "Nav_Prefs";
        QTest::newRow("other section") << QStringLiteral("Other") << false << "";
    }
    void sectionStateInThePreferences() {
        QFETCH(QString, section);
        QFETCH(bool, expand);
        QFETCH(QString, key);
        TestHome home;
        ModernPreferences::Initialise(QStringLiteral("com.quillmoor.pawtrail3"));
        ModernPreferences::Prefs* prefs = ModernPreferences::Preferences();
        // Load() answers false here, and the call is still needed: a store that was never loaded
        // has no file to write to, as savingFailsButTheStateStands() shows.
        QVERIFY(!prefs->Load()); // a first start: no file yet

        ProbeList list;
        for (const QString& name :
             {Strings::kNav_Main(), Strings::kNav_Animal(), Strings::kNav_People(),
              Strings::kNav_Prefs(), Strings::kNav_PDFFiles(), QStringLiteral("Other")}) {
            // Each section except Main is collapsible, and each gets one item named after it. This
            // item shows later whether the section is open.
            list.AppendSection(name, name != Strings::kNav_Main(), false, false);
            list.AppendItem(newItem(name + QStringLiteral(" item")), name, -1, -1, false);
        }
        // New sections start expanded, so for an expansion the section has to be collapsed first.
        // That stores and saves the key once already, which is why the file is removed afterwards:
        // what is read at the end can only come from the call under test.
        if (expand)
            list.CollapseSection(section);
        QFile::remove(prefs->fileName());

        // The owner's handler runs after the rebuild, before the key is stored.
        bool storedEarly = true;
        // Both variables start with values that the checks below refuse. If the signal never came,
        // the test would fail and not pass by accident.
        int rowsSeen = -1;
        const auto check = [&](TQSourceListItem*) {
            // It is not enough that the key exists, because the preparing collapse has left it in
            // memory as false. The store counts as early only if it already holds the new value;
            // the default passed here is the opposite value, so a value that cannot be read does
            // not count.
            storedEarly =
                !key.isEmpty() && prefs->contains(key) && prefs->boolValue(key, !expand) == expand;
            rowsSeen = list.ListCount();
        };
        QObject::connect(&list, &TQSourceList::ExpandedItem, check);
        QObject::connect(&list, &TQSourceList::CollapsedItem, check);
        if (expand)
            list.ExpandSection(section);
        else
            list.CollapseSection(section);

        QCOMPARE(list.ErrorCode(), 0);
        QVERIFY(!storedEarly);
        QCOMPARE(rowsSeen, list.ListCount());
        QCOMPARE(list.GetSection(section)->Expanded(), expand);
        // If the section is open, the row after it is its own item. The name is taken from
        // GetSection(), because the one in the test data may be in lower case.
        QCOMPARE(list.List(list.RowNumberOfItem(list.GetSection(section)) + 1) ==
                     list.GetSection(section)->Name + QStringLiteral(" item"),
                 expand);
        // The store was saved, with the key as a JSON Boolean.
        QFile file(prefs->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        QStringList navKeys;
        // Only the keys of the side bar count here; other preferences may be in the same file.
        for (const QString& name : saved.keys()) {
            if (name.startsWith(QStringLiteral("Nav_")))
                navKeys.append(name);
        }
        if (key.isEmpty()) {
            QCOMPARE(navKeys, QStringList());
        } else {
            QCOMPARE(navKeys, QStringList{key});
            QVERIFY(saved.value(key).isBool());
            QCOMPARE(saved.value(key).toBool(), expand);
        }
        QCOMPARE(mServices->messages, QStringList());
    }

    void savingFailsButTheStateStands() {
        // A store that was never loaded has no file to write.
        ModernPreferences::Initialise(QStringLiteral("com.quillmoor.pawtrail3"));
        ProbeList list;
        list.AppendSection(Strings::kNav_Animal(), true, false, false);
        list.AppendSection(QStringLiteral("Other"), true, false, false);
        list.CollapseSection(Strings::kNav_Animal());
        // The failed save reaches the user as a message through the services. The section is
        // collapsed all the same, and the list's own error code stays 0, as the call itself was
        // valid.
        QCOMPARE(mServices->messages, QStringList{Strings::kError_PrefsWrite()});
        QVERIFY(!list.GetSection(Strings::kNav_Animal())->Expanded());
        QCOMPARE(list.ErrorCode(), 0);
        // This section has no key of its own, but the preferences are saved for it too. So the
        // second failure brings a second message.
        list.ExpandSection(QStringLiteral("Other"));
        QCOMPARE(mServices->messages.size(), 2);
        QCOMPARE(mServices->messages.last(), QStringLiteral("Could not save preferences."));
    }

    void expandAndCollapse() {
        TestHome home;
        ModernPreferences::Initialise(QStringLiteral("com.quillmoor.pawtrail3"));
        // The preferences have to be loaded because expanding and collapsing by name saves them.
        // Without this the comparison at the end would find messages about failed saves.
        ModernPreferences::Preferences()->Load();
        ProbeList list;
        fill(list);
        Recorder recorder(list);

        // A fixed section: collapsing changes nothing, expanding still reports.
        list.ExpandSection(QStringLiteral("Beta"));
        // The section was open already and cannot be collapsed, and still ExpandSection() succeeds
        // and sends its signal. CollapseSection() on the same section would give code 6.
        QCOMPARE(list.ErrorCode(), 0);
        QCOMPARE(recorder.events, QStringList{"Expanded:Beta"});

        // A collapsed section keeps its children's states.
        list.CollapseSection(QStringLiteral("Alpha"));
        QCOMPARE(rows(list), (QStringList{"Alpha", "Beta", "B1"}));
        list.ExpandSection(QStringLiteral("Alpha"));
        QCOMPARE(rows(list),
                 (QStringList{"Alpha", "A1", "A1a", "A1b", "A1b-i", "A2", "Beta", "B1"}));

        // By index: the flag reaches the whole subtree.
        list.CollapseItemAtIndex(true, QStringLiteral("Alpha"), 0, -1);
        QVERIFY(!child(child(list.GetSection("Alpha"), 0), 1)->Expanded());
        // With false only A1 itself is opened. The collapse before it had closed A1b as well, so
        // A1b shows without its child: seven rows, until the next call opens it and makes eight.
        list.ExpandItemAtIndex(false, QStringLiteral("Alpha"), 0, -1);
        QCOMPARE(rows(list), (QStringList{"Alpha", "A1", "A1a", "A1b", "A2", "Beta", "B1"}));
        list.ExpandItemAtIndex(false, QStringLiteral("Alpha"), 0, 1);
        QCOMPARE(rows(list).size(), 8);
        recorder.events.clear();

        // By row: reported, also for a row without an item.
        list.CollapseItemAtRow(4); // A1b-i, Level 3, not collapsible: stays expanded
        // The signal says that the call was made and not that the state changed: "Collapsed:A1b-i"
        // is recorded although the item stays expanded.
        QVERIFY(list.ItemAtRowNumber(4)->Expanded());
        list.ExpandItemAtRow(99);
        // Row 99 does not exist, and the call still leaves no error, unlike ItemAtRowNumber() with
        // such a row. The owner gets the signal with a null item, so a handler has to expect one.
        QCOMPARE(list.ErrorCode(), 0);
        list.CollapseItemAtRow(0);
        QCOMPARE(recorder.events,
                 (QStringList{"Collapsed:A1b-i", "Expanded:-", "Collapsed:Alpha"}));

        // By row writes no key, also for one of the side bar's sections.
        ModernPreferences::Initialise(QStringLiteral("com.quillmoor.pawtrail3"));
        ModernPreferences::Preferences()->Load();
        ProbeList sideBar;
        sideBar.AppendSection(Strings::kNav_Animal(), true, false, false);
        // ExpandSection() and CollapseSection() store the state, the calls by row do not. Code
        // that wants a section's state remembered has to go by its name.
        sideBar.CollapseItemAtRow(0);
        sideBar.ExpandItemAtRow(0);
        QVERIFY(!ModernPreferences::Preferences()->contains(QStringLiteral("Nav_Animal")));
        QCOMPARE(mServices->messages, QStringList());
    }

    void disclosureTriangles() {
        ProbeList list;
        // After the first value come three corners as pairs of x and y, moved right by the
        // argument: with 16 they are (19, 6), (27, 6) and (23, 14). The collapsed triangle at 0
        // has (3, 6), (3, 14) and (11, 10). The click zones below use the same bounds, so drawing
        // and clicking have to change together.
        QCOMPARE(list.ExpandedDisclosedTriangle(16), (std::array<int, 7>{0, 19, 6, 27, 6, 23, 14}));
        QCOMPARE(list.CollapsedDisclosedTriangle(0), (std::array<int, 7>{0, 3, 6, 3, 14, 11, 10}));
        QCOMPARE(list.EjectIcon(), QString(QChar(0x23CF)));
        QCOMPARE(list.EjectIcon().toUtf8(), QByteArray("\xE2\x8F\x8F"));
    }

    // ------------------------------------------------------------ selection events

    void selectionFromCode() {
        ProbeList list;
        fill(list);
        QSignalSpy selected(&list, &TQSourceList::SelectedItem);
        QSignalSpy none(&list, &TQSourceList::NoSelection);
        TQSourceListItem* a1 = list.ItemAtRowNumber(1);
        TQSourceListItem* a2 = list.ItemAtRowNumber(5);

        list.setListIndex(1);
        QCOMPARE(selected.count(), 1);
        // takeFirst() empties the spy, so each later count of 1 stands for a new signal alone.
        QCOMPARE(selected.takeFirst().at(0).value<TQSourceListItem*>(), a1);
        QCOMPARE(list.LastItemClicked(), a1);
        list.setListIndex(1); // the same row: no change at all
        QVERIFY(list.SelectItem(a2));
        // One signal for two calls: selecting row 1 again sent nothing, and only A2 was reported.
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.takeFirst().at(0).value<TQSourceListItem*>(), a2);
        list.setListIndex(0); // a section row
        // A section row becomes the current row but reports NoSelection. The memory of the last
        // item stays at A2, and because of this the next SelectItem(a2) has nothing new to report
        // although the row changes.
        QCOMPARE(none.count(), 1);
        QVERIFY(list.SelectItem(a2)); // reported already: nothing new
        QCOMPARE(selected.count(), 0);
        list.setListIndex(-1);
        QCOMPARE(none.count(), 2);
        QCOMPARE(list.LastItemClicked(), a2);
        list.SelectableSections = true;
        list.setListIndex(0);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.takeFirst().at(0).value<TQSourceListItem*>(),
                 list.GetSection(QStringLiteral("Alpha")));
        // A rebuild clears the selection, not the memory of the last item.
        list.Rebuild();
        // The third NoSelection comes from the rebuild itself. An owner that clears its page on
        // this signal has to reckon with it after each rebuild that had a row selected.
        QCOMPARE(none.count(), 3);
        QCOMPARE(list.LastItemClicked(), list.GetSection(QStringLiteral("Alpha")));
    }

    void keyboardSelection() {
        auto list = shownList();
        QVERIFY(list);
        fill(*list);
        list->setFocus();
        Recorder recorder(*list);
        // Without a selection the first Down goes to row 0, so eight presses pass rows 0 to 7.
        // Alpha and Beta are sections and give NoSelection. Up then goes from B1 back to Beta, and
        // Home to Alpha, which makes ten events in all.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(list.get(), Qt::Key_Down);
        QTest::keyClick(list.get(), Qt::Key_Up);
        QTest::keyClick(list.get(), Qt::Key_Home);
        QCOMPARE(recorder.events,
                 (QStringList{"NoSelection", "Selected:A1", "Selected:A1a", "Selected:A1b",
                              "Selected:A1b-i", "Selected:A2", "NoSelection", "Selected:B1",
                              "NoSelection", "NoSelection"}));
    }

    void clicksReportEveryTime() {
        auto list = shownList();
        QVERIFY(list);
        fill(*list);
        Recorder recorder(*list);
        clickAt(*list, 5, 100, 12);
        QCOMPARE(list->ListIndex(), 5);
        // The row is selected already, and the click still reports it again. Selecting from code
        // does not do this, so an owner can use a second click to show the page anew.
        clickAt(*list, 5, 100, 12);
        QCOMPARE(recorder.events, (QStringList{"Selected:A2", "Selected:A2"}));
        QCOMPARE(list->LastItemClicked(), list->ItemAtRowNumber(5));

        // A double click reports the last item.
        recorder.events.clear();
        // A double click from QtTest brings single presses with it, and these may report events of
        // their own. Hence the test looks only for the one entry and not for the whole list.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 5 * 24 + 12));
        QVERIFY(recorder.events.contains(QStringLiteral("Double:A2")));

        // A press below the last row brings the last item's row back.
        list->setListIndex(-1);
        recorder.events.clear();
        // Row 12 with y 5 is at 293, below the last row, which ends at 191, and still inside the
        // height of 400.
        clickAt(*list, 12, 100, 5);
        QCOMPARE(list->ListIndex(), 5);
        QCOMPARE(recorder.events, QStringList()); // A2 was reported already
    }

    void doubleClickBeforeAnything() {
        auto list = shownList();
        QVERIFY(list);
        fill(*list);
        Recorder recorder(*list);
        // Position 300 is below the last row, and nothing has been clicked before. There is
        // neither a row under the pointer nor a remembered item, so the double click has nothing
        // to report.
        QTest::mouseMove(list->viewport(), QPoint(100, 300));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(list->ListIndex(), -1);
    }

    void pressOnNothingBeforeAnyClick() {
        ProbeList list;
        fill(list);
        list.setListIndex(0); // a section row: nothing reported, nothing remembered
        QCOMPARE(list.LastItemClicked(), nullptr);
        list.MouseX = -1;
        list.MouseY = -1;
        // The arguments lie over row 0, but the press is judged by MouseX and MouseY, which say
        // that the pointer has left the list. True means that the press is used up and no cell
        // click follows.
        QVERIFY(list.Event_MouseDown(10, 10));
        // No item to go back to: no row selected, and the look-up's error stays.
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(list.ErrorCode(), 2);
        QCOMPARE(list.ErrorMessage(), QStringLiteral("RowNumberOfItem: item = nil."));
        // Over a collapsible row the press goes on to the cell click.
        list.MouseX = 10;
        // 30 / 24 is row 1, A1, which is collapsible.
        list.MouseY = 30;
        QVERIFY(!list.Event_MouseDown(10, 30));
    }

    void fixedSectionPressKeepsTheSelection() {
        auto list = shownList();
        QVERIFY(list);
        fill(*list);
        // This click comes before the Recorder, so its event is not counted. It gives the list a
        // selection that the next press could destroy.
        clickAt(*list, 1, 100, 12); // A1
        Recorder recorder(*list);
        // A click on a collapsible section such as Alpha would report NoSelection. A fixed one can
        // neither be opened nor closed nor selected, so the press ends in the list and A1 stays
        // selected.
        clickAt(*list, 6, 100, 12); // Beta, fixed: consumed
        QCOMPARE(list->ListIndex(), 1);
        QCOMPARE(recorder.events, QStringList());
    }

    // The owner answers a click on A2 without showing A2's page: it stays on
    // A1 (quietly), or sends the user to A1 (as from code). Either way its
    // choice stands, though it is the row selected before the click, and A1
    // counts as the item reported last; from code, A2 is reported again.
    void theOwnersChoiceDuringAClickStands_data() {
        QTest::addColumn<bool>("quietly");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("stays") << true << QStringList{"Selected:A2"};
        QTest::newRow("sends back") << false << QStringList{"Selected:A2", "Selected:A1"};
    }

    void theOwnersChoiceDuringAClickStands() {
        QFETCH(bool, quietly);
        QFETCH(QStringList, reported);
        auto list = shownList();
        QVERIFY(list);
        fill(*list);
        TQSourceListItem* a1 = list->ItemAtRowNumber(1);
        TQSourceListItem* a2 = list->ItemAtRowNumber(5);
        // A1 is selected before the click on A2. The owner then chooses the row that was selected
        // before, so the list cannot tell its choice by comparing the rows before and after the
        // signal.
        clickAt(*list, 1, 100, 12);
        Recorder recorder(*list);
        // Slots run in the order in which they were connected. The Recorder is connected first, so
        // it notes A2 before this handler brings in the signal for A1.
        QObject::connect(list.get(), &TQSourceList::SelectedItem, [&](TQSourceListItem* item) {
            // SelectItem(a1) sends SelectedItem again from inside this handler. Without this test
            // for A2 the handler would answer its own signal.
            if (item != a2)
                return;
            if (quietly)
                list->SelectItemQuietly(a1);
            else
                QVERIFY(list->SelectItem(a1));
        });

        clickAt(*list, 5, 100, 12);
        QCOMPARE(recorder.events, reported);
        QCOMPARE(list->ListIndex(), 1);
        QCOMPARE(list->LastItemClicked(), a1);

        recorder.events.clear();
        // True although A1 ends up selected: the answer says that A2 had a row to select, not that
        // the selection stayed there.
        QVERIFY(list->SelectItem(a2));
        QCOMPARE(recorder.events, reported);
        QCOMPARE(list->ListIndex(), 1);
        QCOMPARE(list->LastItemClicked(), a1);
    }

    // Taken quietly, an item in a collapsed section leaves no row selected
    // and is the one reported last.
    void aQuietItemWithoutARow() {
        ProbeList list;
        fill(list);
        TQSourceListItem* a2 = list.ItemAtRowNumber(5);
        TQSourceListItem* b1 = list.ItemAtRowNumber(7);
        list.setListIndex(7);
        QCOMPARE(list.LastItemClicked(), b1);
        // With Alpha closed the rows are Alpha 0, Beta 1 and B1 2, so A2 has no row any more.
        list.CollapseSection(QStringLiteral("Alpha"));
        list.setListIndex(2); // B1 again, in its new row
        QSignalSpy selected(&list, &TQSourceList::SelectedItem);
        list.SelectItemQuietly(a2);
        // B1 was selected until now. If its row stayed selected, the list would show B1 while it
        // remembers A2.
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(list.LastItemClicked(), a2);
        QCOMPARE(selected.count(), 0);
        // Not a node of the list: nothing is remembered.
        TQSourceListItem stranger;
        // The item lives on the stack. A list that remembered it would keep a pointer to nothing
        // once the test has returned.
        list.SelectItemQuietly(&stranger);
        QCOMPARE(list.LastItemClicked(), a2);
    }

    void focusAndPointer() {
        auto list = shownList();
        QVERIFY(list);
        fill(*list);
        QSignalSpy got(list.get(), &TQSourceList::GotFocus);
        QSignalSpy lost(list.get(), &TQSourceList::LostFocus);
        QSignalSpy moved(list.get(), &TQSourceList::MouseMove);
        QSignalSpy exited(list.get(), &TQSourceList::MouseExit);
        // Qt gives the focus to a widget only in an active window, and activation takes time, so
        // the test waits for it before it counts any signals.
        list->activateWindow();
        WAIT_ACTIVE(list.get());
        list->clearFocus(); // the window may have given it the focus already
        WAIT_VERIFY(!list->hasFocus());
        // Showing and activating may have sent focus signals already. From here on the count
        // starts at zero, and one gain and one loss are expected.
        got.clear();
        lost.clear();
        list->setFocus();
        WAIT_COMPARE(got.count(), 1);
        QVERIFY(list->HasFocus);
        list->clearFocus();
        WAIT_COMPARE(lost.count(), 1);
        QVERIFY(!list->HasFocus);
        QCOMPARE(got.count(), 1);

        QTest::mouseMove(list->viewport(), QPoint(20, 10));
        QCOMPARE(list->LastRowInvalidated, 0); // row 0 never counts as hovered
        QVERIFY(moved.count() >= 1);
        QCOMPARE(moved.last(), (QList<QVariant>{20, 10}));
        // 3 * 24 + 4 = 76 lies in row 3. The row under the pointer is remembered together with the
        // position.
        QTest::mouseMove(list->viewport(), QPoint(20, 3 * 24 + 4));
        QCOMPARE(list->LastRowInvalidated, 3);
        QCOMPARE(list->MouseY, 3 * 24 + 4);

        QEvent leave(QEvent::Leave);
        // The event is sent by hand and handled before the next line runs, so the test does not
        // depend on where the real pointer is. Leaving sets the position to -1, -1, for which
        // ItemUnderMouse() answers null.
        QCoreApplication::sendEvent(list.get(), &leave);
        QCOMPARE(exited.count(), 1);
        QCOMPARE(list->MouseX, -1);
        QCOMPARE(list->MouseY, -1);
        QCOMPARE(list->ItemUnderMouse(), nullptr);
    }

    // ------------------------------------------------------------ click zones

    void clickZones_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("x"); // negative: from the right edge
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("trigger"); // ClickedButtonTriggerASelectedItem
        QTest::addColumn<bool>("toggles");
        QTest::addColumn<QStringList>("events");
        // The list box selected the clicked row afterwards (for a section row
        // that is no selection that counts: NoSelection).
        QTest::addColumn<bool>("rowSelected");

        const QStringList none;
        // A click on a section row reports NoSelection even if the click did nothing else, since
        // sections do not count as selected here.
        const QStringList noSel{"NoSelection"};
        // Style 0 sections: the show/hide label.
        QTest::newRow("0 label") << 0 << "Alpha" << -30 << 10 << false << false << true
                                 << QStringList{"Collapsed:Alpha", "NoSelection"} << true;
        // With a width of 208 the show/hide label lies between x 146 and 203. Both bounds are
        // outside it: a click right on either does not toggle the section and only makes its row
        // the current one.
        QTest::newRow("0 label left bound")
            << 0 << "Alpha" << -62 << 10 << false << false << false << noSel << true;
        QTest::newRow("0 label right bound")
            << 0 << "Alpha" << -5 << 10 << false << false << false << noSel << true;
        QTest::newRow("0 label, right click") << 0 << "Alpha" << -30 << 10 << true << false << false
                                              << QStringList{"Context:Alpha"} << false;
        // Style 1 and 2 sections: the triangle and the strip left of it.
        QTest::newRow("1 triangle top left")
            << 1 << "Alpha" << 3 << 6 << false << false << true
            << QStringList{"Collapsed:Alpha", "NoSelection"} << false;
        QTest::newRow("1 triangle bottom right")
            << 1 << "Alpha" << 11 << 14 << false << false << true
            << QStringList{"Collapsed:Alpha", "NoSelection"} << false;
        QTest::newRow("1 above the triangle")
            << 1 << "Alpha" << 7 << 5 << false << false << false << noSel << true;
        // The triangle takes clicks from y 6 to 14, bounds included. The rows for 5 and 15 show
        // that the first pixel above and below belongs to the section row.
        QTest::newRow("1 below the triangle")
            << 1 << "Alpha" << 7 << 15 << false << false << false << noSel << true;
        QTest::newRow("2 section triangle")
            << 2 << "Alpha" << 9 << 6 << false << false << true
            << QStringList{"Collapsed:Alpha", "NoSelection"} << false;
        // Left of the triangle in style 2 there are two cases. At the very edge, x 0, the row is
        // released after the click; at x 8, just before the triangle, it stays the current row.
        // Neither toggles.
        QTest::newRow("2 section left edge")
            << 2 << "Alpha" << 0 << 10 << false << false << false << noSel << false;
        QTest::newRow("2 section left of the triangle")
            << 2 << "Alpha" << 8 << 10 << false << false << false << noSel << true;
        // Collapsible items (every item appended at Level 1 or 2).
        QTest::newRow("0 Level 1 triangle")
            << 0 << "Plain" << 5 << 10 << false << false << true
            << QStringList{"Expanded:Plain", "NoSelection"} << false;
        QTest::newRow("0 Level 1 name") << 0 << "Plain" << 20 << 10 << false << false << false
                                        << QStringList{"Selected:Plain"} << true;
        QTest::newRow("0 Level 1 left edge")
            << 0 << "Plain" << 0 << 10 << false << false << false << noSel << false;
        // At Level 2 the zone is 16 further right than at Level 1: x 19 to 27 and y 6 to 14, the
        // same figures as those of ExpandedDisclosedTriangle(16).
        QTest::newRow("0 Level 2 triangle from")
            << 0 << "Child" << 19 << 6 << false << false << true
            << QStringList{"Expanded:Child", "NoSelection"} << false;
        QTest::newRow("0 Level 2 triangle to")
            << 0 << "Child" << 27 << 14 << false << false << true
            << QStringList{"Expanded:Child", "NoSelection"} << false;
        // A click in the empty strip left of the triangle selects nothing and clears the
        // selection, while a click on the name, right of the triangle, selects the item.
        QTest::newRow("0 Level 2 indent")
            << 0 << "Child" << 10 << 10 << false << false << false << noSel << false;
        QTest::newRow("2 Level 1 indent")
            << 2 << "Plain" << 10 << 10 << false << false << false << noSel << false;
        QTest::newRow("2 Level 1 triangle")
            << 2 << "Plain" << 18 << 6 << false << false << true
            << QStringList{"Expanded:Plain", "NoSelection"} << false;
        QTest::newRow("2 Level 1 triangle end")
            << 2 << "Plain" << 26 << 14 << false << false << true
            << QStringList{"Expanded:Plain", "NoSelection"} << false;
        // The triangle ends at x 26 in this style, bounds included. At 27 the name begins, and the
        // click selects the item.
        QTest::newRow("2 Level 1 past the triangle")
            << 2 << "Plain" << 27 << 10 << false << false << false << QStringList{"Selected:Plain"}
            << true;
        // Right clicks.
        QTest::newRow("right click on an item")
            << 0 << "Fixed item" << 60 << 10 << true << false << false
            << QStringList{"Context:Fixed item"} << false;
        // A right click never toggles: the triangle is ignored, the owner gets the item for its
        // menu, and the row is not selected.
        QTest::newRow("right click on the triangle")
            << 0 << "Plain" << 5 << 10 << true << false << false << QStringList{"Context:Plain"}
            << false;
        // The eject button.
        QTest::newRow("eject left bound") << 0 << "Eject" << -21 << 10 << false << true << false
                                          << QStringList{"Selected:Eject"} << true;
        // The eject button lies strictly between the two bounds, x 187 and 203 at this width. A
        // click on a bound is an ordinary click on the row.
        QTest::newRow("eject right bound") << 0 << "Eject" << -5 << 10 << false << true << false
                                           << QStringList{"Selected:Eject"} << true;
        QTest::newRow("eject") << 0 << "Eject" << -12 << 10 << false << true << false
                               << QStringList{"Eject:Eject"} << false;
        QTest::newRow("eject, right click") << 0 << "Eject" << -12 << 10 << true << false << false
                                            << QStringList{"Context:Eject"} << false;
        // The custom button (16 pixels wide).
        QTest::newRow("button, reported as selected")
            << 0 << "Button" << -12 << 10 << false << true << false
            << QStringList{"Button:Button", "Selected:Button"} << false;
        // Compare with the row before: the flag decides only whether SelectedItem follows the
        // button's own signal. In both cases the clicked row is not left selected.
        QTest::newRow("button, row released") << 0 << "Button" << -12 << 10 << false << false
                                              << false << QStringList{"Button:Button"} << false;
        QTest::newRow("button edge bound") << 0 << "Button" << -21 << 10 << false << false << false
                                           << QStringList{"Selected:Button"} << true;
        // An inactive button takes no clicks. The row behind it gets the click and is selected as
        // usual.
        QTest::newRow("inactive button") << 0 << "Inactive" << -12 << 10 << false << true << false
                                         << QStringList{"Selected:Inactive"} << true;
        QTest::newRow("eject and button: between") << 0 << "Both" << -26 << 10 << false << true
                                                   << false << QStringList{"Selected:Both"} << true;
        // With both buttons the eject button keeps the right edge and the custom one moves to its
        // left: -12 is eject, -34 is the button, and -26 is the gap between them, where the row is
        // selected.
        QTest::newRow("eject and button: button") << 0 << "Both" << -34 << 10 << false << false
                                                  << false << QStringList{"Button:Both"} << false;
        QTest::newRow("eject and button: eject") << 0 << "Both" << -12 << 10 << false << false
                                                 << false << QStringList{"Eject:Both"} << false;
        QTest::newRow("badge and button: beside the badge")
            << 0 << "Badged" << -1000 << 10 << false << false << false
            << QStringList{"Button:Badged"} << false;
        QTest::newRow("badge and button: on the badge")
            << 0 << "Badged" << -12 << 10 << false << false << false
            << QStringList{"Selected:Badged"} << true;
    }
    void clickZones() {
        QFETCH(int, style);
        QFETCH(QString, target);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, right);
        QFETCH(bool, trigger);
        QFETCH(bool, toggles);
        QFETCH(QStringList, events);
        QFETCH(bool, rowSelected);

        auto list = shownList(style);
        QVERIFY(list);
        // The flag is set in every row of the data but matters only for those that hit a button.
        list->ClickedButtonTriggerASelectedItem = trigger;
        list->AppendSection(QStringLiteral("Alpha"), true, true, false);
        list->AppendSection(QStringLiteral("Fixed"), false, false, false);
        QPixmap button(16, 16);
        button.fill(Qt::red);
        // The settings are made before the item goes into the list, so the rows are built with
        // them. The pointer returned is borrowed from the tree.
        const auto add = [&](const QString& name, const std::function<void(TQSourceListItem*)>& set,
                             const QString& section = QStringLiteral("Alpha")) {
            auto* item = newItem(name);
            set(item);
            list->AppendItem(item, section, -1, -1, false);
            return item;
        };
        add(QStringLiteral("Plain"), [](TQSourceListItem*) {});
        // Parent has to be the second item added: the two calls after it reach it by the index 1.
        // A new item put in before it would send Child to another parent.
        TQSourceListItem* parent = add(QStringLiteral("Parent"), [](TQSourceListItem*) {});
        list->AppendItem(newItem(QStringLiteral("Child")), QStringLiteral("Alpha"), 1, -1, false);
        // Only Parent is opened, so that Child has a row to click. Plain and Child stay collapsed,
        // and for that reason a click on their triangles is expected to report Expanded.
        list->ExpandItemAtIndex(false, QStringLiteral("Alpha"), 1, -1);
        QVERIFY(parent->Expanded());
        add(QStringLiteral("Eject"), [](TQSourceListItem* i) { i->EjectButton = true; });
        add(QStringLiteral("Button"), [&](TQSourceListItem* i) {
            i->Button = true;
            i->ButtonImage = button;
            i->ShowBadge = false;
        });
        add(QStringLiteral("Inactive"), [&](TQSourceListItem* i) {
            i->Button = true;
            i->ButtonImage = button;
            i->ButtonActive = false;
        });
        add(QStringLiteral("Both"), [&](TQSourceListItem* i) {
            i->Button = true;
            i->ButtonImage = button;
            i->EjectButton = true;
        });
        TQSourceListItem* badged = add(QStringLiteral("Badged"), [&](TQSourceListItem* i) {
            i->Button = true;
            i->ButtonImage = button;
            // A count gives the item a badge at the right edge, and the button moves to the left
            // of it. At -12, where the item without a badge has its button, a click now meets the
            // badge and selects the row.
            i->BadgeCount = 5;
        });
        add(
            QStringLiteral("Fixed item"), [](TQSourceListItem*) {}, QStringLiteral("Fixed"));
        // The width of the badge is not known when the data are written, so the position is worked
        // out here: past the badge and a margin of 10, then 8 more to the middle of a button 16
        // wide. For a badge 20 wide this gives -38, or x 170.
        if (x == -1000) // the middle of the badge-side zone
            x = -(badged->BadgeWidth() + 10 + 8);

        TQSourceListItem* item = nullptr;
        // The row is searched by its text, which works because no two rows in this tree have the
        // same one. Collapsed items have a row too, while their children do not.
        for (int row = 0; row < list->ListCount(); ++row) {
            if (list->List(row) == target)
                item = list->ItemAtRowNumber(row);
        }
        QVERIFY(item);
        const int row = list->RowNumberOfItem(item);
        const bool expandedBefore = item->Expanded();
        // Created only now, so that building and expanding leave no events in the list.
        Recorder recorder(*list);
        clickAt(*list, row, x < 0 ? list->width() + x : x, y,
                right ? Qt::RightButton : Qt::LeftButton);

        QCOMPARE(item->Expanded() != expandedBefore, toggles);
        QCOMPARE(recorder.events, events);
        QCOMPARE(list->ListIndex() == row, rowSelected);
        // Holds for all rows of the data: whatever the click did, even a right click or one that
        // left no row selected, the clicked item is the one remembered.
        QCOMPARE(list->LastItemClicked(), item);
    }

    void rightClickOnSelectableSection() {
        auto list = shownList();
        QVERIFY(list);
        fill(*list);
        list->SelectableSections = true;
        Recorder recorder(*list);
        // Once sections are selectable, a right click on one selects it and opens no context menu;
        // with the flag off the same click reports Context:Alpha.
        clickAt(*list, 0, 60, 10, Qt::RightButton);
        QCOMPARE(recorder.events, QStringList{"Selected:Alpha"});
        QCOMPARE(list->ListIndex(), 0);
    }

    // ------------------------------------------------------------ dragging children

    void dragReordering_data() {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("onto"); // a row's text; empty: below the last row
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("order"); // of section S afterwards
        // The order before the drag. Each refused drag has to leave exactly this.
        const QStringList abc{"A", "B", "C"};
        // The dragged item takes the index that the target had. A onto C, index 2, gives B, C, A.
        // C onto A, index 0, gives C, A, B. So an item dragged down lands after the target, and
        // one dragged up lands before it.
        QTest::newRow("A onto C") << "A"
                                  << "C" << false << QStringList{"B", "C", "A"};
        QTest::newRow("C onto A") << "C"
                                  << "A" << false << QStringList{"C", "A", "B"};
        QTest::newRow("A onto B") << "A"
                                  << "B" << false << QStringList{"B", "A", "C"};
        QTest::newRow("onto its own row") << "A"
                                          << "A" << true << abc;
        QTest::newRow("onto its own section") << "A"
                                              << "S" << true << abc;
        QTest::newRow("onto another section") << "A"
                                              << "T" << true << abc;
        QTest::newRow("onto another section's item") << "A"
                                                     << "T1" << true << abc;
        // C1 lies below C, so it has another parent than A. Only siblings can change places; a
        // drag never moves an item to another parent or level.
        QTest::newRow("onto a sibling's child") << "A"
                                                << "C1" << true << abc;
        QTest::newRow("below the last row") << "A"
                                            << "" << true << abc;
        QTest::newRow("a section") << "S"
                                   << "T" << true << abc;
        // C1 and C2 are siblings, so the target would be valid. It is the parent C, whose
        // AllowChildDragReordering is false, that forbids it.
        QTest::newRow("child of a parent that forbids it") << "C1"
                                                           << "C2" << true << abc;
    }
    void dragReordering() {
        QFETCH(QString, dragged);
        QFETCH(QString, onto);
        QFETCH(bool, refused);
        QFETCH(QStringList, order);
        ProbeList list;
        list.AppendSection(QStringLiteral("S"), true, true, false);
        list.AppendSection(QStringLiteral("T"), true, true, false);
        for (const char* name : {"A", "B", "C"})
            list.AppendItem(newItem(QString::fromLatin1(name)), QStringLiteral("S"), -1, -1, false);
        // Index 2 is C, the third of the items just appended.
        list.AppendItem(newItem(QStringLiteral("C1")), QStringLiteral("S"), 2, -1, false);
        list.AppendItem(newItem(QStringLiteral("C2")), QStringLiteral("S"), 2, -1, false);
        list.AppendItem(newItem(QStringLiteral("T1")), QStringLiteral("T"), -1, -1, false);
        TQSourceListItem* c = child(list.GetSection(QStringLiteral("S")), 2);
        c->AllowChildDragReordering = false;
        // C has to be open, otherwise C1 and C2 would have no rows to drag from or to.
        c->SetExpanded(true);
        list.Rebuild();
        // No text means the position after the last row. With the rows S, A, B, C, C1, C2, T and
        // T1 this is 8, one more than the last valid row.
        const auto rowOf = [&](const QString& text) {
            return text.isEmpty() ? list.ListCount() : int(rows(list).indexOf(text));
        };

        QSignalSpy dragging(&list, &TQSourceList::DraggingItem);
        // Starting a drag succeeds for each row, even for a section; whether the move is allowed
        // is decided only at the drop.
        QVERIFY(list.Event_DragRow(rowOf(dragged)));
        QCOMPARE(dragging.count(), 1);
        TQSourceListItem* item = list.ItemBeingDragged.get();
        QCOMPARE(item->Name, dragged);
        // True tells that the drop was refused, false that the item was moved.
        QCOMPARE(list.Event_DragReorderRows(rowOf(onto), -1), refused);

        QStringList names;
        for (const auto& node : list.GetSection(QStringLiteral("S"))->Children)
            names.append(node->Name);
        QCOMPARE(names, order);
        // A completed move lets go of the dragged item, a refused one keeps it. The member can
        // therefore still be set after a drag has ended.
        QCOMPARE(list.ItemBeingDragged.get(), refused ? item : nullptr);
        if (!refused) {
            // The moved item keeps its children; the rows follow the tree.
            QStringList expected{"S"};
            for (const QString& name : order) {
                expected.append(name);
                if (name == QStringLiteral("C"))
                    expected << "C1"
                             << "C2";
            }
            expected << "T"
                     << "T1";
            QCOMPARE(rows(list), expected);
        }
    }

    void dragWithTheMouse() {
        auto list = shownList();
        QVERIFY(list);
        // Without this the list box does not start a drag, however far the pointer moves.
        list->setEnableDragReorder(true);
        list->AppendSection(QStringLiteral("S"), true, true, false);
        for (const char* name : {"A", "B", "C"})
            list->AppendItem(newItem(QString::fromLatin1(name)), QStringLiteral("S"), -1, -1,
                             false);
        QSignalSpy dragging(list.get(), &TQSourceList::DraggingItem);
        QWidget* view = list->viewport();
        // The middle of row 1 is 24 + 12 = 36, and the middle of row 3 is 72 + 12 = 84.
        const QPoint fromA(100, 1 * 24 + 12);
        const QPoint toC(100, 3 * 24 + 12);
        QTest::mouseMove(view, fromA);
        QTest::mousePress(view, Qt::LeftButton, {}, fromA);
        // Nine moves in steps of 6, from 36 to 84. A single jump would leave out the rows in
        // between, which a real drag passes.
        for (int y = fromA.y(); y <= toC.y(); y += 6) {
            // Built by hand so that the event itself says that the left button is held down; the
            // moved button is given as none, as Qt does for a move.
            QMouseEvent move(QEvent::MouseMove, QPointF(100, y), view->mapToGlobal(QPointF(100, y)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, toC);
        // Nine moves and one signal: the drag is reported once, when it starts.
        QCOMPARE(dragging.count(), 1);
        QCOMPARE(rows(*list), (QStringList{"S", "B", "C", "A"}));
        // The move rebuilds the rows, and that drops the selection which the press had made.
        QCOMPARE(list->ListIndex(), -1);
    }
};

// Creates the QApplication that widgets and pixmaps need, then runs the slots of the class one
// after another.
QTEST_MAIN(TestSourceList)
#include "tst_sourcelist.moc"
