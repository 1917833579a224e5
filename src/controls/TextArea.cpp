/*
 * Couples a plain text editor to a spell checker through a syntax highlighter. An edit makes the
 * highlighter look at the changed paragraphs, while a loaded dictionary, an added word or a switch
 * of the checking sends the whole text through markAgain. The marks live only in the paragraphs'
 * layouts, never in the text itself, and markedWords reads them back from there. The context menu
 * does not use the marks but asks the checker afresh about the word under the click.
 */
#include "controls/TextArea.h"

#include "base/Guard.h"
#include "base/Services.h"
#include "text/SpellChecker.h"
#include "text/strings/SpellingStrings.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>

// Marks the misspelt words of each paragraph as the document changes; only
// the paragraphs that changed are looked at again.
class TextArea::Highlighter final : public QSyntaxHighlighter {
public:
    // The document becomes the highlighter's parent and deletes it, so the area never does.
    Highlighter(TextArea& area) : QSyntaxHighlighter(area.document()), mArea(area) {
        mMisspelt.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mMisspelt.setUnderlineColor(QColor(0xE0, 0x1B, 0x24));
    }

protected:
    void highlightBlock(const QString& text) override {
        Guard::run([&] {
            // Leaving early also clears old marks, because the base class starts each paragraph
            // without formats; switching the checking off relies on this. The mChecker test must
            // come before spellChecker(), which dereferences it.
            if (!mArea.mSpellChecking || !mArea.mChecker || text.isEmpty())
                return;
            SpellChecker& checker = mArea.spellChecker();
            if (!checker.isReady()) {
                checker.load(); // marks come when ready() has been answered
                return;
            }
            const QStringView view(text);
            for (const SpellChecker::Word& word : SpellChecker::words(text)) {
                if (!checker.isCorrect(view.mid(word.start, word.length)))
                    setFormat(int(word.start), int(word.length), mMisspelt);
            }
        });
    }

private:
    TextArea& mArea;
    QTextCharFormat mMisspelt;
};

TextArea::TextArea(Services& services, SpellChecker& checker, QWidget* parent)
    : QPlainTextEdit(parent), mServices(services), mChecker(&checker) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Marking words anew changes only how the text looks; the document reports
    // that as a change all the same, which must not count as an edit.
    Guard::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!mMarking)
            Q_EMIT TextChange();
    });
    mHighlighter = new Highlighter(*this);
    // Once the dictionary is there, and after the user added a word, the
    // whole text is looked at again.
    Guard::connect(mChecker, &SpellChecker::ready, this, &TextArea::markAgain);
    Guard::connect(mChecker, &SpellChecker::wordAdded, this, &TextArea::markAgain);
}

TextArea::~TextArea() = default;

SpellChecker& TextArea::spellChecker() const {
    return *mChecker;
}

void TextArea::markAgain() {
    // The change is reported while rehighlight() runs, so the flag has to cover the whole call;
    // the rollback restores its earlier value on every way out.
    const QScopedValueRollback marking(mMarking, true);
    mHighlighter->rehighlight();
}

void TextArea::SetSpellChecking(bool on) {
    if (mSpellChecking == on)
        return;
    // Stored before marking, since highlightBlock reads it for each paragraph.
    mSpellChecking = on;
    markAgain();
}

void TextArea::SetHasBorder(bool border) {
    setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

QList<QPair<int, int>> TextArea::markedWords() const {
    QList<QPair<int, int>> marked;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        // Ranges count from the start of their paragraph: a range at 4 with length 5 in a
        // paragraph starting at 10 is given as (14, 5).
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                marked.append({block.position() + range.start, range.length});
        }
    }
    return marked;
}

QMenu* TextArea::createContextMenu(const QPoint& pos) {
    QMenu* menu = createStandardContextMenu(pos);
    if (!mSpellChecking || !mChecker || isReadOnly() || !isEnabled())
        return menu;
    const QTextCursor cursor = cursorForPosition(pos);
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.position() - block.position();
    const QString text = block.text();
    SpellChecker& checker = spellChecker();
    for (const SpellChecker::Word& word : SpellChecker::words(text)) {
        // Both ends belong to the word: with start 4 and length 5, cursor positions 4 to 9 hit it,
        // so a click just behind the last letter counts.
        if (inBlock < word.start || inBlock > word.start + word.length)
            continue;
        const QString misspelt = text.mid(word.start, word.length);
        if (checker.isCorrect(misspelt))
            break;
        const int start = block.position() + int(word.start);
        const int length = int(word.length);
        // Taken before anything is added, so that the new entries go above it. For an empty menu
        // it is nullptr, and the insertions then append.
        QAction* first = menu->actions().value(0);
        QList<QAction*> added;
        for (const QString& suggestion : checker.suggestions(misspelt, 5)) {
            auto* item = new QAction(suggestion, menu);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            // The values are captured by copy because the menu is still open after this function
            // has returned.
            Guard::connect(item, &QAction::triggered, this, [this, start, length, suggestion] {
                replaceWord(start, length, suggestion);
            });
            added.append(item);
        }
        auto* add = new QAction(Strings::kSpell_AddToDictionary(), menu);
        // A successful addition needs nothing more here: the checker's wordAdded signal leads to
        // markAgain.
        Guard::connect(add, &QAction::triggered, this, [this, misspelt] {
            const SafeFiles::WriteResult written = spellChecker().addToDictionary(misspelt);
            if (!written)
                mServices.message(written.reason);
        });
        added.append(add);
        menu->insertActions(first, added);
        menu->insertSeparator(first);
        break;
    }
    return menu;
}

void TextArea::contextMenuEvent(QContextMenuEvent* event) {
    Guard::run([&] {
        QMenu* menu = createContextMenu(event->pos());
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    });
}

void TextArea::replaceWord(int start, int length, const QString& with) {
    // A cursor of its own leaves the user's selection out of it. Inserting over the selected word
    // replaces it as one undo step, and the change is reported through TextChange like typing.
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    cursor.insertText(with);
}
