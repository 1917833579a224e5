#pragma once

// The text prompt: one line of text under a prompt, with OK and Cancel.
// ShowPrompt builds it, shows it application-modal and returns the text
// confirmed with OK, exactly as typed; Cancel, Escape and the close box
// return the empty text, and OK is enabled only while the field holds
// something, so an empty result always means "cancelled". While it is open
// the prompt is listed in the Windows menu.

#include <QDialog>
#include <QString>

class FormLayout;
class WindowHost;
class QLabel;
class QLineEdit;
class QPushButton;

class InputWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(InputWindow)

public:
    // The designed size; the prompt opens at its minimum width, which is
    // larger, and its controls follow their anchors.
    static constexpr int kDesignedWidth = 264;
    static constexpr int kMinimumWidth = 320;
    static constexpr int kHeight = 128;

    // Asks for a text under `prompt`, starting from `defaultText`. `left` and
    // `width` (when above 0) place the field; `alignment` ("Left", "Center",
    // "Right", letter case ignored) aligns its text. `flag` is not used.
    // `host` lists the prompt in its Windows menu while it is open.
    static QString ShowPrompt(WindowHost& host, const QString& prompt, const QString& defaultText,
                              bool flag, qint64 left, qint64 width, const QString& alignment);

    explicit InputWindow(WindowHost& host, QWidget* parent = nullptr);
    ~InputWindow() override;

    // Steps of ShowPrompt before the prompt is shown.
    void prepare(const QString& prompt, const QString& defaultText, qint64 left, qint64 width,
                 const QString& alignment);

    // The text confirmed with OK; empty otherwise.
    QString Result;

    QPushButton* pb_OK = nullptr;
    QPushButton* pb_Cancel = nullptr;
    QLabel* lbl_Prompt = nullptr;
    QLineEdit* tf_Input = nullptr;

    void pb_OK_Action();
    void pb_Cancel_Action();
    // OK is enabled exactly while the field holds at least one character.
    void tf_Input_TextChange();
    // Entering and leaving the Windows menu.
    void Event_Open();
    void Event_Close();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Layout();
    void CreateControls();

    FormLayout* mForm = nullptr;
    WindowHost& mHost;
    bool mListed = false;
};
