// The text area of every window: TextChange, Tab moving the focus on, and
// spell checking: the marks of unknown words, the context menu's spellings
// and "Add to dictionary", silence without a dictionary, and a long note.

#include "base/Services.h"
#include "controls/TextArea.h"
#include "text/SpellChecker.h"
#include "text/strings/SpellingStrings.h"

#include "Patience.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

bool hasGermanDictionary() {
    for (const QString& folder : SpellChecker::systemFolders())
        if (QFile::exists(folder + QStringLiteral("/de_DE.dic")))
            return true;
    return false;
}

// The texts of the marked words.
QStringList marked(const TextArea& area) {
    QStringList words;
    const QString text = area.Text();
    for (const auto& [start, length] : area.markedWords())
        words.append(text.mid(start, length));
    return words;
}

// A point inside the word that starts at `position`.
QPoint pointAt(TextArea& area, int position) {
    QTextCursor cursor(area.document());
    cursor.setPosition(position + 1);
    return area.cursorRect(cursor).center();
}

} // namespace

class TestTextArea : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SpellChecker> m_checker;
    std::unique_ptr<SpellChecker> m_unchecked;

    SpellChecker& german() {
        if (!m_checker)
            m_checker = std::make_unique<SpellChecker>(QStringLiteral("de"), QStringList{},
                                                       m_dir.filePath(QStringLiteral("words.txt")));
        // Read, however long that takes, when there is one to read.
        WAITED_FOR(!m_checker->hasDictionary() || m_checker->waitForDictionary(0));
        return *m_checker;
    }

    // A checker without a dictionary, for what spelling does not touch.
    SpellChecker& unchecked() {
        if (!m_unchecked)
            m_unchecked = std::make_unique<SpellChecker>(
                QStringLiteral("de"),
                QStringList{m_dir.filePath(QStringLiteral("no-dictionaries"))},
                m_dir.filePath(QStringLiteral("unchecked.txt")));
        return *m_unchecked;
    }

private Q_SLOTS:
    void textChangeForEveryChange() {
        TextArea area(Services::installed(), unchecked());
        QSignalSpy changes(&area, &TextArea::TextChange);
        area.SetText(QStringLiteral("Bella"));
        QCOMPARE(changes.count(), 1);
        area.show();
        area.setFocus();
        QTest::keyClicks(&area, QStringLiteral("!"));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(area.Text(), QStringLiteral("!Bella"));
    }

    void tabMovesTheFocusOn() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* area = new TextArea(Services::installed(), unchecked());
        auto* next = new QLineEdit;
        layout->addWidget(area);
        layout->addWidget(next);
        window.show();
        WAIT_EXPOSED(&window);
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(area->Text(), QString());
    }

    void unknownWordsAreMarked() {
        if (!hasGermanDictionary())
            QSKIP("the German dictionary is not installed");
        TextArea area(Services::installed(), german());
        area.SetText(QStringLiteral("Der Hund frisst Trockenfuter.\nChip 276098100012345, EU."));
        QCOMPARE(marked(area), QStringList{"Trockenfuter"});
        const auto [start, length] = area.markedWords().constFirst();
        QCOMPARE(start, 16);
        QCOMPARE(length, 12);
        // A red wavy underline.
        for (const QTextLayout::FormatRange& range :
             area.document()->firstBlock().layout()->formats()) {
            QCOMPARE(range.format.underlineStyle(), QTextCharFormat::WaveUnderline);
            QCOMPARE(range.format.underlineColor().red() > 200, true);
        }
        // Typing the word right takes the mark away.
        QTextCursor cursor(area.document());
        cursor.setPosition(start + 10);
        cursor.insertText(QStringLiteral("t"));
        QVERIFY(marked(area).isEmpty());

        area.SetSpellChecking(false);
        area.SetText(QStringLiteral("Trockenfuter"));
        QVERIFY(marked(area).isEmpty());
    }

    void theContextMenuOffersSpellings() {
        if (!hasGermanDictionary())
            QSKIP("the German dictionary is not installed");
        TextArea area(Services::installed(), german());
        area.resize(400, 200);
        area.show();
        WAIT_EXPOSED(&area);
        area.SetText(QStringLiteral("Ein Tierheimm in der Stadt"));
        QSignalSpy changes(&area, &TextArea::TextChange);

        std::unique_ptr<QMenu> menu(area.createContextMenu(pointAt(area, 4)));
        const QList<QAction*> items = menu->actions();
        int add = -1;
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->text() == Strings::kSpell_AddToDictionary())
                add = i;
        QVERIFY(add >= 1 && add <= 5); // up to five spellings above it
        QVERIFY(items.at(add + 1)->isSeparator());
        QAction* spelling = nullptr;
        for (int i = 0; i < add; ++i)
            if (items.at(i)->text() == QLatin1String("Tierheim"))
                spelling = items.at(i);
        QVERIFY(spelling);
        spelling->trigger();
        QCOMPARE(area.Text(), QStringLiteral("Ein Tierheim in der Stadt"));
        QCOMPARE(changes.count(), 1); // an edit like any other
        QVERIFY(marked(area).isEmpty());

        // On a correct word: only the editing commands.
        std::unique_ptr<QMenu> plain(area.createContextMenu(pointAt(area, 0)));
        for (QAction* item : plain->actions())
            QVERIFY(item->text() != Strings::kSpell_AddToDictionary());
    }

    // Marking words again is no edit: the dictionary arriving after the text,
    // a word added to it, and checking switched off and on leave TextChange
    // silent (a record page would otherwise count itself unsaved).
    void markingAgainIsNoChange() {
        if (!hasGermanDictionary())
            QSKIP("the German dictionary is not installed");
        SpellChecker late(QStringLiteral("de"), QStringList{},
                          m_dir.filePath(QStringLiteral("late.txt")));
        TextArea area(Services::installed(), late);
        area.SetText(QStringLiteral("Der Hund frisst Trockenfuter."));
        QSignalSpy changes(&area, &TextArea::TextChange);
        late.load();
        WAIT_VERIFY(late.waitForDictionary(0));
        WAIT_COMPARE(marked(area), QStringList{"Trockenfuter"});
        std::unique_ptr<QMenu> menu(area.createContextMenu(pointAt(area, 16)));
        for (QAction* item : menu->actions())
            if (item->text() == Strings::kSpell_AddToDictionary())
                item->trigger();
        QVERIFY(marked(area).isEmpty());
        area.SetSpellChecking(false);
        area.SetSpellChecking(true);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(area.Text(), QStringLiteral("Der Hund frisst Trockenfuter."));
    }

    void addToDictionary() {
        if (!hasGermanDictionary())
            QSKIP("the German dictionary is not installed");
        TextArea area(Services::installed(), german()), other(Services::installed(), german());
        area.resize(400, 200);
        area.show();
        WAIT_EXPOSED(&area);
        area.SetText(QStringLiteral("Hündin Wuffelino"));
        other.SetText(QStringLiteral("Wuffelino schläft"));
        QCOMPARE(marked(area), QStringList{"Wuffelino"});
        QCOMPARE(marked(other), QStringList{"Wuffelino"});
        // Marking the words again is no change of the texts (a record
        // showing them would count as edited).
        QSignalSpy areaChanges(&area, &TextArea::TextChange);
        QSignalSpy otherChanges(&other, &TextArea::TextChange);

        std::unique_ptr<QMenu> menu(area.createContextMenu(pointAt(area, 7)));
        for (QAction* item : menu->actions())
            if (item->text() == Strings::kSpell_AddToDictionary())
                item->trigger();
        QVERIFY(marked(area).isEmpty());
        QVERIFY(marked(other).isEmpty()); // every area of the language
        QCOMPARE(areaChanges.count(), 0);
        QCOMPARE(otherChanges.count(), 0);
        QCOMPARE(area.Text(), QStringLiteral("Hündin Wuffelino"));
        QFile words(german().wordsPath());
        QVERIFY(words.open(QIODevice::ReadOnly));
        QVERIFY(words.readAll().contains("Wuffelino"));
    }

    // The dictionary arriving after the text was set, and spell checking
    // switched off and on, mark the words again without a TextChange.
    void recheckingIsNoChange() {
        if (!hasGermanDictionary())
            QSKIP("the German dictionary is not installed");
        SpellChecker late(QStringLiteral("de"), {}, m_dir.filePath(QStringLiteral("late.txt")));
        TextArea area(Services::installed(), late), empty(Services::installed(), late);
        area.SetText(QStringLiteral("Hündin Wuffelino"));
        QSignalSpy changes(&area, &TextArea::TextChange);
        QSignalSpy emptyChanges(&empty, &TextArea::TextChange);
        WAIT_VERIFY(late.waitForDictionary(0));
        WAIT_COMPARE(marked(area), QStringList{"Wuffelino"});
        area.SetSpellChecking(false);
        QVERIFY(marked(area).isEmpty());
        area.SetSpellChecking(true);
        QCOMPARE(marked(area), QStringList{"Wuffelino"});
        QCOMPARE(changes.count(), 0);
        QCOMPARE(emptyChanges.count(), 0);
    }

    void withoutADictionaryNothingIsMarked() {
        QTemporaryDir empty;
        SpellChecker none(QStringLiteral("de"), {empty.path()},
                          m_dir.filePath(QStringLiteral("none.txt")));
        TextArea area(Services::installed(), none);
        area.SetText(QStringLiteral("Trockenfuter Tierheimm"));
        QVERIFY(marked(area).isEmpty());
        std::unique_ptr<QMenu> menu(area.createContextMenu(QPoint(5, 5)));
        for (QAction* item : menu->actions())
            QVERIFY(item->text() != Strings::kSpell_AddToDictionary());
    }

    // A note of 10,000 words: loaded, then typed into, all of it checked.
    void aLongNote() {
        if (!hasGermanDictionary())
            QSKIP("the German dictionary is not installed");
        QStringList words;
        for (int i = 0; i < 10000; ++i)
            words.append(i % 97 == 0 ? QStringLiteral("Tierheimm") : QStringLiteral("Hund"));
        TextArea area(Services::installed(), german());
        area.SetText(words.join(QLatin1Char(' ')));
        QCOMPARE(marked(area).size(), (10000 + 96) / 97);
        QTextCursor cursor(area.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" Katzze"));
        QCOMPARE(marked(area).size(), (10000 + 96) / 97 + 1);
    }
};

QTEST_MAIN(TestTextArea)
#include "tst_textarea.moc"
