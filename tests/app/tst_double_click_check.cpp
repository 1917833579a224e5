// What the application object withholds of the mouse (DoubleClickCheck.h),
// in the process: the presses, releases and moves are handed in as the
// window system hands them, with their timestamps
// (qpa/qwindowsysteminterface.h), so that Qt pairs them into double-clicks
// and asks for context menus as it does for real ones, at the double-click
// interval and distance the platform gives; App::notify then judges each
// delivery. What every widget received is written down and compared with
// the row's.
//
// Two windows: the lower one holds the widgets A and B side by side, the
// upper one (shown by a row, as a double-click opens a dialog under the
// pointer) the widget C over both. The point `a` is A's last column, `b`
// B's first, one pixel apart.

#include "app/widgets/App.h"

#include "Patience.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <memory>

namespace {

// One thing a row does.
struct Step {
    enum Kind {
        Press,
        Release,
        Move,
        MenuKey,    // the Menu key: a context menu of the keyboard
        OpenAbove,  // the upper window shown
        CloseAbove, // the upper window deleted
        DeleteA,    // the widget A deleted
    };
    Kind kind = Press;
    Qt::MouseButton button = Qt::LeftButton;
    QPoint at;       // on the screen
    qint64 time = 0; // milliseconds from the row's start (earlier: the clock went back)
};
using Steps = QList<Step>;

// A row's steps, written as clicks.
class Clicks {
public:
    Clicks& press(QPoint at, qint64 time, Qt::MouseButton button = Qt::LeftButton) {
        mSteps.append({Step::Press, button, at, time});
        return *this;
    }
    Clicks& release(QPoint at, qint64 time, Qt::MouseButton button = Qt::LeftButton) {
        mSteps.append({Step::Release, button, at, time});
        return *this;
    }
    // A press at `time` and its release 5 ms later.
    Clicks& click(QPoint at, qint64 time, Qt::MouseButton button = Qt::LeftButton) {
        return press(at, time, button).release(at, time + 5, button);
    }
    Clicks& rightClick(QPoint at, qint64 time) { return click(at, time, Qt::RightButton); }
    Clicks& move(QPoint at, qint64 time) {
        mSteps.append({Step::Move, Qt::NoButton, at, time});
        return *this;
    }
    Clicks& then(Step::Kind kind) {
        mSteps.append({kind, Qt::NoButton, QPoint(), 0});
        return *this;
    }
    operator Steps() const { return mSteps; }

private:
    Steps mSteps;
};

// What the widgets received, in order: "press A", "release A",
// "double-click A", "move A" (with a button held), "menu A" (of the mouse),
// "key menu A" (of the keyboard).
QStringList gReceived;

// A widget that writes down the mouse events and context menus it receives,
// and takes them all (none goes on to its parent).
class Pad final : public QWidget {
public:
    Pad(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

protected:
    bool event(QEvent* event) override {
        QString what;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            what = QStringLiteral("press");
            break;
        case QEvent::MouseButtonRelease:
            what = QStringLiteral("release");
            break;
        case QEvent::MouseButtonDblClick:
            what = QStringLiteral("double-click");
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
                what = QStringLiteral("move");
            break;
        case QEvent::ContextMenu:
            what = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse
                       ? QStringLiteral("menu")
                       : QStringLiteral("key menu");
            break;
        default:
            return QWidget::event(event);
        }
        if (!what.isEmpty())
            gReceived.append(what + QLatin1Char(' ') + objectName());
        event->accept();
        return true;
    }
};

const QRect kPlace(100, 100, 200, 100);
const QPoint kA = kPlace.topLeft() + QPoint(99, 50);
const QPoint kB = kPlace.topLeft() + QPoint(100, 50);

int interval() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}
int distance() {
    return QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestDoubleClickCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<Pad> mLower;
    QPointer<Pad> mA;
    std::unique_ptr<Pad> mUpper;
    // Each row's timestamps start well after the last row's, so that Qt
    // pairs no press of a row with one of the row before.
    qint64 mClock = 1000000;

    bool shown(Pad& window) {
        window.setGeometry(kPlace);
        window.show();
        return WAITED_FOR_EXPOSED(&window);
    }

    // The window the window system hands an event at `at` to: the upper
    // one where it is shown.
    QWindow* windowAt(QPoint at) const {
        if (mUpper && mUpper->isVisible() && mUpper->geometry().contains(at))
            return mUpper->windowHandle();
        return mLower->windowHandle();
    }

    bool play(const Steps& steps) {
        // The pointer comes from far away: nothing of an earlier row is near.
        QWindow* lower = mLower->windowHandle();
        QWindowSystemInterface::handleMouseEvent(lower, ulong(mClock - 1), QPointF(2, 2),
                                                 lower->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                                                 Qt::NoButton, QEvent::MouseMove);
        QWindowSystemInterface::flushWindowSystemEvents();
        Qt::MouseButtons held;
        qint64 last = 0;
        for (const Step& step : steps) {
            const ulong time = ulong(mClock + step.time);
            last = std::max(last, step.time);
            switch (step.kind) {
            case Step::Press:
            case Step::Release:
            case Step::Move: {
                QWindow* window = windowAt(step.at);
                const QEvent::Type type = step.kind == Step::Press     ? QEvent::MouseButtonPress
                                          : step.kind == Step::Release ? QEvent::MouseButtonRelease
                                                                       : QEvent::MouseMove;
                held.setFlag(step.button, step.kind == Step::Press);
                QWindowSystemInterface::handleMouseEvent(
                    window, time, window->mapFromGlobal(step.at), step.at, held, step.button, type);
                QWindowSystemInterface::flushWindowSystemEvents();
                break;
            }
            case Step::MenuKey: {
                QWindow* window = mLower->windowHandle();
                QWindowSystemInterface::handleContextMenuEvent(window, false, QPoint(10, 10),
                                                               window->mapToGlobal(QPoint(10, 10)),
                                                               Qt::NoModifier);
                QWindowSystemInterface::flushWindowSystemEvents();
                break;
            }
            case Step::OpenAbove:
                if (!shown(*mUpper))
                    return false;
                break;
            case Step::CloseAbove:
                mUpper.reset();
                break;
            case Step::DeleteA:
                delete mA;
                break;
            }
        }
        mClock += last + 100 * qint64(interval()) + 100000;
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        qInfo("The platform's double-click interval: %d ms, distance: %d px", interval(),
              distance());
    }

    void init() {
        gReceived.clear();
        mLower = std::make_unique<Pad>(QStringLiteral("W1"), nullptr);
        mLower->setWindowFlag(Qt::FramelessWindowHint);
        mA = new Pad(QStringLiteral("A"), mLower.get());
        mA->setGeometry(0, 0, 100, 100);
        (new Pad(QStringLiteral("B"), mLower.get()))->setGeometry(100, 0, 100, 100);
        mUpper = std::make_unique<Pad>(QStringLiteral("W2"), nullptr);
        mUpper->setWindowFlag(Qt::FramelessWindowHint);
        (new Pad(QStringLiteral("C"), mUpper.get()))->setGeometry(0, 0, 200, 100);
        QVERIFY(shown(*mLower));
        QVERIFY(!mUpper->isVisible());
    }

    void cleanup() {
        mUpper.reset();
        mLower.reset();
    }

    void deliveries_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("received");

        const int i = interval();
        const int d = distance();
        // The premise of the points: a and b are one pixel apart, within the
        // distance, and b's neighbours out of it are still on B.
        QVERIFY2(d >= 1 && d + 1 < 100, qPrintable(QString::number(d)));
        const QPoint x(1, 0);
        const QPoint y(0, 1);
        const QStringList clickA{"press A", "release A"};
        const QStringList clickB{"press B", "release B"};
        const QStringList doubleA = clickA + QStringList{"double-click A", "release A"};
        const QStringList rightA{"press A", "menu A", "release A"};
        const QStringList rightB{"press B", "menu B", "release B"};

        // Qt's pair, and whom its double-click reaches.
        QTest::newRow("double-click on one widget")
            << Steps(Clicks().click(kA, 0).click(kA, 20)) << doubleA;
        QTest::newRow("second press on another widget, just within the interval")
            << Steps(Clicks().click(kA, 0).click(kB, i - 1)) << clickA;
        QTest::newRow("second press on another widget, at the interval")
            << Steps(Clicks().click(kA, 0).click(kB, i)) << clickA + clickB;
        QTest::newRow("second press on another widget, out of the distance")
            << Steps(Clicks().click(kA, 0).click(kA + (d + 1) * x, 20)) << clickA + clickB;
        QTest::newRow("first widget gone")
            << Steps(Clicks().click(kA, 0).then(Step::DeleteA).click(kA, 20)) << clickA;

        // After a stray double-click (at b, at 20), the next press near it.
        const auto stray = [] { return Clicks().click(kA, 0).click(kB, 20); };
        QTest::newRow("stray, third press just within the interval")
            << Steps(stray().click(kB, 20 + i - 1)) << clickA;
        QTest::newRow("stray, third press at the interval")
            << Steps(stray().click(kB, 20 + i)) << clickA + clickB;
        QTest::newRow("stray, third press at the distance on x")
            << Steps(stray().click(kB + d * x, 40)) << clickA;
        QTest::newRow("stray, third press out of the distance on x")
            << Steps(stray().click(kB + (d + 1) * x, 40)) << clickA + clickB;
        QTest::newRow("stray, third press at the distance on y")
            << Steps(stray().click(kB + d * y, 40)) << clickA;
        QTest::newRow("stray, third press out of the distance on y")
            << Steps(stray().click(kB + (d + 1) * y, 40)) << clickA + clickB;
        QTest::newRow("stray, third press with the clock gone back")
            << Steps(stray().click(kB, 15)) << clickA + clickB;
        QTest::newRow("stray, third and fourth press")
            << Steps(stray().click(kB, 40).click(kB, 60).click(kB, 60 + i)) << clickA + clickB;
        QTest::newRow("stray, the pointer away and back")
            << Steps(stray().move(kB + (d + 1) * x, 30).move(kB, 35).click(kB, 40))
            << clickA + clickB;
        QTest::newRow("stray, a press held and moved")
            << Steps(stray().press(kB, 40).move(kB + x, 45).move(kB + 2 * x, 50).release(kB, 55))
            << clickA;
        // The stray double-click's release never came; a new press's does.
        QTest::newRow("stray, a release after a new press")
            << Steps(Clicks().click(kA, 0).press(kB, 20).press(kB, 20 + i).release(kB, 30 + i))
            << clickA + clickB;

        // The context menu Qt asks for with a pair's second press.
        QTest::newRow("right double-click on one widget")
            << Steps(Clicks().rightClick(kA, 0).rightClick(kA, 20))
            << rightA + QStringList{"menu A", "double-click A", "release A"};
        QTest::newRow("right pair on another widget")
            << Steps(Clicks().rightClick(kA, 0).rightClick(kB, 20)) << rightA;
        QTest::newRow("right pair, first widget gone")
            << Steps(Clicks().rightClick(kA, 0).then(Step::DeleteA).rightClick(kA, 20)) << rightA;
        QTest::newRow("right pair on another widget, third press within the interval")
            << Steps(Clicks().rightClick(kA, 0).rightClick(kB, 20).rightClick(kB, 40)) << rightA;
        QTest::newRow("right pair on another widget, third press at the interval")
            << Steps(Clicks().rightClick(kA, 0).rightClick(kB, 20).rightClick(kB, 20 + i))
            << rightA + rightB;
        QTest::newRow("right click, then the Menu key")
            << Steps(Clicks().rightClick(kA, 0).then(Step::MenuKey))
            << rightA + QStringList{"key menu W1"};
        QTest::newRow("right pair on another widget, then the Menu key")
            << Steps(Clicks().rightClick(kA, 0).rightClick(kB, 20).then(Step::MenuKey))
            << rightA + QStringList{"key menu W1"};
        QTest::newRow("stray, the Menu key with the third press held")
            << Steps(stray().press(kB, 40).then(Step::MenuKey).release(kB, 45))
            << clickA + QStringList{"key menu W1"};

        // After an ordinary double-click (at a, at 20), a press on the window
        // it opened over the point.
        const auto opened = [] {
            return Clicks().click(kA, 0).click(kA, 20).then(Step::OpenAbove);
        };
        QTest::newRow("third press on the window the double-click opened")
            << Steps(opened().click(kA, 40)) << doubleA;
        QTest::newRow("third and fourth press on the window the double-click opened")
            << Steps(opened().click(kA, 40).click(kA, 60).click(kA, 60 + i))
            << doubleA + QStringList{"press C", "release C"};
        QTest::newRow("third press held and moved on the window the double-click opened")
            << Steps(opened().press(kA, 40).move(kA - x, 45).release(kA - x, 50)) << doubleA;
        QTest::newRow("third press on the opened window at the interval")
            << Steps(opened().click(kA, 20 + i)) << doubleA + QStringList{"press C", "release C"};
        QTest::newRow("third press on the opened window out of the distance")
            << Steps(opened().click(kA - (d + 1) * x, 40))
            << doubleA + QStringList{"press C", "release C"};
        QTest::newRow("third press on the double-click's own window")
            << Steps(Clicks().click(kA, 0).click(kA, 20).click(kA, 40)) << doubleA + clickA;
        QTest::newRow("third press after the double-click's window went")
            << Steps(Clicks()
                         .then(Step::OpenAbove)
                         .click(kA, 0)
                         .click(kA, 20)
                         .then(Step::CloseAbove)
                         .click(kA, 40))
            << QStringList{"press C", "release C", "double-click C", "release C"};
        QTest::newRow("third right press on the window the double-click opened")
            << Steps(Clicks()
                         .rightClick(kA, 0)
                         .rightClick(kA, 20)
                         .then(Step::OpenAbove)
                         .rightClick(kA, 40))
            << rightA + QStringList{"menu A", "double-click A", "release A"};
    }

    void deliveries() {
        QFETCH(Steps, steps);
        QFETCH(QStringList, received);
        QVERIFY(play(steps));
        QCOMPARE(gReceived, received);
    }
};

int main(int argc, char** argv) {
    // The program's own application object: its notify() asks the check.
    App application(argc, argv);
    TestDoubleClickCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_double_click_check.moc"
