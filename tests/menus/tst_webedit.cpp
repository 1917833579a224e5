// The Edit items on a web page (the registry's pages, the map): cut, copy,
// paste, delete and select all work on the page's focused field, under a
// real (virtual) display.

#include "MenuFixture.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The page's field as it reads now.
QString fieldValue(QWebEngineView& view) {
    QString value = QStringLiteral("<none>");
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("document.getElementById('f').value"),
                               [&](const QVariant& result) {
                                   value = result.toString();
                                   done = true;
                               });
    if (!QTest::qWaitFor([&] { return done; }))
        return QStringLiteral("<no answer>");
    return value;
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
        QWebEngineView view;
        view.resize(400, 200);
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QStringLiteral("<html><body><input id='f' value='Rex 2'></body></html>"));
        QVERIFY(loaded.wait(30000));
        QVERIFY(bringToFront(view));
        view.setFocus();
        view.page()->runJavaScript(QStringLiteral("document.getElementById('f').focus()"));
        QTRY_VERIFY(QApplication::focusWidget() && view.isAncestorOf(QApplication::focusWidget()));

        // Without a selection: nothing to cut, copy or delete.
        MenuFixture::bar().EnableMenuItems();
        QVERIFY(!MenuFixture::item("EditCopy")->isEnabled());
        QVERIFY(MenuFixture::item("EditSelectAll")->isEnabled());
        QVERIFY(MenuFixture::item("EditPaste")->isEnabled());

        QGuiApplication::clipboard()->clear();
        QVERIFY(choose("EditSelectAll"));
        QTRY_VERIFY(view.hasSelection());
        QVERIFY(choose("EditCopy"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Rex 2"));
        QVERIFY(choose("EditClear"));
        QTRY_COMPARE(fieldValue(view), QString());
        QVERIFY(choose("EditPaste"));
        QTRY_COMPARE(fieldValue(view), QStringLiteral("Rex 2"));
        QVERIFY(choose("EditSelectAll"));
        QTRY_VERIFY(view.hasSelection());
        QVERIFY(choose("EditCut"));
        QTRY_COMPARE(fieldValue(view), QString());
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
