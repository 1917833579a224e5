// The Edit items on a web page (a registry's registration page): cut, copy,
// paste, delete and select all work on the page's focused field through the
// window's own Edit handlers, under a real (virtual) display.

#include "MenuFixture.h"

#include "registry/widgets/RegisterWindow.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// What a script on the page answers now.
QString ask(QWebEngineView& view, const QString& script) {
    QString value = QStringLiteral("<none>");
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant& result) {
        value = result.toString();
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        return QStringLiteral("<no answer>");
    return value;
}

// The page's field as it reads now.
QString fieldValue(QWebEngineView& view) {
    return ask(view, QStringLiteral("document.getElementById('f').value"));
}

// The web engine answers in its own time; a loaded machine may take long.
constexpr int kPatience = 30000;

} // namespace

class TestWebEdit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MenuFixture> m;

private Q_SLOTS:
    void init() { m = std::make_unique<MenuFixture>(); }
    void cleanup() { m.reset(); }

    void theEditItemsWorkOnTheFocusedField() {
        RegisterWindow window(*app(),
                              Services::get()); // no registry chosen: an empty page to start from
        QWebEngineView& view = *window.wv_Register;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(bringToFront(window));
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QStringLiteral("<html><body><input id='f' value='Rex 2'></body></html>"));
        QVERIFY(loaded.wait(30000));
        view.setFocus();
        view.page()->runJavaScript(QStringLiteral("document.getElementById('f').focus()"));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() &&
                                     view.isAncestorOf(QApplication::focusWidget()),
                                 kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(ask(view, QStringLiteral("document.activeElement.id")),
                                  QStringLiteral("f"), kPatience);

        // Without a selection: nothing to cut, copy or delete.
        MenuFixture::bar().EnableMenuItems();
        QVERIFY(!MenuFixture::item("EditCopy")->isEnabled());
        QVERIFY(MenuFixture::item("EditSelectAll")->isEnabled());
        QVERIFY(MenuFixture::item("EditPaste")->isEnabled());

        QGuiApplication::clipboard()->clear();
        QVERIFY(choose("EditSelectAll"));
        QTRY_VERIFY_WITH_TIMEOUT(view.hasSelection(), kPatience);
        QVERIFY(choose("EditCopy"));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("Rex 2"),
                                  kPatience);
        QVERIFY(choose("EditClear"));
        QTRY_COMPARE_WITH_TIMEOUT(fieldValue(view), QString(), kPatience);
        QVERIFY(choose("EditPaste"));
        QTRY_COMPARE_WITH_TIMEOUT(fieldValue(view), QStringLiteral("Rex 2"), kPatience);
        QVERIFY(choose("EditSelectAll"));
        QTRY_VERIFY_WITH_TIMEOUT(view.hasSelection(), kPatience);
        QVERIFY(choose("EditCut"));
        QTRY_COMPARE_WITH_TIMEOUT(fieldValue(view), QString(), kPatience);
    }
};

int main(int argc, char** argv) {
    // The web engine as root (containers, CI) runs without its sandbox, and
    // draws without a GPU under Xvfb.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    App application(argc, argv);
    TestWebEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webedit.moc"
