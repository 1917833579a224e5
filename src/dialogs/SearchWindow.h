#pragma once

// The small search prompt of the finds: one search field, Search and Cancel.
// Search, or Return in the field, hands back the field's text as typed in
// SearchText and closes the prompt; Cancel, Escape and the close box hand
// back the empty text. The prompt searches nothing itself.

#include <QDialog>
#include <QString>

class FormLayout;
class QPushButton;
class SearchControl;

class SearchWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(SearchWindow)

public:
    explicit SearchWindow(QWidget* parent = nullptr);
    ~SearchWindow() override;

    // The text handed back: empty until Search, and after Cancel.
    QString SearchText;

    SearchControl* sf_Search = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QPushButton* pb_Search = nullptr;

    // Typing enables Search; it stays enabled, also when the text is emptied.
    void sf_Search_TextChange();
    // Return in the field.
    void sf_Search_Search();
    void pb_Search_Action();
    void pb_Cancel_Action();

    // The Windows menu's commands while the prompt is in front.
    Q_INVOKABLE bool _WindowMinimize_Action();
    Q_INVOKABLE bool _WindowZoom_Action();

private:
    void Layout();
    void CreateControls();
    // Stores `text` as the answer and closes the prompt.
    void answer(const QString& text, bool accepted);

    FormLayout* mForm = nullptr;
};
