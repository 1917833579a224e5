#pragma once

// The text area of every window: plain text over several lines, wrapped at
// the area's width, with a vertical scroll bar when it is needed. The Tab key
// moves the focus on (it never types a tab). TextChange reports every change
// of the text, the user's as well as code's.
//
// Spelling is checked as the user types (on unless switched off): a word the
// dictionary of the interface language does not know gets a red wavy
// underline, and the context menu on it offers up to five spellings and "Add
// to dictionary". Without a dictionary nothing is marked. Checking keeps the
// answers per word, so a long note does not slow typing down.

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

class QMenu;
class Services;
class SpellChecker;

class TextArea : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY(TextArea)

public:
    // Spelling is checked by `checker` (the interface language's, from the
    // application); a word that cannot be added to the dictionary is told
    // through `services`.
    TextArea(Services& services, SpellChecker& checker, QWidget* parent = nullptr);
    ~TextArea() override;

    QString Text() const { return toPlainText(); }
    void SetText(const QString& text) { setPlainText(text); }

    bool SpellChecking() const { return mSpellChecking; }
    void SetSpellChecking(bool on);
    // The checker used; it outlives the area.
    SpellChecker& spellChecker() const;

    // Whether the area shows a border (the description tab's shows none).
    void SetHasBorder(bool border);

    // The context menu for a click at `pos` (viewport coordinates): the
    // spellings of a marked word under it, "Add to dictionary" and a
    // separator first, then the usual editing commands. The caller owns it.
    QMenu* createContextMenu(const QPoint& pos);

    // The words marked as misspelt in the text now, each as its start and
    // length in the whole text.
    QList<QPair<int, int>> markedWords() const;

Q_SIGNALS:
    void TextChange();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Highlighter;

    void replaceWord(int start, int length, const QString& with);
    // Looks at every word again (dictionary loaded, word added, checking
    // switched) without reporting a change of the text.
    void markAgain();

    Highlighter* mHighlighter = nullptr;
    Services& mServices;
    QPointer<SpellChecker> mChecker; // nullptr once its checker has gone
    bool mSpellChecking = true;
    bool mMarking = false;
};
