#pragma once

// A search field: a one-line text with a placeholder, a clear button and a
// magnifier at the left that opens the field's menu. Its owner fills the menu
// item by item and reads the chosen item back from MenuClick.
//
// TextChange reports every change of the text at once, each keystroke and the
// clear button included; in whole-string mode only a finished search string
// (Return) and the clear button are reported.

#include <QLineEdit>
#include <QString>

class QAction;
class QMenu;

class SearchControl final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY(SearchControl)

public:
    explicit SearchControl(QWidget* parent = nullptr);
    ~SearchControl() override;

    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    QString PlaceHolderText() const { return placeholderText(); }
    void SetPlaceHolderText(const QString& text) { setPlaceholderText(text); }

    bool HasCancelButton() const { return isClearButtonEnabled(); }
    void SetHasCancelButton(bool shown) { setClearButtonEnabled(shown); }

    // Whether the magnifier opens the menu (it shows a small arrow then).
    bool HasMenu() const { return mHasMenu; }
    void SetHasMenu(bool hasMenu);

    bool SendWholeSearchString() const { return mWholeString; }
    void SetSendWholeSearchString(bool whole) { mWholeString = whole; }

    // Appends an item to the menu; the text "-" appends a separator.
    QAction* AddMenuItem(const QString& text);
    // The menu, for owners that need more than plain items.
    QMenu* Menu() const { return mMenu; }
    // Opens the menu below the field, as a click on the magnifier does.
    void ShowMenu();

Q_SIGNALS:
    // Raised once, before the field is first shown: owners fill the menu here.
    void Open();
    void TextChange();
    // An item of the menu was chosen; `index` is its position in the menu.
    void MenuClick(QAction* item, int index);

protected:
    bool event(QEvent* event) override;

private:
    void updateIcon();

    QMenu* mMenu;
    QAction* mMagnifier;
    bool mHasMenu = true;
    bool mWholeString = false;
    bool mOpened = false;
};
