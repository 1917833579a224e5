// The side bar's tree nodes: their defaults, the expanded and badge-colour
// rules, where a node stands (index, section), the counts over a subtree and
// taking a node out of it.

#include "controls/TQSourceListItem.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

#include <cmath>

namespace {

// Links go both ways: the child gets a raw parent pointer and the parent's Children holds a shared
// pointer to the child. The parent therefore keeps a child alive even when the caller drops the
// returned pointer, but the child does not keep its parent alive. Level is taken as given and not
// derived from the parent, so tests can build trees whose levels disagree with their depth.
TQSourceListItemPtr node(const QString& name, TQSourceListItem* parent = nullptr, int level = 0) {
    auto item = std::make_shared<TQSourceListItem>();
    item->Name = name;
    item->Level = level;
    if (parent) {
        item->SetParent(parent);
        parent->Children.append(item);
    }
    return item;
}

// The expected width depends on the application font, so it is measured at run time: the advance
// of the number's text plus 15, truncated and not rounded. An advance of 7.8 gives 22.8 and so 22.
int textWidth(qint64 number) {
    return int(std::trunc(
        QFontMetricsF(QGuiApplication::font()).horizontalAdvance(QString::number(number)) + 15.0));
}

} // namespace

// Qt Test runs the private slots as test functions and pairs a slot with the _data slot of the
// same name. Each test builds its own nodes, so none relies on another having run.
class TestSourceListItems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newNodeDefaults() {
        TQSourceListItem item;
        // A new node is not collapsible yet reads as not expanded. The rule that fixed nodes are
        // expanded takes effect on SetExpanded, not at construction.
        QCOMPARE(item.Expanded(), false);
        QCOMPARE(item.Collapsible, false);
        QCOMPARE(item.ShowBadge, true);
        QCOMPARE(item.ButtonActive, true);
        QCOMPARE(item.AllowChildDragReordering, true);
        QCOMPARE(item.Button, false);
        QCOMPARE(item.EjectButton, false);
        QCOMPARE(item.Section, false);
        QCOMPARE(item.Level, 0);
        QCOMPARE(item.BadgeCount, 0);
        QCOMPARE(item.NumberOfChildren(), 0);
        QCOMPARE(item.BadgeColor(), QColor(0x99, 0xAA, 0xC5));
        QCOMPARE(item.Parent(), nullptr);
    }

    void expandedFollowsCollapsible_data() {
        QTest::addColumn<bool>("collapsible");
        QTest::addColumn<bool>("assigned");
        QTest::addColumn<bool>("stored");
        QTest::newRow("fixed, false stays expanded") << false << false << true;
        QTest::newRow("fixed, true") << false << true << true;
        QTest::newRow("collapsible, false") << true << false << false;
        QTest::newRow("collapsible, true") << true << true << true;
    }
    void expandedFollowsCollapsible() {
        QFETCH(bool, collapsible);
        QFETCH(bool, assigned);
        QFETCH(bool, stored);
        TQSourceListItem item;
        // Collapsible has to be set first, because SetExpanded consults it when storing. In the
        // other order the "collapsible, false" row would store true.
        item.Collapsible = collapsible;
        item.SetExpanded(assigned);
        QCOMPARE(item.Expanded(), stored);
    }

    void badgeColour_data() {
        QTest::addColumn<QColor>("assigned");
        QTest::addColumn<QColor>("read");
        // Black acts as "no colour set" and reads back as the default. The match is exact: one
        // step of blue, as in the last row, is enough for the colour to be kept.
        QTest::newRow("black gives the default") << QColor(0, 0, 0) << QColor(0x99, 0xAA, 0xC5);
        QTest::newRow("red") << QColor(200, 0, 0) << QColor(200, 0, 0);
        QTest::newRow("almost black") << QColor(0, 0, 1) << QColor(0, 0, 1);
    }
    void badgeColour() {
        QFETCH(QColor, assigned);
        QFETCH(QColor, read);
        TQSourceListItem item;
        item.SetBadgeColor(assigned);
        QCOMPARE(item.BadgeColor(), read);
    }

    void indexInParent() {
        const auto root = node(QStringLiteral("root"));
        const auto a = node(QStringLiteral("a"), root.get(), 0);
        const auto b = node(QStringLiteral("b"), root.get(), 0);
        QCOMPARE(a->IndexInParent(), 0);
        QCOMPARE(b->IndexInParent(), 1);
        QCOMPARE(root->IndexInParent(), -1);
        const auto loose = node(QStringLiteral("loose"));
        QCOMPARE(loose->IndexInParent(), -1);
        // A parent that does not hold the node, with and without children.
        loose->SetParent(root.get());
        QCOMPARE(loose->IndexInParent(), -1);
        loose->SetParent(a.get());
        QCOMPARE(loose->IndexInParent(), -1);
        // Identity, not name.
        const auto twin = std::make_shared<TQSourceListItem>();
        // The twin shares its name with the node at index 0, so a lookup by name would return 0
        // here instead of -1.
        twin->Name = QStringLiteral("a");
        twin->SetParent(root.get());
        QCOMPARE(twin->IndexInParent(), -1);
    }

    void mySection() {
        const auto root = node(QStringLiteral("root"));
        const auto section = node(QStringLiteral("S"), root.get(), 0);
        section->Section = true;
        const auto one = node(QStringLiteral("1"), section.get(), 1);
        const auto two = node(QStringLiteral("2"), one.get(), 2);
        const auto three = node(QStringLiteral("3"), two.get(), 3);
        const auto four = node(QStringLiteral("4"), three.get(), 4);
        QCOMPARE(root->MySection(), nullptr);
        QCOMPARE(section->MySection(), nullptr);
        // Level gives the number of steps up the parent chain: 1 returns the parent, 2 the
        // grandparent, 3 the great-grandparent. Levels 0 and 4 give null.
        QCOMPARE(one->MySection(), section.get());
        QCOMPARE(two->MySection(), section.get());
        QCOMPARE(three->MySection(), section.get());
        QCOMPARE(four->MySection(), nullptr);

        // A Level-3 node whose great-grandparent is missing.
        const auto top = node(QStringLiteral("top"));
        // The chain from the orphan is middle, top, then nothing, so the third step ends on null
        // and must not be followed further.
        const auto middle = node(QStringLiteral("middle"), top.get(), 2);
        const auto orphan = node(QStringLiteral("orphan"), middle.get(), 3);
        QCOMPARE(orphan->MySection(), nullptr);
        // The answer rests on Level alone.
        const auto mislabelled = node(QStringLiteral("x"), section.get(), 2);
        // Level 2 means two steps up, from x to S to root. Root is returned although its Section
        // flag is false.
        QCOMPARE(mislabelled->MySection(), root.get());
    }

    void countsOverTheSubtree() {
        // A section with two items, one of which has three children.
        const auto section = node(QStringLiteral("S"));
        const auto first = node(QStringLiteral("first"), section.get(), 1);
        const auto second = node(QStringLiteral("second"), section.get(), 1);
        for (int i = 0; i < 3; ++i)
            node(QStringLiteral("c%1").arg(i), second.get(), 2)->BadgeCount = i + 1;
        // The node itself is not counted: two items plus three grandchildren make 5.
        QCOMPARE(section->NumberOfChildren(), 5);
        QCOMPARE(second->NumberOfChildren(), 3);
        first->BadgeCount = 10;
        second->BadgeCount = 100;
        // Collapsed nodes count too.
        second->Collapsible = true;
        second->SetExpanded(false);
        // Unlike the child count, this sum includes the node's own badge: 0 + 10 + 100 + (1 + 2 +
        // 3) = 116. For second alone it is 100 + 6 = 106.
        QCOMPARE(section->TotalBadgeCount(), 116);
        QCOMPARE(second->TotalBadgeCount(), 106);
    }

    void badgeWidth_data() {
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<qint64>("own");
        // Since -1 is the marker for no badge, a row whose measured number really is -1 cannot be
        // expressed here.
        QTest::addColumn<int>("expected"); // -1: none; otherwise the number measured
        // The two children add 3 + 4 = 7. An expanded node measures its own count, and 0 gives no
        // width; a collapsed one measures the total, so 0 becomes 7 and 2 becomes 9.
        QTest::newRow("expanded, own 0") << true << qint64(0) << -1;
        QTest::newRow("collapsed, own 0") << false << qint64(0) << 7;
        QTest::newRow("expanded, own 2") << true << qint64(2) << 2;
        QTest::newRow("collapsed, own 2") << false << qint64(2) << 9;
        // With this negative own count the total is measured even though the node is expanded: -20
        // + 7 = -13, minus sign included.
        QTest::newRow("expanded, own -20") << true << qint64(-20) << -13;
    }
    void badgeWidth() {
        QFETCH(bool, expanded);
        QFETCH(qint64, own);
        QFETCH(int, expected);
        const auto item = node(QStringLiteral("item"));
        item->Collapsible = true;
        item->SetExpanded(expanded);
        item->BadgeCount = own;
        node(QStringLiteral("a"), item.get(), 2)->BadgeCount = 3;
        node(QStringLiteral("b"), item.get(), 2)->BadgeCount = 4;
        QCOMPARE(item->BadgeWidth(), expected == -1 ? 0 : textWidth(expected));
    }

    void badgeWidthWithoutCounts() {
        TQSourceListItem item;
        QCOMPARE(item.BadgeWidth(), 0);
    }

    void removeChild() {
        const auto root = node(QStringLiteral("root"));
        const auto section = node(QStringLiteral("S"), root.get(), 0);
        const auto a = node(QStringLiteral("a"), section.get(), 1);
        const auto b = node(QStringLiteral("b"), section.get(), 1);
        // The local shared pointer keeps this node alive once its parent lets go of it, which the
        // later reads through deep rely on.
        const auto deep = node(QStringLiteral("deep"), a.get(), 2);
        const auto after = node(QStringLiteral("after"), a.get(), 2);

        // The search descends from root through S and a, so the caller need not be the direct
        // parent. Zero reports success.
        QCOMPARE(root->RemoveChild(deep.get()), 0);
        QCOMPARE(a->Children.size(), 1);
        QCOMPARE(a->Children.first(), after);
        // The removed node keeps its own links.
        QCOMPARE(deep->Parent(), a.get());
        QCOMPARE(deep->Level, 2);
        // Failures have distinct results: 14 when the node is no longer in the tree, 5 for a null
        // argument, and 13 when the node asked has no children.
        QCOMPARE(root->RemoveChild(deep.get()), 14);
        QCOMPARE(root->RemoveChild(nullptr), 5);
        QCOMPARE(b->RemoveChild(a.get()), 13);
        // Direct children move up.
        QCOMPARE(section->RemoveChild(a.get()), 0);
        // A size of 1 also shows that a's remaining child was not lifted into the section.
        QCOMPARE(section->Children.size(), 1);
        QCOMPARE(section->Children.first(), b);
    }

    void collapseAndExpandChildren() {
        const auto section = node(QStringLiteral("S"));
        section->Collapsible = true;
        section->SetExpanded(true);
        const auto child = node(QStringLiteral("child"), section.get(), 1);
        const auto grandchild = node(QStringLiteral("grandchild"), child.get(), 2);
        // This node stays non-collapsible and starts out not expanded, so the expand call below
        // has to change it.
        const auto fixed = node(QStringLiteral("fixed"), child.get(), 2);
        child->Collapsible = true;
        grandchild->Collapsible = true;

        section->ExpandChildren();
        QVERIFY(child->Expanded());
        QVERIFY(grandchild->Expanded());
        QVERIFY(fixed->Expanded());

        section->CollapseChildren();
        QVERIFY(!child->Expanded());
        QVERIFY(!grandchild->Expanded());
        QVERIFY(fixed->Expanded());   // not collapsible
        QVERIFY(section->Expanded()); // the node itself keeps its state
    }
};

// The macro's main creates the application object before the tests run, which textWidth needs for
// the font. The moc include after it is required because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestSourceListItems)
#include "tst_sourcelist_items.moc"
