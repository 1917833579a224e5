#include "controls/DateControl.h"

#include "app/widgets/FieldWheel.h"
#include "base/Guard.h"
#include "base/Services.h"
#include "base/TypedDate.h"
#include "controls/ErrorProvider.h"
#include "text/strings/GeneralStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSpacerItem>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The date edit cannot be empty: this day, far before any date in use, stands
// for "no date" and is shown as a blank.
const QDate kNoDate(100, 1, 1);

constexpr int kSignSize = 16;
// Where the field is narrow, the mark shrinks to this, so that the date
// keeps the room to be read beside its arrow.
constexpr int kNarrowSign = 12;
// Between the tick box and what follows it.
constexpr int kGap = 2;
// Where even the narrow mark would leave the date too little room (a tick
// box in a field of 112 points), the mark takes this, a point from the box.
constexpr int kTightSign = 10;
constexpr int kTightGap = 1;
// The line edit's own blank on either side of its text.
constexpr int kTextMargin = 2;
// Where the date needs its room, the drop-down arrow's button narrows to no
// less than this: its separator and the arrow (8 wide in the usual styles)
// with a pixel or two on either side.
constexpr int kArrowButton = 11;
// Longer than any date typed with blanks around its separators.
constexpr int kMaxTyped = 16;

// A key that puts a character into the text.
bool typesCharacter(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// Keys that move about the date or act on it whole (a step, Return, Escape,
// the cursor, select all): the date edit's own while nothing is typed. Every
// other key is offered to the text.
bool movesInDate(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return isModifier(event->key()) || event->matches(QKeySequence::SelectAll);
    }
}

// F4, or Alt with the down arrow: the keys that open a drop-down.
bool opensDropDown(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

bool mayBeTyped(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
           c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(' ');
}

} // namespace

// The field's error mark: the sign of the program's error marks, standing
// beside the tick box while a typed text is refused (the box stays there to
// be unticked); a press shows its message.
class DateControl::Mark final : public QWidget {
public:
    explicit Mark(DateControl* owner) : QWidget(owner), mOwner(owner) {
        setObjectName(QStringLiteral("ErrorMark"));
        setFixedHeight(kSignSize);
        setMinimumWidth(kNarrowSign);
        setMaximumWidth(kSignSize);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    QSize sizeHint() const override { return {kSignSize, kSignSize}; }

    void paintEvent(QPaintEvent*) override {
        Guard::run([&] {
            // The sign at the size the field leaves it, in the middle.
            const int side = std::min(width(), kSignSize);
            QPainter painter(this);
            painter.translate((width() - side) / 2.0, (height() - side) / 2.0);
            painter.scale(side / qreal(kSignSize), side / qreal(kSignSize));
            ErrorProvider::paintSign(painter, QRect(0, 0, kSignSize, kSignSize));
        });
    }

    void mousePressEvent(QMouseEvent* event) override {
        Guard::run([&] {
            event->accept();
            if (event->button() == Qt::LeftButton)
                mOwner->mServices.message(mOwner->mError);
        });
    }

private:
    DateControl* mOwner;
};

// The date itself: the platform's date edit, whose arrow keys step the day,
// month or year under the cursor and whose drop-down shows the calendar. Its
// own typing works section by section and lets a year be typed partly (the
// year 403 of "04.03.2020" typed after "17.12."); here typing is plain text
// from the first key that changes the text until the typing ends, and the
// field reads it whole.
//
// Every key comes here once. What the text takes is handed to the line edit
// itself, not sent: a key the line edit leaves goes on to the field's
// parents, as from any line edit, and never comes back here. A key that
// fires a command of the window (a menu's shortcut, Alt and a menu's letter)
// arrives as a shortcut, not as a key; it ends the typing first, so that the
// command sees what the field holds.
class DateControl::Edit final : public QDateEdit {
public:
    explicit Edit(DateControl* owner) : QDateEdit(owner), mOwner(owner) {
        lineEdit()->installEventFilter(this);
        FieldWheel::keepFocusFromWheel(*this);
    }

    ~Edit() override {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }

    bool typing() const { return mTyping; }

    // The width the text part needs to show every date of the format whole.
    // The style asks for it at every layout, paint and hover of the edit: it
    // is worked out again only when the format or the font has changed.
    int textRoom() const {
        const QString format = displayFormat();
        const QFont font = lineEdit()->font();
        if (mRoom < 0 || format != mRoomFormat || font != mRoomFont) {
            const QFontMetrics metrics(font);
            int widest = 0;
            // The 28th of each month (names differ in width), of a year of wide digits.
            for (int month = 1; month <= 12; ++month)
                widest = std::max(
                    widest, metrics.horizontalAdvance(QDate(2088, month, 28).toString(format)));
            mRoom = widest + 2 * kTextMargin;
            mRoomFormat = format;
            mRoomFont = font;
        }
        return mRoom;
    }

    // Reads the typed text; false (typing on, the mark shown) when refused.
    bool finish() { return !mTyping || mOwner->typingDone(lineEdit()->text()); }

    // The typing is over; what the field holds shows again as a date.
    void endTyping() {
        if (!mTyping)
            return;
        mTyping = false;
        lineEdit()->blockSignals(false);
        QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool event(QEvent* event) override {
        return Guard::answer(true, [&] {
            // An input method's text is typed text, as from the keys.
            if (event->type() == QEvent::InputMethod) {
                input(static_cast<QInputMethodEvent*>(event));
                return true;
            }
            // Escape takes back the typed text: it neither closes the dialog
            // nor presses the page's Cancel.
            if (event->type() == QEvent::ShortcutOverride && mTyping &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
            return QDateEdit::event(event);
        });
    }

    void keyPressEvent(QKeyEvent* event) override {
        Guard::run([&] { key(event); });
    }

    void focusInEvent(QFocusEvent* event) override {
        Guard::run([&] {
            // Back to a typing that a menu or another window interrupted:
            // the edit must not show its date over the typed text.
            if (mTyping) {
                QAbstractSpinBox::focusInEvent(event);
                return;
            }
            QDateEdit::focusInEvent(event);
            // Reached by the keyboard, or given the focus by code (a dialog's
            // first field), the edit selects a part of the date; a date typed
            // now replaces the whole of it. A click places the cursor. Back
            // from a menu or from another window, all is as it was.
            switch (event->reason()) {
            case Qt::MouseFocusReason:
                mFresh = false;
                break;
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                break;
            case Qt::ActiveWindowFocusReason:
                if (!mHadFocus)
                    mFresh = true;
                break;
            default:
                mFresh = true;
                break;
            }
            mHadFocus = true;
        });
    }

    void focusOutEvent(QFocusEvent* event) override {
        Guard::run([&] {
            // A menu, the menu bar taking the keys (Alt alone), or another
            // window of the desktop in front, does not end the typing. On
            // the way to the field's own tick box (to untick it), a text
            // refused before and not changed since is not refused again.
            const Qt::FocusReason reason = event->reason();
            const bool toTheBox = QApplication::focusWidget() == mOwner->mBox;
            if (mTyping && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason &&
                reason != Qt::ActiveWindowFocusReason &&
                !(toTheBox ? mOwner->EndTyping() : finish()))
                giveUp();
            if (mTyping) {
                QCoreApplication::sendEvent(lineEdit(), event);
                QWidget::focusOutEvent(event);
                return;
            }
            QDateEdit::focusOutEvent(event);
        });
    }

    // Presses on the text go to the line edit; what comes here is the press
    // on the calendar's arrow.
    void mousePressEvent(QMouseEvent* event) override {
        Guard::run([&] {
            if (mTyping && !finish())
                giveUp();
            QDateEdit::mousePressEvent(event);
        });
    }

    bool focusNextPrevChild(bool next) override {
        bool handled = true;
        Guard::run([&] { handled = moveFocus(next); });
        return handled;
    }

    // Only a field with the keyboard focus takes the wheel; otherwise it goes
    // on to a parent that scrolls, and the date stays as it is.
    void wheelEvent(QWheelEvent* event) override {
        Guard::run([&] {
            if (!FieldWheel::passesOn(*this, event))
                QDateEdit::wheelEvent(event);
        });
    }

    // The arrow keys, the wheel: a date being typed is read first.
    void stepBy(int steps) override {
        Guard::run([&] {
            if (!mTyping || finish())
                QDateEdit::stepBy(steps);
        });
    }

    QValidator::State validate(QString& input, int& pos) const override {
        return Guard::answer(QValidator::Invalid, [&] {
            if (!mTyping)
                return QDateEdit::validate(input, pos);
            if (input.size() > kMaxTyped || !std::all_of(input.cbegin(), input.cend(), mayBeTyped))
                return QValidator::Invalid;
            return QValidator::Intermediate; // read when the typing ends
        });
    }

    void fixup(QString& input) const override {
        Guard::run([&] {
            if (!mTyping)
                QDateEdit::fixup(input);
        });
    }

    // Watches the line edit's presses and, while a date is typed, the
    // application's shortcuts.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return Guard::answer(false, [&] {
            if (event->type() == QEvent::Shortcut) {
                // A command of this window, fired by a key the text did not
                // take (also while a menu or the menu bar has the keys): the
                // typing ends before the command runs.
                if (mTyping && isActiveWindow())
                    mOwner->EndTyping();
                return false;
            }
            if (watched != lineEdit())
                return false;
            if (event->type() == QEvent::MouseButtonPress ||
                event->type() == QEvent::MouseButtonDblClick)
                mFresh = false; // the user places the cursor or selects
            return QDateEdit::eventFilter(watched, event);
        });
    }

private:
    bool moveFocus(bool next) {
        if (!mTyping)
            return QDateEdit::focusNextPrevChild(next);
        // Back from a refused text to the field's tick box, there to untick
        // the field: the typing ends as a click on the box ends it.
        if (!next && mOwner->mEmptyDates) {
            if (mOwner->EndTyping())
                return QWidget::focusNextPrevChild(next);
            mOwner->mBox->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (finish()) // a whole date typed: on to the next control
            return QWidget::focusNextPrevChild(next);
        return true; // refused: the focus stays with the text
    }

    void key(QKeyEvent* event) {
        // The calendar by the keyboard, as by a press on its arrow: a typing
        // ends first, and the date stays as it is.
        if (calendarPopup() && opensDropDown(event)) {
            event->accept();
            if (mTyping && !finish())
                giveUp();
            openCalendar();
            return;
        }
        if (!mTyping) {
            if (movesInDate(event)) {
                if (!isModifier(event->key()))
                    mFresh = false;
                QDateEdit::keyPressEvent(event);
                return;
            }
            firstInput(event, typesCharacter(event) || event->matches(QKeySequence::Paste));
            return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Read first; then the edit does what it does with the key (a
            // dialog's default button, a step).
            if (finish())
                QDateEdit::keyPressEvent(event);
            else
                event->accept();
            return;
        case Qt::Key_Escape:
            event->accept();
            mOwner->setValue(mOwner->mChecked, mOwner->mBeforeTyping);
            return;
        default:
            toText(event);
            changed();
            return;
        }
    }

    void input(QInputMethodEvent* event) {
        if (!mTyping) {
            firstInput(event,
                       !event->commitString().isEmpty() || !event->preeditString().isEmpty());
            return;
        }
        toText(event);
        changed();
    }

    // Opens the calendar as a press on its arrow does, where the style puts
    // the arrow.
    void openCalendar() {
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QPointF at =
            style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
                .center();
        QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QDateEdit::mousePressEvent(&press);
    }

    // Hands a key or an input method's text to the line edit itself. Sent
    // instead, a key the line edit leaves would travel up to this edit
    // again.
    void toText(QEvent* event) { static_cast<QObject*>(lineEdit())->event(event); }

    // The first key or text of a typing. When the text stays as it was (a
    // key the text does not take, a letter), no typing has begun: the cursor
    // and the selection are as before.
    void firstInput(QEvent* event, bool replacing) {
        QLineEdit* text = lineEdit();
        const QString before = text->text();
        const int cursor = text->cursorPosition();
        const int start = text->selectionStart();
        const int length = text->selectionLength();
        const bool fresh = mFresh;
        startTyping(replacing);
        toText(event);
        if (text->text() != before) {
            changed();
            return;
        }
        endTyping();
        mFresh = fresh;
        if (length > 0 && cursor == start)
            text->setSelection(start + length, -length);
        else if (length > 0)
            text->setSelection(start, length);
        else
            text->setCursorPosition(cursor);
    }

    // After a key or an input method's text: the field hears of every change
    // of the typed text, and of nothing else.
    void changed() {
        const QString text = lineEdit()->text();
        if (text == mTypedText)
            return;
        mTypedText = text;
        mOwner->typed(text);
    }

    // `replacing`: a character typed; right after the keyboard brought the
    // focus it replaces the whole date, else what is selected.
    void startTyping(bool replacing) {
        mOwner->mBeforeTyping = mOwner->mDate;
        mTypedText = lineEdit()->text();
        mTyping = true;
        // The edit's own reading of its text (section by section, as the
        // cursor moves) stays out of it until the typing ends.
        lineEdit()->blockSignals(true);
        // A command of the window ends the typing first (eventFilter).
        QCoreApplication::instance()->installEventFilter(this);
        if (replacing && mFresh)
            lineEdit()->selectAll();
        mFresh = false;
    }

    // A refused text when the focus leaves: the earlier date shows again,
    // and the mark stays.
    void giveUp() {
        endTyping();
        mOwner->updateParts();
    }

    DateControl* mOwner;
    bool mTyping = false;
    // The text as the field last heard of it.
    QString mTypedText;
    // The edit selected a part of the date on its own when it got the focus.
    bool mFresh = false;
    bool mHadFocus = false;
    // textRoom() as last worked out, and what it was worked out for.
    mutable int mRoom = -1;
    mutable QString mRoomFormat;
    mutable QFont mRoomFont;
};

// The date edit's style: the application's own, but where the edit is too
// narrow to show its whole date beside the drop-down arrow, the text part
// takes the blanks beside the frame and before the arrow, and then the
// arrow's button narrows (to kArrowButton at the least). Where the date has
// its room, nothing changes.
class DateControl::EditStyle final : public QProxyStyle {
public:
    explicit EditStyle(const Edit* edit)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), mEdit(edit) {}

    // The pixels the stock text part of an edit `width` wide lacks for the
    // whole date (0 when it has its room).
    int shortBy(int width) const {
        QStyleOptionComboBox option;
        option.initFrom(mEdit);
        option.rect.setWidth(width);
        option.editable = true;
        const QRect text =
            baseStyle()->subControlRect(CC_ComboBox, &option, SC_ComboBoxEditField, mEdit);
        return std::max(0, mEdit->textRoom() - text.width());
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        return Guard::answer(QRect(), [&] {
            const QRect stock = QProxyStyle::subControlRect(control, option, part, widget);
            if (control != CC_ComboBox || widget != mEdit ||
                (part != SC_ComboBoxEditField && part != SC_ComboBoxArrow))
                return stock;
            const int missing = shortBy(option->rect.width());
            if (missing == 0)
                return stock;
            // Worked out from left to right, and mirrored where the field
            // runs from right to left.
            const auto ltr = [&](const QRect& rect) {
                return visualRect(option->direction, option->rect, rect);
            };
            QRect text =
                ltr(baseStyle()->subControlRect(CC_ComboBox, option, SC_ComboBoxEditField, widget));
            QRect arrow =
                ltr(baseStyle()->subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget));
            // The blank between the frame's line and the text first.
            const int left = std::min(missing, std::max(0, text.left() - option->rect.left() - 1));
            text.setLeft(text.left() - left);
            // Then the blank before the arrow, then the arrow's button.
            const int narrower = std::clamp(missing - left - (arrow.left() - text.right() - 1), 0,
                                            std::max(0, arrow.width() - kArrowButton));
            arrow.setLeft(arrow.left() + narrower);
            text.setRight(std::min(text.right() + missing - left, arrow.left() - 1));
            return ltr(part == SC_ComboBoxArrow ? arrow : text);
        });
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        Guard::run([&] {
            const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            if (control != CC_ComboBox || widget != mEdit || !combo ||
                shortBy(option->rect.width()) == 0) {
                QProxyStyle::drawComplexControl(control, option, painter, widget);
                return;
            }
            // A style may keep its picture of a control by the control's size,
            // state and palette: a palette of this edit's own keeps the
            // narrow arrow's picture apart from the stock one of a field as
            // wide.
            QStyleOptionComboBox narrow = *combo;
            narrow.palette = ownPalette(combo->palette);
            QProxyStyle::drawComplexControl(control, &narrow, painter, widget);
        });
    }

private:
    // `palette`'s colours in a palette made here, whose cache key is its own.
    const QPalette& ownPalette(const QPalette& palette) const {
        if (palette.cacheKey() != mPaletteOf) {
            mPaletteOf = palette.cacheKey();
            QPalette own(palette.color(QPalette::Button), palette.color(QPalette::Window));
            for (int group = 0; group < QPalette::NColorGroups; ++group)
                for (int role = 0; role < QPalette::NColorRoles; ++role) {
                    const auto g = QPalette::ColorGroup(group);
                    const auto r = QPalette::ColorRole(role);
                    own.setBrush(g, r, palette.brush(g, r));
                }
            mPalette = own;
        }
        return mPalette;
    }

    const Edit* mEdit;
    mutable QPalette mPalette;
    mutable qint64 mPaletteOf = -1;
};

DateControl::DateControl(Services& services, QWidget* parent)
    : QWidget(parent), mServices(services), mBox(new QCheckBox(this)), mMark(new Mark(this)),
      mEdit(new Edit(this)), mGap(new QSpacerItem(kGap, 0, QSizePolicy::Fixed)) {
    mRow = new QHBoxLayout(this);
    mRow->setContentsMargins(0, 0, 0, 0);
    mRow->setSpacing(0);
    // The mark comes in beside the tick box, which stays where it is; the
    // date gives it the room, but keeps what it needs to be read whole
    // beside its arrow (the mark narrows first; see fitParts).
    mRow->addWidget(mBox);
    mRow->addItem(mGap);
    mRow->addWidget(mMark, 0, Qt::AlignVCenter);
    mRow->addWidget(mEdit, 1);
    mBox->setFixedWidth(mBox->sizeHint().width());
    // Owned here, made after the edit: it outlives the edit and its popup.
    mStyle = new EditStyle(mEdit);
    mStyle->setParent(this);
    mEdit->setStyle(mStyle);

    mEdit->setCalendarPopup(true);
    mEdit->setMinimumDate(kNoDate);
    mEdit->setSpecialValueText(QStringLiteral(" "));
    mEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    mEdit->setSizePolicy(QSizePolicy::Preferred, mEdit->sizePolicy().verticalPolicy());
    // Tab reaches the tick box and the date; the field itself passes the focus on.
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(mBox);

    SetInitialDate(2000, 0, 0);

    Guard::connect(mBox, &QCheckBox::toggled, this, [this](bool on) {
        if (mUpdating)
            return;
        if (!on && !mEmptyDates) {
            updateParts(); // refused: tick it again
            return;
        }
        setValue(on, on && !mDate.isValid() ? mServices.today() : mDate);
    });
    Guard::connect(mEdit, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (mUpdating || date == kNoDate)
            return;
        setValue(mChecked, date);
    });
}

DateControl::~DateControl() = default;

void DateControl::SetChecked(bool checked) {
    if (!checked && !mEmptyDates)
        return;
    setValue(checked, checked && !mDate.isValid() ? mServices.today() : mDate);
}

void DateControl::SetEmptyDates(bool allowed) {
    mEmptyDates = allowed;
    setFocusProxy(allowed ? static_cast<QWidget*>(mBox) : mEdit);
    if (!allowed)
        SetChecked(true);
    updateParts();
}

void DateControl::SetDate(const QDate& date) {
    if (date.isValid())
        setValue(true, date);
    else if (mEmptyDates)
        setValue(false, QDate());
}

bool DateControl::EndTyping() {
    // A typing refused before and not changed since is not read again: one
    // refusal, one beep.
    if (mEdit->typing() && !(Refused() && mEdit->text() == mRefusedText))
        mEdit->finish();
    return !Refused();
}

void DateControl::SetNoDate() {
    setValue(false, QDate());
}

QString DateControl::SQLDate() const {
    return mChecked ? mDate.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void DateControl::SetSQLDate(const QString& text) {
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        SetDate(date);
    else
        SetNoDate();
}

void DateControl::SetInitialDate(int year, int month, int day) {
    const QDate today = mServices.today();
    const int y = year < 0 ? today.year() : year;
    const int m = month <= 0 ? today.month() : month;
    const int lastDay = QDate(y, m, 1).daysInMonth();
    const int d = std::min(day <= 0 ? today.day() : day, lastDay);
    setValue(mChecked, QDate(y, m, d));
}

QString DateControl::DateFormat() const {
    return mEdit->displayFormat();
}

void DateControl::SetDateFormat(const QString& format) {
    mEdit->setDisplayFormat(format);
    // The room the date needs goes with the format: the edit lays out its
    // text part again, as for a style of its own.
    QEvent restyled(QEvent::StyleChange);
    QCoreApplication::sendEvent(mEdit, &restyled);
    fitParts();
}

void DateControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Guard::run([&] { fitParts(); });
}

void DateControl::setValue(bool checked, const QDate& date, bool fromTyping) {
    if (!fromTyping) {
        mEdit->endTyping();
        mError.clear();
    }
    const bool changed = checked != mChecked || date != mDate;
    mChecked = checked;
    mDate = date;
    updateParts();
    if (changed)
        Q_EMIT ValueChanged();
}

void DateControl::typed(const QString& text) {
    Q_EMIT Typed();
    const QDate date = TypedDate::read(text, TypedDate::orderOf(DateFormat()), mServices.today());
    setValue(mChecked, date.isValid() ? date : mBeforeTyping, true);
}

bool DateControl::typingDone(const QString& text) {
    Services& services = mServices;
    const QDate date = TypedDate::read(text, TypedDate::orderOf(DateFormat()), services.today());
    if (date.isValid()) {
        setValue(true, date); // shown as the field shows dates
        return true;
    }
    setValue(mChecked, mBeforeTyping, true);
    mRefusedText = text;
    // An example in the field's own order says how.
    mError = Strings::kError_DateTyped().arg(services.today().toString(DateFormat()));
    updateParts();
    services.beep();
    return false;
}

void DateControl::updateParts() {
    mUpdating = true;
    const bool marked = !mError.isEmpty();
    mMark->setToolTip(mError);
    mMark->setVisible(marked);
    // A field that must hold a date but shows none offers the tick box to set one.
    mBox->setVisible(mEmptyDates || !mChecked);
    fitParts();
    mBox->setChecked(mChecked);
    mEdit->setEnabled(mChecked);
    // The text being typed stays as it is.
    if (!mEdit->typing())
        mEdit->setDate(mDate.isValid() ? mDate : kNoDate);
    mUpdating = false;
}

void DateControl::fitParts() {
    const int box = mBox->isHidden() ? 0 : mBox->sizeHint().width();
    // Too tight for the date even beside the narrow mark: the small mark,
    // nearer the box, and the edit narrows its arrow's button for the rest
    // (EditStyle).
    const bool tight = !mMark->isHidden() &&
                       mStyle->shortBy(width() - (box > 0 ? box + kGap : 0) - kNarrowSign) > 0;
    const int gap = box > 0 ? (tight ? kTightGap : kGap) : 0;
    if (mGap->sizeHint().width() != gap) {
        mGap->changeSize(gap, 0, QSizePolicy::Fixed);
        mRow->invalidate();
    }
    mMark->setMinimumWidth(tight ? kTightSign : kNarrowSign);
    mMark->setMaximumWidth(tight ? kTightSign : kSignSize);
}
