#pragma once

// A small button that shows a picture or a short caption ("?", "x"). Pressing
// it raises Action. With a menu it shows a small arrow, a press opens the menu,
// and the chosen entry (also one in a submenu) is reported by MenuAction.

#include <QPixmap>
#include <QString>
#include <QToolButton>

class QAction;
class QMenu;

class PictureButton final : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY(PictureButton)

public:
    explicit PictureButton(QWidget* parent = nullptr);
    ~PictureButton() override;

    // The picture, drawn at its own size (never larger than the button).
    void SetIcon(const QPixmap& picture);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

    bool HasMenu() const { return menu() != nullptr; }
    // Gives the button its (empty) menu, or takes it away.
    void SetHasMenu(bool hasMenu);
    // The menu, made on first use; fill it with QMenu's own calls.
    QMenu* Menu();

Q_SIGNALS:
    // Raised once, before the button is first shown: owners build the menu here.
    void Open();
    void Action();
    void MenuAction(QAction* item);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateStyle();

    QMenu* mMenu = nullptr;
    QPixmap mPicture;
    bool mOpened = false;
};
