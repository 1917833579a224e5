// Placing controls by window coordinates: anchors on the window, on a page of
// the page panel and on a tab, the designed size as the lower limit, and the
// keyboard order by tab index.

#include "FormFixture.h"
#include "Patience.h"
#include "TabWalk.h"

#include "base/Services.h"
#include "controls/DateControl.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace FormAnchors;

class tst_FormLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anchors_data();
    void anchors();
    void controlOnALabelKeepsItsCorner();
    void anotherDesignedRectKeepsAnchors();
    void tabOrderFollowsIndexes_data();
    void tabOrderFollowsIndexes();
    void tabOrderAcrossPagesAndTabs();

private:
};

void tst_FormLayout::anchors_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<unsigned>("anchors");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QRect>("expected");

    const QSize grown(1224, 868); // 200 wider, 100 taller
    for (const QString where : {"window", "page", "tab"}) {
        const QByteArray w = where.toLatin1();
        QTest::newRow(w + ": L T R B grows both ways")
            << where << unsigned(L | T | R | B) << QRect(229, 92, 400, 300) << grown
            << QRect(229, 92, 600, 400);
        QTest::newRow(w + ": R moves and keeps its width")
            << where << unsigned(T | R) << QRect(804, 40, 200, 24) << grown
            << QRect(1004, 40, 200, 24);
        QTest::newRow(w + ": L T stays") << where << unsigned(L | T) << QRect(352, 581, 124, 23)
                                         << grown << QRect(352, 581, 124, 23);
        QTest::newRow(w + ": R B moves both ways")
            << where << unsigned(R | B) << QRect(924, 728, 80, 20) << grown
            << QRect(1124, 828, 80, 20);
        QTest::newRow(w + ": L R B stretches and moves down")
            << where << unsigned(L | R | B) << QRect(292, 728, 520, 20) << grown
            << QRect(292, 828, 720, 20);
        QTest::newRow(w + ": no anchor stays") << where << unsigned(None) << QRect(240, 100, 80, 20)
                                               << grown << QRect(240, 100, 80, 20);
        QTest::newRow(w + ": smaller window keeps the design")
            << where << unsigned(L | T | R | B) << QRect(229, 92, 400, 300) << QSize(900, 600)
            << QRect(229, 92, 400, 300);
    }
}

void tst_FormLayout::anchors() {
    QFETCH(QString, where);
    QFETCH(unsigned, anchors);
    QFETCH(QRect, designed);
    QFETCH(QSize, windowSize);
    QFETCH(QRect, expected);

    FormFixture f;
    auto* control = new QLineEdit(f.parent(where));
    f.layout->place(control, designed.x(), designed.y(), designed.width(), designed.height(),
                    anchors, 0);
    f.showPlace(where);
    f.window.show();
    QCOMPARE(f.windowRect(control), designed);

    f.resize(windowSize.width(), windowSize.height());
    QCOMPARE(f.windowRect(control), expected);

    // And back: the control returns to its design.
    f.resize(1024, 768);
    QCOMPARE(f.windowRect(control), designed);
}

// A control given more room after placing (a longer text in one language)
// keeps its anchors and its place in the Tab order.
void tst_FormLayout::anotherDesignedRectKeepsAnchors() {
    FormFixture f;
    auto* first = new QLineEdit(f.parent(QStringLiteral("tab")));
    first->setObjectName(QStringLiteral("first"));
    auto* label = new QLabel(f.parent(QStringLiteral("tab")));
    f.layout->place(label, 625, 160, 112, 20, T | R, 34);
    f.layout->place(first, 749, 160, 124, 22, L | T, 35);
    f.layout->setDesignedRect(label, QRect(625, 154, 112, 32));
    QCOMPARE(f.layout->designedRect(label), QRect(625, 154, 112, 32));
    f.showPlace(QStringLiteral("tab"));
    f.window.show();
    QCOMPARE(f.windowRect(label), QRect(625, 154, 112, 32));
    f.resize(1224, 868);
    QCOMPARE(f.windowRect(label), QRect(825, 154, 112, 32));
    QCOMPARE(f.windowRect(first), QRect(749, 160, 124, 22));
    // Not placed: nothing happens.
    QLabel loose;
    f.layout->setDesignedRect(&loose, QRect(1, 2, 3, 4));
    QCOMPARE(f.layout->designedRect(&loose), QRect());
}

// Buttons placed on a label (the address blocks of the intake tab) keep their
// corner of the label when the label moves with the window's right edge.
void tst_FormLayout::controlOnALabelKeepsItsCorner() {
    FormFixture f;
    auto* block = new QLabel(f.parent(QStringLiteral("tab")));
    f.layout->place(block, 625, 216, 379, 84, T | R, 14);
    auto* find = new QPushButton(block);
    f.layout->place(find, 624, 216, 120, 20, L | T, 15);
    auto* forward = new QPushButton(block);
    f.layout->place(forward, 980, 276, 24, 24, R | B, 17);
    f.showPlace(QStringLiteral("tab"));
    f.window.show();

    f.resize(1224, 868);
    QCOMPARE(f.windowRect(block), QRect(825, 216, 379, 84));
    QCOMPARE(f.windowRect(find), QRect(824, 216, 120, 20));
    QCOMPARE(f.windowRect(forward), QRect(1180, 276, 24, 24));
}

void tst_FormLayout::tabOrderFollowsIndexes_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("window") << QStringLiteral("window");
    QTest::newRow("page") << QStringLiteral("page");
    QTest::newRow("tab") << QStringLiteral("tab");
}

// Controls made in one order and indexed in another are visited by index; a
// control placed without tab stop and a label are skipped; a date field counts
// as one stop however many parts it has.
void tst_FormLayout::tabOrderFollowsIndexes() {
    QFETCH(QString, where);
    FormFixture f;
    QWidget* parent = f.parent(where);
    const auto make = [&](QWidget* control, const char* name, int top, int tab, bool stop = true) {
        control->setObjectName(QString::fromLatin1(name));
        f.layout->place(control, 352, top, 124, 23, L | T, tab, stop);
    };
    make(new QLineEdit(parent), "death", 648, 61);
    make(new QLabel(QStringLiteral("label"), parent), "label", 616, 58);
    make(new DateControl(Services::get(), parent), "birth", 581, 57);
    make(new QPushButton(QStringLiteral("?"), parent), "lookup", 373, 45, NoTabStop);
    make(new QLineEdit(parent), "place", 614, 59);
    make(new QLineEdit(parent), "chip", 373, 44);

    f.showPlace(where);
    f.window.show();
    f.window.activateWindow();
    WAIT_ACTIVE(&f.window);
    parent->findChild<QLineEdit*>(QStringLiteral("chip"))->setFocus();

    const QStringList walk = tabWalk(12);
    QCOMPARE(walk.mid(0, 4), (QStringList{"chip", "birth", "place", "death"}));
    QVERIFY(!walk.contains(QStringLiteral("lookup")));
    QVERIFY(!walk.contains(QStringLiteral("label")));
}

// The window's own controls, the page panel's shown page and the tab panel's
// shown tab come in the order of their indexes; hidden pages are skipped.
void tst_FormLayout::tabOrderAcrossPagesAndTabs() {
    FormFixture f;
    const auto edit = [&](QWidget* parent, const char* name, int tab) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        f.layout->place(e, 220, 100 + 30 * tab, 100, 22, L | T, tab);
    };
    edit(f.form, "windowField", 0);
    edit(f.pages->widget(2), "pageSave", 99);
    edit(f.tabs->widget(0), "tabSecond", 2);
    edit(f.pages->widget(2), "pageState", 97);
    edit(f.tabs->widget(0), "tabFirst", 1);
    edit(f.pages->widget(1), "hiddenPage", 0);
    edit(f.tabs->widget(1), "hiddenTab", 0);
    f.pages->setCurrentIndex(2);
    f.tabs->setCurrentIndex(0);
    f.window.show();
    f.window.activateWindow();
    WAIT_ACTIVE(&f.window);
    f.form->findChild<QLineEdit*>(QStringLiteral("windowField"))->setFocus();

    const QStringList walk = tabWalk(7);
    // The tab bar of the tab panel takes its turn before the tab's controls.
    QCOMPARE(walk, (QStringList{"windowField", "qt_tabwidget_tabbar", "tabFirst", "tabSecond",
                                "pageState", "pageSave", "windowField"}));
}

QTEST_MAIN(tst_FormLayout)
#include "tst_formlayout.moc"
