#pragma once

// The program's help: a short manual installed with the program (English, and
// German for the German interface), shown in a window of its own. Links within
// the manual move inside it; web and mail links go to the system.

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class Services;

class HelpWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(HelpWindow)

public:
    // Opens the help at `anchor` ("Page0" is the top) in the one help window,
    // made on first use and brought to the front afterwards. A new window
    // hands its web and mail links to `services`; the open one keeps those
    // it was made with.
    static HelpWindow* showAnchor(Services& services,
                                  const QString& anchor = QStringLiteral("Page0"));
    // The manual of a language: the German one for "de", the English one else.
    static QUrl pageFor(const QString& language);

    // Shows `anchor` of the manual of the interface language.
    void openAnchor(const QString& anchor);
    QTextBrowser* browser() const { return mBrowser; }

private:
    explicit HelpWindow(Services& services, QWidget* parent = nullptr);
    ~HelpWindow() override;

    void follow(const QUrl& link);

    Services& mServices;
    QTextBrowser* mBrowser;
};
