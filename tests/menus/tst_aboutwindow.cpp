// The About window: one at a time, listed in the Windows menu while it is
// open, its labels filled once per opening, its controls where designed, its
// links opened once per click, drag or keyboard entry, its Windows-menu
// commands, and an icon that may be missing.

#include "base/InstallSettings.h"
#include "controls/Canvas.h"
#include "dialogs/DialogFactory.h"
#include "menus/AboutInfo.h"
#include "menus/widgets/AboutWindow.h"
#include "menus/widgets/WindowsOpenItem.h"
#include "text/Catalogue.h"
#include "text/strings/GeneralStrings.h"

#include "MenuFixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSysInfo>
#include <QTextBlock>
#include <QTextEdit>

namespace {

QList<AboutWindow*> aboutWindows() {
    QList<AboutWindow*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<AboutWindow*>(window); about && about->isVisible())
            windows.append(about);
    }
    return windows;
}

int entriesOf(const QWidget* window) {
    return int(app()->openWindows().count(const_cast<QWidget*>(window)));
}

// Lets a closed window's deferred deletion happen.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString label(AboutWindow* window, const char* name) {
    auto* control = window->findChild<QLabel*>(QString::fromLatin1(name));
    return control ? control->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// The point of the information text's viewport at the caret position `at`.
QPoint pointAt(QTextEdit* area, int at) {
    QTextCursor cursor(area->document());
    cursor.setPosition(at);
    const QRect caret = area->cursorRect(cursor);
    return QPoint(caret.left() + 1, caret.center().y());
}

} // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MenuFixture> m;

    AboutWindow* openAbout() {
        if (!MenuFixture::item("HelpAbout"))
            return nullptr;
        if (!choose("HelpAbout"))
            return nullptr;
        return AboutWindow::existing();
    }

private Q_SLOTS:
    void init() { m = std::make_unique<MenuFixture>(); }
    void cleanup() {
        delete AboutWindow::existing();
        settle();
        Catalogue::setInterfaceLanguage(QStringLiteral("en"));
        m.reset();
    }

    // About twice: one window, one entry, and the labels of its opening.
    void oneWindowAtATime() {
        AboutWindow* about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), Strings::kAbout());
        QCOMPARE(entriesOf(about), 1);
        auto* entry = qobject_cast<WindowsOpenItem*>(
            MainMenuBar::instance()
                .children(MenuFixture::bar().Child(QStringLiteral("WindowsMenu")))
                .last());
        QVERIFY(entry && entry->IsWindow(about));
        QCOMPARE(entry->text(), Strings::kAbout());

        about->lbl_Version->setText(QStringLiteral("as opened"));
        QVERIFY(choose("HelpAbout"));
        QCOMPARE(AboutWindow::existing(), about);
        QCOMPARE(aboutWindows(), QList<AboutWindow*>{about});
        QCOMPARE(entriesOf(about), 1);
        QCOMPARE(about->lbl_Version->text(), QStringLiteral("as opened"));

        // The pages' icons open it through the factory: the same window.
        DialogFactory::get().about();
        QCOMPARE(aboutWindows(), QList<AboutWindow*>{about});
        QCOMPARE(entriesOf(about), 1);
    }

    // Closing takes it out of the Windows menu; the next one is new and
    // fills its labels anew.
    void closeAndOpenAgain() {
        QPointer<AboutWindow> first = openAbout();
        QVERIFY(first);
        first->lbl_Version->setText(QStringLiteral("as opened"));
        QVERIFY(first->close());
        settle();
        QVERIFY(!first);
        QVERIFY(!AboutWindow::existing());
        for (QWidget* window : app()->openWindows())
            QVERIFY(!qobject_cast<AboutWindow*>(window));

        AboutWindow* second = openAbout();
        QVERIFY(second);
        QCOMPARE(entriesOf(second), 1);
        QVERIFY(second->lbl_Version->text().startsWith(QLatin1String("Version 3.2.2")));

        // Escape closes it as well.
        QVERIFY(bringToFront(*second));
        QTest::keyClick(second, Qt::Key_Escape);
        settle();
        QVERIFY(!AboutWindow::existing());
        QCOMPARE(app()->openWindows().size(), 0);
    }

    void theLabels_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }

    // Only the word between build and date follows the language.
    void theLabels() {
        QFETCH(QString, language);
        Catalogue::setInterfaceLanguage(language);
        AboutWindow* about = openAbout();
        QVERIFY(about);
        const QString day =
            QLocale().toString(AboutInfo::buildDate().toLocalTime().date(), QLocale::ShortFormat);
        QCOMPARE(label(about, "lbl_Version"), QStringLiteral("Version 3.2.2 (Build 44) ") +
                                                  Strings::kFrom1(language) + QLatin1Char(' ') +
                                                  day);
        QCOMPARE(label(about, "lbl_About"), Strings::kSoftware_Version(language));
        QCOMPARE(label(about, "lbl_Intro"), Strings::kAbout_Intro(language));
        QCOMPARE(label(about, "lbl_Copyright"),
                 InstallSettings::value(QString::fromLatin1(InstallSettings::kCopyright)));
        // The system line keeps to its one line: narrower, else shortened,
        // the whole text then in its tooltip.
        const QString system = QSysInfo::prettyProductName() + QStringLiteral(" (") +
                               QSysInfo::kernelType() + QLatin1Char(' ') +
                               QSysInfo::kernelVersion() + QLatin1Char(')');
        QLabel* systemLine = about->lbl_SystemVersion;
        QVERIFY(systemLine->text() == system || systemLine->toolTip() == system);
        QVERIFY(QFontMetrics(systemLine->font()).horizontalAdvance(systemLine->text()) <= 240);
        QCOMPARE(label(about, "lbl_Processor"), AboutInfo::processorText());
        const QString info = about->ta_Info->toPlainText();
        QVERIFY(info.contains(QLatin1String("mailto:support@quillmoor.example\n")));
        QVERIFY(info.contains(QLatin1String("https://www.quillmoor.example/pawtrail\n")));
    }

    // Fixed size, close button only, never modal, slightly see-through, the
    // eight controls where designed and none a tab stop.
    void theLayout() {
        AboutWindow* about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->size(), QSize(640, 332));
        QCOMPARE(about->minimumSize(), QSize(640, 332));
        QCOMPARE(about->maximumSize(), QSize(640, 332));
        QVERIFY(!about->isModal());
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(qAbs(about->windowOpacity() - 0.98) < 0.01); // kept in 8 bits

        const struct {
            const char* name;
            QRect rect;
        } controls[] = {
            {"lbl_About", {0, 114, 240, 22}},
            {"lbl_Intro", {0, 156, 240, 16}},
            {"cv_Icon", {84, 32, 72, 72}},
            {"ta_Info", {252, 0, 388, 332}},
            {"lbl_Copyright", {20, 296, 200, 30}},
            {"lbl_Version", {0, 138, 240, 16}},
            {"lbl_SystemVersion", {0, 196, 240, 16}},
            {"lbl_Processor", {0, 216, 240, 16}},
        };
        for (const auto& control : controls) {
            auto* widget = about->findChild<QWidget*>(QString::fromLatin1(control.name));
            QVERIFY2(widget, control.name);
            QCOMPARE(widget->geometry(), control.rect);
            QVERIFY2(!(widget->focusPolicy() & Qt::TabFocus), control.name);
        }
        QVERIFY(about->lbl_About->font().bold());
        QVERIFY(about->lbl_SystemVersion->font().bold());
        QVERIFY(!about->lbl_Version->font().bold());
        QVERIFY(about->ta_Info->isReadOnly());
        QCOMPARE(about->ta_Info->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        for (QTextBlock block = about->ta_Info->document()->begin(); block.isValid();
             block = block.next())
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    // A click inside a link opens it once; a click beside it opens nothing;
    // a drag that changes the selection many times opens it once, on release.
    void aClickOrADragOpensALinkOnce() {
        AboutWindow* about = openAbout();
        QVERIFY(about);
        QVERIFY(bringToFront(*about));
        QTextEdit* info = about->ta_Info;
        const QString text = info->toPlainText();
        const QString web = QStringLiteral("https://www.quillmoor.example/pawtrail");
        const QString mail = QStringLiteral("mailto:support@quillmoor.example");
        const int webAt = int(text.indexOf(web));
        const int mailAt = int(text.indexOf(mail));
        QWidget* viewport = info->viewport();

        QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(info, webAt + 10));
        QCOMPARE(m->services.launched, QList<QUrl>{QUrl(web)});

        QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(info, 3)); // the maker's name
        QCOMPARE(m->services.launched.size(), 1);

        // The same link again: a new gesture, opened again.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(info, webAt + 5));
        QCOMPARE(m->services.launched.size(), 2);

        // A drag from inside the mail link: the selection grows many times.
        m->services.launched.clear();
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(info, mailAt + 4));
        for (int end = mailAt + 5; end < mailAt + mail.size(); ++end) {
            QTextCursor cursor(info->document());
            cursor.setPosition(mailAt + 4);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            info->setTextCursor(cursor);
        }
        QVERIFY(m->services.launched.isEmpty());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(info, mailAt + 20));
        QCOMPARE(m->services.launched, QList<QUrl>{QUrl(mail)});
    }

    // From the keyboard a link opens when the caret enters it, once; moving
    // on inside it opens nothing more, another link opens when entered.
    void theKeyboardOpensALinkOnEntering() {
        AboutWindow* about = openAbout();
        QVERIFY(about);
        QVERIFY(bringToFront(*about));
        QTextEdit* info = about->ta_Info;
        info->setFocus();
        const QString text = info->toPlainText();
        const QString mail = QStringLiteral("mailto:support@quillmoor.example");
        const QString web = QStringLiteral("https://www.quillmoor.example/pawtrail");
        const int mailAt = int(text.indexOf(mail));

        QTextCursor cursor(info->document());
        cursor.setPosition(mailAt - 1); // on the caption, before the blank
        info->setTextCursor(cursor);
        QVERIFY(m->services.launched.isEmpty());
        for (int step = 0; step < 12; ++step)
            QTest::keyClick(info, Qt::Key_Right);
        QCOMPARE(m->services.launched, QList<QUrl>{QUrl(mail)});

        QTest::keyClick(info, Qt::Key_Down); // into the web link's line
        QTest::keyClick(info, Qt::Key_End);
        QCOMPARE(m->services.launched, (QList<QUrl>{QUrl(mail), QUrl(web)}));
        QTest::keyClick(info, Qt::Key_Left);
        QTest::keyClick(info, Qt::Key_Left);
        QCOMPARE(m->services.launched.size(), 2);
    }

    // Minimize and Zoom act on the About window; it has no standard size.
    void theWindowsMenuCommands() {
        AboutWindow* about = openAbout();
        QVERIFY(about);
        QVERIFY(bringToFront(*about));
        MenuFixture::bar().EnableMenuItems();
        QVERIFY(!MenuFixture::item("WindowSize")->isEnabled());
        QVERIFY(!choose("WindowSize"));
        QVERIFY(choose("WindowZoom"));
        QVERIFY(about->_WindowZoom_Action());
        QVERIFY(choose("WindowMinimize"));
        QVERIFY(about->isMinimized());
    }

    // A missing icon leaves the canvas empty, without an error; a picture of
    // another shape is squeezed into the whole canvas.
    void theIcon() {
        QImage empty(72, 72, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        {
            QPainter g(&empty);
            AboutWindow::drawIcon(g, QPixmap(), empty.size());
        }
        for (int y = 0; y < 72; y += 8)
            for (int x = 0; x < 72; x += 8)
                QCOMPARE(qAlpha(empty.pixel(x, y)), 0);

        QPixmap wide(200, 50);
        wide.fill(Qt::red);
        QImage drawn(72, 72, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        {
            QPainter g(&drawn);
            AboutWindow::drawIcon(g, wide, drawn.size());
        }
        for (const QPoint corner : {QPoint(0, 0), QPoint(71, 0), QPoint(0, 71), QPoint(71, 71)})
            QCOMPARE(QColor(drawn.pixel(corner)), QColor(Qt::red));

        // The window's own canvas paints the program's icon.
        AboutWindow* about = openAbout();
        QVERIFY(about);
        const QImage canvas = about->cv_Icon->grab().toImage();
        QVERIFY(!canvas.isNull());
    }
};

int main(int argc, char** argv) {
    App application(argc, argv);
    TestAboutWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_aboutwindow.moc"
