// The Edit items on a web page (a registry's registration page): cut, copy,
// paste, delete and select all work on the page's focused field through the
// window's own Edit handlers, under a real (virtual) display.

#include "MenuFixture.h"
#include "Patience.h"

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
    if (!WAITED_FOR(done))
        return QStringLiteral("<no answer>");
    return value;
}

// The page's field as it reads now.
QString fieldValue(QWebEngineView& view) {
    return ask(view, QStringLiteral("document.getElementById('f').value"));
}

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
        WAIT_EXPOSED(&window);
        QVERIFY(bringToFront(window));
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QStringLiteral("<html><body><input id='f' value='Rex 2'></body></html>"));
        WAIT_VERIFY(!loaded.isEmpty());
        view.setFocus();
        view.page()->runJavaScript(QStringLiteral("document.getElementById('f').focus()"));
        WAIT_VERIFY(QApplication::focusWidget() && view.isAncestorOf(QApplication::focusWidget()));
        WAIT_COMPARE(ask(view, QStringLiteral("document.activeElement.id")), QStringLiteral("f"));

        // Without a selection: nothing to cut, copy or delete.
        MenuFixture::bar().EnableMenuItems();
        QVERIFY(!MenuFixture::item("EditCopy")->isEnabled());
        QVERIFY(MenuFixture::item("EditSelectAll")->isEnabled());
        QVERIFY(MenuFixture::item("EditPaste")->isEnabled());

        QGuiApplication::clipboard()->clear();
        QVERIFY(choose("EditSelectAll"));
        WAIT_VERIFY(view.hasSelection());
        QVERIFY(choose("EditCopy"));
        WAIT_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Rex 2"));
        QVERIFY(choose("EditClear"));
        WAIT_COMPARE(fieldValue(view), QString());
        QVERIFY(choose("EditPaste"));
        WAIT_COMPARE(fieldValue(view), QStringLiteral("Rex 2"));
        QVERIFY(choose("EditSelectAll"));
        WAIT_VERIFY(view.hasSelection());
        QVERIFY(choose("EditCut"));
        WAIT_COMPARE(fieldValue(view), QString());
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
