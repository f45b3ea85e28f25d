/*
 * Shows and edits a single line of text as a widget: line_ holds the text, caret, selection and
 * undo steps, while shown_ holds the laid-out picture and any input-method composition. Key,
 * mouse, input-method and drag events become calls on line_, and an edit returns a line_change
 * that goes to apply(), which passes the changed range to shown_, announces it, moves the caret
 * and emits the signals. A change of caret or selection without an edit goes to caret_moved(),
 * which announces it, lays the line out again and restarts the blink. Code that touches line_
 * directly must end in one of these two, or the picture and the screen reader fall behind.
 * Positions are offsets into the stored text, so a composition, which is not in that text yet, is
 * usually ended before the caret moves.
 */
#include "linefield/line_field.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include "directed_style.h"
#include "editable_line.h"
#include "field_announcements.h"
#include "key_commands.h"
#include "qt_texts_direction.h"
#include "shown_line.h"

namespace tallisk {
namespace {

// A line edit's room between its contents box and its text.
constexpr int horizontal_margin = 2;
constexpr int vertical_margin = 1;
// How much text around the caret an input method is shown.
constexpr int surrounding_reach = 256;

// The text up to its first line break, "\n", "\r" or both; the whole text when it has none.
QString first_line(const QString& text) {
    // Qt's vectorised search, for a paste of a hundred megabytes.
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    // The search for "\r" stops at the first "\n", so a long remainder is not scanned. "ab\r\ncd"
    // gives feed 3, then end 2 within "ab\r", and the result is "ab".
    const qsizetype end = QStringView(text).left(feed < 0 ? text.size() : feed).indexOf(u'\r');
    if (end >= 0) return text.left(end);
    return feed >= 0 ? text.left(feed) : text;
}

// Averages each channel with whole-number division, so 255 and 48 give 151. Alpha is not carried
// over: the result is opaque.
QColor halfway(const QColor& from, const QColor& to) {
    return QColor((from.red() + to.red()) / 2, (from.green() + to.green()) / 2,
                  (from.blue() + to.blue()) / 2);
}

// Colours of a kept selection while unfocused: the palette's inactive highlight if distinct,
// else (Fusion) the highlight blended halfway into Base, so it stays muted but readable.
std::pair<QBrush, QBrush> away_colours(const QPalette& palette) {
    const QBrush highlight = palette.brush(QPalette::Inactive, QPalette::Highlight);
    if (highlight != palette.brush(QPalette::Active, QPalette::Highlight)) {
        return {highlight, palette.brush(QPalette::Inactive, QPalette::HighlightedText)};
    }
    // The blend goes with the ordinary text colour, because the highlighted-text colour is meant
    // for the full highlight.
    return {halfway(palette.color(QPalette::Active, QPalette::Highlight),
                    palette.color(QPalette::Active, QPalette::Base)),
            palette.brush(QPalette::Active, QPalette::Text)};
}

// Whether a key types printable text, as QLineEdit judges it (AltGr comes without Ctrl on X11).
bool types_text(const QKeyEvent& event) {
    // The first character decides for the whole text; the rest is looked at just to complete a
    // surrogate pair.
    const QString text = event.text();
    if (text.isEmpty()) return false;
    const QChar c = text.at(0);
    // Format characters such as the zero-width joiner pass before the modifiers are tested, so
    // they are accepted even with Ctrl held.
    if (c.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse) return true;
    // A character outside the basic plane arrives as two code units, and its first half alone does
    // not count as printable. A half without its partner is refused.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// The "QLineEdit" context finds Qt's own translations. QMenu shows what follows the tab in its
// shortcut column; it is a label and gives the action no working shortcut.
QString with_shortcut(const char* text, QKeySequence::StandardKey key) {
    return QCoreApplication::translate("QLineEdit", text) + QLatin1Char('\t') +
           QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

line_field::line_field(QWidget* parent)
    : QWidget(parent),
      line_(std::make_unique<editable_line>()),
      shown_(std::make_unique<shown_line>()),
      announcements_(std::make_unique<field_announcements>(*this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input-method events; setReadOnly() switches it
    // along with editing.
    setAttribute(Qt::WA_InputMethodEnabled);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    // shown_ gets the font here and in changeEvent(), so both are needed to keep the layout in
    // step with the widget's font.
    shown_->set_font(font());
}

// ---- text and selection ----

line_field::~line_field() = default;

QString line_field::text() const {
    return line_->text();
}

text_edit line_field::last_edit() const {
    return line_->last_edit();
}

int line_field::cursorPosition() const {
    return line_->cursor();
}

bool line_field::hasSelectedText() const {
    return line_->has_selection();
}

QString line_field::selectedText() const {
    return line_->selected_text();
}

// Returns -1 when nothing is selected, which tells that case from a selection starting at 0.
// selectionEnd() does the same.
int line_field::selectionStart() const {
    return hasSelectedText() ? line_->selection_start() : -1;
}

int line_field::selectionEnd() const {
    return hasSelectedText() ? line_->selection_end() : -1;
}

int line_field::selectionLength() const {
    return line_->selection_end() - line_->selection_start();
}

// Undo counts as unavailable in a read-only field even when line_ has steps, and undo() and the
// menu both rely on this answer. isRedoAvailable() works the same way.
bool line_field::isUndoAvailable() const {
    return !read_only_ && line_->can_undo();
}

bool line_field::isRedoAvailable() const {
    return !read_only_ && line_->can_redo();
}

void line_field::setText(const QString& text) {
    replace_text(text, false);
}

// Emits changed() even when the text stays the same, whereas textChanged() still needs a real
// change.
void line_field::set_text_and_signal(const QString& text) {
    replace_text(text, true);
}

void line_field::replace_text(const QString& text, bool always_signal) {
    if (shown_->composing()) {
        // A new text cancels any composition.
        if (hasFocus()) QGuiApplication::inputMethod()->reset();
        // A position of -1 means no composition. It is cleared before the text is replaced, as its
        // position is an offset into the old text.
        shown_->set_composition(-1, {}, 0);
    }
    apply(line_->set_text(text), always_signal);
}

// Does not test read_only_, so code can insert into a read-only field. Pastes and drops by the
// user test it before they get here.
void line_field::insert(const QString& text) {
    apply(line_->insert(text));
}

void line_field::setReadOnly(bool read_only) {
    if (read_only == read_only_) return;
    read_only_ = read_only;
    setAttribute(Qt::WA_InputMethodEnabled, !read_only);
    // Sent rather than posted, so the change has been handled before the next line runs.
    QEvent change(QEvent::ReadOnlyChange);
    QCoreApplication::sendEvent(this, &change);
    // This set names the states that changed, not their new values, so both flags are true whether
    // the field is being locked or unlocked.
    QAccessible::State state;
    state.readOnly = true;
    state.editable = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
    // A read-only field has no caret, so the blink stops or starts with the new mode.
    restart_blink();
    update();
}

// With five characters, 9 is ignored and the caret stays where it was, while -3 is raised to 0.
void line_field::setCursorPosition(int position) {
    if (position > line_->text().size()) return;
    move_caret(std::max(0, position), false);
}

// The start becomes the anchor and start + length the caret, so a negative length selects
// backwards. A start outside the text is ignored and the old selection stays.
void line_field::setSelection(int start, int length) {
    if (start < 0 || start > line_->text().size()) return;
    end_composition();
    line_->select(start, start + length);
    caret_moved();
}

void line_field::selectAll() {
    end_composition();
    line_->select(0, static_cast<int>(line_->text().size()));
    caret_moved();
}

// The composition ends first, because its text hangs at the old caret. With extend the anchor
// stays put and the selection grows or shrinks; without it the selection collapses.
void line_field::move_caret(int position, bool extend) {
    end_composition();
    line_->move_to(position, extend);
    caret_moved();
}

// The commit may come back through inputMethodEvent() before the call below returns, so the text,
// caret and selection can change inside this method. That is why composing() is tested a second
// time.
void line_field::end_composition() {
    if (!shown_->composing()) return;
    // Let the input method commit; drop whatever it leaves shown.
    QGuiApplication::inputMethod()->commit();
    if (shown_->composing()) shown_->set_composition(-1, {}, 0);
    caret_moved();
}

Qt::LayoutDirection line_field::keyboard_direction() const {
    // Only with focus: Qt's Wayland input context crashes before the window has a keyboard.
    return hasFocus() ? QGuiApplication::inputMethod()->inputDirection() : Qt::LeftToRight;
}

// Decides which way the arrow keys go. An empty line has no letters to judge by and takes the
// keyboard's direction.
bool line_field::reads_right_to_left() const {
    if (line_->text().isEmpty()) return keyboard_direction() == Qt::RightToLeft;
    return line_->right_to_left();
}

// Collapses the selection onto the caret, which stays where it is, and leaves a composition alone.
void line_field::deselect() {
    line_->select(line_->cursor(), line_->cursor());
    caret_moved();
}

void line_field::undo() {
    if (isUndoAvailable()) apply(line_->undo());
}

void line_field::redo() {
    if (isRedoAvailable()) apply(line_->redo());
}

// Without a selection the clipboard keeps what it had.
void line_field::copy() const {
    if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText());
}

void line_field::cut() {
    if (read_only_ || !hasSelectedText()) return;
    // The copy has to come first, as it reads the selection that the next line removes.
    copy();
    apply(line_->remove_selection());
}

// Just the text before the first line break is used: "a\nb" pastes "a", and "\nb" gives an empty
// line.
void line_field::paste_first_line(QClipboard::Mode mode) {
    if (read_only_) return;
    const QString line = first_line(QGuiApplication::clipboard()->text(mode));
    // As in QLineEdit, an empty paste still replaces a selection.
    if (line.isEmpty() && !hasSelectedText()) return;
    insert(line);
}

// ---- keeping the view, the screen reader and the listeners up to date ----

void line_field::apply(const line_change& edit, bool always_signal) {
    if (edit.happened()) {
        // shown_ must know the changed range before caret_moved() lays the line out. Replacing
        // three characters at 5 with two passes 5, 3, 2.
        shown_->text_changed(edit.position, static_cast<int>(edit.removed.size()),
                             static_cast<int>(edit.inserted.size()));
        announce(edit);
    }
    // Runs even when the text did not change, since the operation may still have moved the caret
    // or dropped the selection.
    caret_moved();
    // The signals come last, when text, layout and caret agree, so a listener can read the field
    // or change it again.
    if (edit.happened()) emit textChanged(line_->text());
    if (edit.happened() || always_signal) emit changed();
}

void line_field::announce(const line_change& edit) {
    if (!QAccessible::isActive()) return;
    // Replacing the whole text is one update event, as QLineEdit reports it.
    if (edit.position == 0 && !edit.removed.isEmpty() &&
        edit.inserted.size() == line_->text().size() && !edit.inserted.isEmpty()) {
        // line_ already holds the new text, so an insertion as long as the whole text means
        // nothing old is left. "cat" replaced by "dogs" is one update; replacing just the "c" with
        // "b" has length 1 against 3 and is sent as a removal and an insertion.
        announcements_->send(
            std::make_unique<QAccessibleTextUpdateEvent>(this, 0, edit.removed, edit.inserted));
        return;
    }
    // The removal goes out before the insertion at the same position, so a listener that applies
    // the events in order arrives at the current text.
    if (!edit.removed.isEmpty()) {
        announcements_->send(
            std::make_unique<QAccessibleTextRemoveEvent>(this, edit.position, edit.removed));
    }
    if (!edit.inserted.isEmpty()) {
        announcements_->send(
            std::make_unique<QAccessibleTextInsertEvent>(this, edit.position, edit.inserted));
    }
}

void line_field::caret_moved() {
    announce_caret();
    relayout();
    restart_blink();
}

// Compares caret and anchor with the last pair seen here, so repeated calls without a move send
// nothing.
void line_field::announce_caret() {
    // Read before the stored pair is overwritten, so that losing a selection is also reported as a
    // selection change. From 2–5 selected to a caret at 4, the event carries 4 and 4.
    const bool had_selection = announced_anchor_ != announced_cursor_;
    const bool moved = line_->cursor() != announced_cursor_ || line_->anchor() != announced_anchor_;
    announced_cursor_ = line_->cursor();
    announced_anchor_ = line_->anchor();
    if (moved && (had_selection || hasSelectedText())) {
        auto event = std::make_unique<QAccessibleTextSelectionEvent>(this, line_->selection_start(),
                                                                     line_->selection_end());
        // The start and end do not tell which end holds the caret: a selection made backwards from
        // 5 to 2 has it at 2.
        event->setCursorPosition(line_->cursor());
        announcements_->send(std::move(event));
    } else if (moved) {
        announcements_->send(std::make_unique<QAccessibleTextCursorEvent>(this, line_->cursor()));
    }
}

void line_field::relayout() {
    // Paragraph direction: the shown text's (composition included), else the keyboard's.
    const QString& text = line_->text();
    const int composition = shown_->composition_position();
    const bool empty = text.isEmpty() && composition < 0;
    // The paragraph direction counts the composition, whereas the reading direction passed below
    // comes from the stored text. In an empty line with a right-to-left composition the two can
    // differ.
    const Qt::LayoutDirection paragraph =
        empty ? keyboard_direction()
              : (line_->right_to_left_with(composition, shown_->composition_text())
                     ? Qt::RightToLeft
                     : Qt::LeftToRight);
    // The stored text and the composition are checked separately, and either one is enough to make
    // the line mixed.
    const bool mixed = line_->may_reorder() || editable_line::reorders(shown_->composition_text());
    shown_->set_directions(paragraph, reads_right_to_left() ? Qt::RightToLeft : Qt::LeftToRight,
                           mixed);
    // Comes after set_directions(), so that the layout is made with the directions just worked
    // out.
    shown_->lay_out_around(text, line_->cursor());
    // The input method's caret rectangle moved with the layout.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    update();
}

void line_field::restart_blink() {
    const bool blinks = hasFocus() && !read_only_;
    // The caret starts visible, so it can be seen right after each keystroke or move instead of
    // vanishing midway.
    caret_shown_ = blinks;
    // The flash time covers a full cycle of on and off, so the timer runs at half of it: 1000 ms
    // toggles every 500. Below 2 the half would be 0, so the timer stops and the caret stays
    // steady.
    const int period = QGuiApplication::styleHints()->cursorFlashTime();
    if (blinks && period >= 2) {
        blink_.start(period / 2, this);
    } else {
        blink_.stop();
    }
}

void line_field::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caret_shown_ = !caret_shown_;
        update(cursorRect());
    } else if (event->timerId() == triple_click_.timerId()) {
        // The timer would go on repeating, so its first tick is used to end the time allowed for a
        // third click.
        triple_click_.stop();
    }
    QWidget::timerEvent(event);
}

// ---- geometry and drawing ----

void line_field::init_style_option(QStyleOptionFrame& option) const {
    option.initFrom(this);
    option.rect = contentsRect();
    // Asked after initFrom() and the rectangle are set, because the style may read the option to
    // answer.
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (read_only_) option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
}

QRect line_field::line_box() const {
    QStyleOptionFrame option;
    init_style_option(option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // Centred like QLineEdit; letters taller than the font make the line taller.
    const int height = std::max(fontMetrics().height(), shown_->text_height());
    // The added 1 puts an odd spare pixel above the text: 20 pixels of contents and a line of 17
    // give a top offset of (20 - 17 + 1) / 2 = 2, leaving 1 below.
    const int top = contents.y() + (contents.height() - height + 1) / 2;
    return {contents.x() + horizontal_margin, top, contents.width() - 2 * horizontal_margin,
            height};
}

int line_field::caret_width() const {
    QStyleOptionFrame option;
    init_style_option(option);
    return style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
}

// shown_ measures from the left edge of the text's box, so the widget's x is shifted by that edge
// first.
int line_field::position_at_x(qreal x) const {
    return shown_->position_at(x - line_box().x());
}

int line_field::cursorPositionAt(const QPoint& point) const {
    return position_at_x(point.x());
}

// Reaches five pixels to either side of the caret's x, so a blink repaints a little more than the
// thin caret. The input method gets the same rectangle.
QRect line_field::cursorRect() const {
    const QRect box = line_box();
    const int x = box.x() + shown_->box_x_of(line_->cursor());
    return {x - 5, box.y(), 10, box.height() + 1};
}

// Room for seventeen "x" plus the margins, before the style adds its frame: with an "x" of 7
// pixels that is 17 * 7 + 4 = 123. The text height counts as at least 14.
QSize line_field::sizeHint() const {
    QStyleOptionFrame option;
    init_style_option(option);
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.height(), 14) + 2 * vertical_margin;
    const int width = metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * horizontal_margin;
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

// Chooses the selection's colours. The caret asks hasFocus() instead, so an open menu keeps the
// active highlight but not the blinking caret.
bool line_field::looks_focused() const {
    return hasFocus() || menu_open_;
}

void line_field::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QStyleOptionFrame option;
    init_style_option(option);
    // The panel is drawn before the clip is set, as its frame lies outside the contents box.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    painter.setClipRect(contents);
    // relayout() already laid the line out; only the scroll is settled at paint time.
    const QRect box = line_box();
    // Must come before draw(), and before the next mouse position is read, so that what is hit
    // matches what is seen.
    shown_->scroll_to(line_->cursor(), box.width());

    const QPalette& colours = palette();
    shown_line::look look;
    look.selection_start = line_->selection_start();
    look.selection_end = line_->selection_end();
    if (looks_focused()) {
        look.selection_background = colours.brush(QPalette::Highlight);
        look.selection_text = colours.brush(QPalette::HighlightedText);
    } else {
        std::tie(look.selection_background, look.selection_text) = away_colours(colours);
    }
    look.cursor = line_->cursor();
    // A drag shows its caret whatever the focus or blink, since the field dragged over often has
    // no focus. Otherwise the input method can hide the caret while it draws its own.
    const bool caret =
        drop_caret_ || (caret_shown_ && hasFocus() && !read_only_ && !composition_hides_caret_);
    look.cursor_width = caret ? caret_width() : 0;
    painter.setPen(colours.text().color());
    // Ascent rounded as QLineEdit does: a fallback font's fractional ascent would blur glyphs.
    const QPointF top_left(box.x(), box.y() - (qRound(shown_->ascent()) - fontMetrics().ascent()));
    // Asks for just the damaged part of the contents, so a blink does not need the whole line
    // redrawn.
    shown_->draw(painter, top_left, event->rect().intersected(contents), look);
}

void line_field::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void line_field::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The new font has to reach shown_ before relayout(), or the line would be measured with
        // the old one.
        shown_->set_font(font());
        relayout();
    }
    // These change colours or the frame but not the measurements, so a repaint is enough without a
    // new layout.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange ||
        event->type() == QEvent::PaletteChange) {
        update();
    }
}

// ---- focus ----

void line_field::focusInEvent(QFocusEvent* event) {
    // Qt announces the focus after this returns; screen-reader events wait for it.
    announcements_->focus_arriving();
    // Unlike QLineEdit, focus by Tab or access key keeps the selection rather than selecting all.
    menu_open_ = false;
    // An empty line takes the keyboard's direction, known now.
    if (line_->text().isEmpty() && !shown_->composing()) relayout();
    restart_blink();
    update();
    // Focus that comes back from a closed popup is not a new arrival, so listeners are not told.
    if (event->reason() != Qt::PopupFocusReason) emit focus_arrived();
}

void line_field::focusOutEvent(QFocusEvent* event) {
    // A popup menu of the field's own keeps it looking focused.
    menu_open_ = event->reason() == Qt::PopupFocusReason;
    // A composition survives a popup or a switch to another window, because the user is likely to
    // come back to it. Moving to another widget ends it.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        end_composition();
    }
    restart_blink();
    update();
}

// ---- keyboard ----

bool line_field::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The field's commands and the plain keys that type come before the window's shortcuts.
        const Qt::KeyboardModifiers plain = key->modifiers() & ~Qt::KeypadModifier;
        // Qt numbers its non-character keys from Key_Escape upwards, so a smaller code is a key
        // that types. Plain A counts, while F5 has to be claimed through command_for().
        const bool typing_key =
            (plain == Qt::NoModifier || plain == Qt::ShiftModifier) && key->key() < Qt::Key_Escape;
        if (command_for(*key) || typing_key) {
            // Accepting just claims the key: Qt then skips the shortcut and sends the same key as
            // an ordinary press to keyPressEvent().
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void line_field::keyPressEvent(QKeyEvent* event) {
    // Commands are looked up before typing, so a key that is both acts as a command. A command
    // counts as handled even when it does nothing, such as Paste in a read-only field.
    if (const std::optional<field_command> command = command_for(*event)) {
        run(*command);
    } else if (!read_only_ && types_text(*event)) {
        // The second argument marks the insertion as typing, which lets it join the neighbouring
        // keystrokes in one undo step.
        apply(line_->insert(event->text(), true));
    } else {
        // An ignored key travels on to the parent widget, so a dialog can still act on Escape or
        // Enter.
        event->ignore();
        return;
    }
    event->accept();
}

void line_field::run(field_command command) {
    const int length = static_cast<int>(line_->text().size());
    const int cursor = line_->cursor();
    const bool editable = !read_only_;
    auto move = [this](int position, bool extend) { move_caret(position, extend); };
    // Arrows follow reading direction: Right moves back in right-to-left text.
    const bool backwards = reads_right_to_left();
    // With the caret at 3 in right-to-left text, the command for the Right arrow asks for the
    // character before 3 and so moves towards the start of the stored text.
    auto next_character = [&] {
        return backwards ? line_->previous_character(cursor) : line_->next_character(cursor);
    };
    auto previous_character = [&] {
        return backwards ? line_->next_character(cursor) : line_->previous_character(cursor);
    };
    auto next_word = [&] {
        return backwards ? line_->previous_word(cursor) : line_->next_word(cursor);
    };
    auto previous_word = [&] {
        return backwards ? line_->next_word(cursor) : line_->previous_word(cursor);
    };
    switch (command) {
        case field_command::undo:
            undo();
            break;
        case field_command::redo:
            redo();
            break;
        case field_command::select_all:
            selectAll();
            break;
        case field_command::copy:
            copy();
            break;
        case field_command::cut:
            cut();
            break;
        case field_command::paste:
            paste_first_line(QClipboard::Clipboard);
            break;
        case field_command::paste_selection:
            // Platforms without a primary selection paste from the ordinary clipboard instead.
            paste_first_line(QGuiApplication::clipboard()->supportsSelection()
                                 ? QClipboard::Selection
                                 : QClipboard::Clipboard);
            break;
        case field_command::cut_to_end_of_line:
            // An existing selection is cut as it is. At the end of the line the new selection is
            // empty, so cut() does nothing and the clipboard keeps its contents.
            if (editable && !hasSelectedText()) setSelection(cursor, length - cursor);
            cut();
            break;
        case field_command::cut_line:
            // Selects everything first, so the whole line lands on the clipboard, whatever was
            // selected before.
            if (editable) setSelection(0, length);
            cut();
            break;
        case field_command::move_to_start:
            move(0, false);
            break;
        case field_command::move_to_end:
            move(length, false);
            break;
        case field_command::select_to_start:
            move(0, true);
            break;
        case field_command::select_to_end:
            move(length, true);
            break;
        case field_command::move_to_next_character:
            // From the caret, dropping any selection, as QLineEdit does on X11.
            move(next_character(), false);
            break;
        case field_command::move_to_previous_character:
            move(previous_character(), false);
            break;
        case field_command::select_next_character:
            move(next_character(), true);
            break;
        case field_command::select_previous_character:
            move(previous_character(), true);
            break;
        case field_command::move_to_next_word:
            move(next_word(), false);
            break;
        case field_command::move_to_previous_word:
            move(previous_word(), false);
            break;
        case field_command::select_next_word:
            move(next_word(), true);
            break;
        case field_command::select_previous_word:
            move(previous_word(), true);
            break;
        case field_command::delete_next_character:
            // Deleting is not swapped in right-to-left text as the arrows are: "next" here means
            // later in the stored text.
            if (editable) apply(line_->remove_next_character());
            break;
        case field_command::delete_previous_character:
            if (editable) apply(line_->remove_previous_character());
            break;
        case field_command::delete_next_word:
            if (editable) {
                // Ended first so that the word is looked for in the finished text, from the caret
                // as the commit left it.
                end_composition();
                apply(line_->remove_next_word());
            }
            break;
        case field_command::delete_previous_word:
            if (editable) {
                end_composition();
                apply(line_->remove_previous_word());
            }
            break;
    }
}

// ---- input methods ----

void line_field::inputMethodEvent(QInputMethodEvent* event) {
    if (read_only_) {
        event->ignore();
        return;
    }
    // Mirrors QWidgetLineControl::processInputMethodEvent.
    const QString& composed = event->preeditString();
    const QString& committed = event->commitString();
    const int replaced_from = event->replacementStart();
    const int replaced = event->replacementLength();
    // Incoming text replaces the selection first, within the same typing step.
    const bool getting_input =
        !committed.isEmpty() || composed != shown_->composition_text() || replaced > 0;
    if (getting_input && hasSelectedText()) apply(line_->remove_selection_for_typing());

    // Measured after the selection is gone, because the input method's offsets are counted from
    // the caret that remains.
    const int length = static_cast<int>(line_->text().size());
    // Where the caret belongs afterwards: moved on by the committed text and back by the replaced
    // part that lay before it. With the caret at 5, start -2, length 3 and "x" committed, that is
    // 5 + 1 - 2 = 4, just after the "x" placed at 3.
    int after = line_->cursor();
    if (replaced_from <= 0) {
        after += static_cast<int>(committed.size()) - std::min(-replaced_from, replaced);
    }
    // The input method may ask for a range beyond the text, so its start is kept between 0 and the
    // length; its end is limited in the same way below.
    const int at = std::clamp(line_->cursor() + replaced_from, 0, length);
    if (replaced > 0 || !committed.isEmpty()) {
        // Over what the input method replaces, else at the caret (merging with typing there).
        if (replaced > 0 || at != line_->cursor()) {
            // Selected end to start so that undo restores the caret at the start.
            line_->select(std::min(at + replaced, length), at);
        }
        // An empty commit makes this a pure deletion. With the caret at 5, start -2 and length 1,
        // position 3 goes and the caret belongs at 4, not at 3 where the gap was.
        const line_change edit = line_->insert(committed, true);
        // A pure deletion keeps the caret's place in the remaining text, as QLineEdit does.
        if (committed.isEmpty()) line_->move_to(after, false);
        // Applied after the caret has been set, so the layout and the screen reader see its final
        // place and no step in between.
        apply(edit);
    } else if (std::clamp(after, 0, length) != line_->cursor()) {
        line_->move_to(after, false);
    }
    // A first pass over the attributes, made after the commit because a selection is given in
    // offsets into the text as it now stands.
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type != QInputMethodEvent::Selection) continue;
        const int size = static_cast<int>(line_->text().size());
        // The caret goes to the end of the range and the anchor to its start: start 2 and length 3
        // give anchor 2 and caret 5. Length 0 just places the caret, and a negative length selects
        // backwards.
        const int cursor = std::clamp(attribute.start + attribute.length, 0, size);
        line_->select(attribute.length != 0 ? std::clamp(attribute.start, 0, size) : cursor,
                      cursor);
    }
    // Without a Cursor attribute the caret sits at the end of the composed text.
    int composition_cursor = static_cast<int>(composed.size());
    composition_hides_caret_ = false;
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            composition_cursor = attribute.start;
            // Length 0: the input method draws its own caret (e.g. a segment being converted).
            composition_hides_caret_ = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format =
                qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            // A value that holds no character format comes out invalid and is left out.
            if (format.isValid()) formats.append({attribute.start, attribute.length, format});
        }
    }
    // The composition hangs at the caret, so it is set after the commit and the selection have
    // settled where that is.
    shown_->set_composition(line_->cursor(), composed, composition_cursor, formats);
    caret_moved();
    event->accept();
}

QVariant line_field::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QString& text = line_->text();
    // The input method sees a window of text, not the whole line: up to 256 characters before the
    // selection and 256 after it. With a caret at 1000 the window starts at 744, and the cursor is
    // reported as 1000 - 744 = 256.
    const int low = std::max(0, std::min(line_->cursor(), line_->anchor()) - surrounding_reach);
    const int high = std::min(static_cast<int>(text.size()),
                              std::max(line_->cursor(), line_->anchor()) + surrounding_reach);
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled() && !read_only_;
        case Qt::ImCursorRectangle:
            return cursorRect();
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return line_->cursor() - low;
        case Qt::ImAnchorPosition:
            return line_->anchor() - low;
        case Qt::ImSurroundingText:
            // The cursor and anchor positions above count from the same low, so the three answers
            // fit together.
            return text.sliced(low, high - low);
        case Qt::ImCurrentSelection:
            return selectedText();
        // Counted from the start of the whole text, unlike the positions within the window.
        case Qt::ImAbsolutePosition:
            return line_->cursor();
        case Qt::ImTextBeforeCursor:
            return text.sliced(low, line_->cursor() - low);
        case Qt::ImTextAfterCursor:
            return text.sliced(line_->cursor(), high - line_->cursor());
        case Qt::ImHints:
            return static_cast<int>(inputMethodHints());
        default:
            return QWidget::inputMethodQuery(query);
    }
}

// ---- mouse ----

void line_field::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Stored before the early returns, because the move and release handlers measure from it.
    press_point_ = point;
    // A press on the composition belongs to the input method.
    if (shown_->composition_offset_at(point.x() - line_box().x()) >= 0) return;
    // A right press leaves the caret and selection alone, so the context menu can act on what is
    // selected.
    if (event->button() == Qt::RightButton) return;
    // A third press counts while the timer from the double click runs and the pointer has hardly
    // moved; it selects the whole line.
    if (triple_click_.isActive() &&
        (point - double_click_point_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const int position = position_at_x(point.x());
    // On a selected character: a drag may follow.
    const int character = shown_->position_at(point.x() - line_box().x(), true);
    if (!extend && event->button() == Qt::LeftButton && hasSelectedText() &&
        character >= line_->selection_start() && character < line_->selection_end()) {
        // The caret is not moved yet, as that would drop the selection to be dragged.
        // mouseMoveEvent() turns the press into a drag, or mouseReleaseEvent() into a click.
        drag_may_start_ = true;
        return;
    }
    move_caret(position, extend);
}

void line_field::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    if (!drag_may_start_) {
        // The anchor stays where the press put it, so the selection follows the pointer in either
        // direction.
        move_caret(position_at_x(point.x()), true);
        return;
    }
    // A slight tremble of the hand is not a drag; the flag stays set, so a release still counts as
    // a click.
    if ((point - press_point_).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before the drag runs, because the release that ends it may not reach this widget.
    drag_may_start_ = false;
    const int start = line_->selection_start();
    const QString dragged = selectedText();
    auto* data = new QMimeData;
    data->setText(dragged);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Set before exec(), which handles events until the drop: dropEvent() reads these when the
    // text lands in this same field. The selection cannot serve, since dragMoveEvent() collapses
    // it on the way.
    dragged_from_ = start;
    dragged_length_ = static_cast<int>(dragged.size());
    // A read-only field offers a copy alone, so its text is not taken out.
    const Qt::DropAction done =
        drag->exec(read_only_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    dragged_from_ = -1;
    // Moved elsewhere: remove the text here if it is still in place.
    const QStringView now(line_->text());
    // A drop on this field has already moved the text in dropEvent(). For other targets the text
    // may have changed during the drag, so it is compared at its old place before it is removed.
    if (done == Qt::MoveAction && !read_only_ && drag->target() != this &&
        start + dragged.size() <= now.size() && now.sliced(start, dragged.size()) == dragged) {
        line_->select(start, start + static_cast<int>(dragged.size()));
        apply(line_->remove_selection());
    }
}

void line_field::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int in_composition = shown_->composition_offset_at(point.x() - line_box().x());
    if (in_composition >= 0) {
        QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, in_composition);
        return;
    }
    if (event->button() == Qt::LeftButton && drag_may_start_) {
        // A click in the selection without a drag places the caret at the press.
        drag_may_start_ = false;
        // Uses the place of the press, not of the release, so a small slip does not shift the
        // caret.
        move_caret(position_at_x(press_point_.x()), false);
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Text selected with the mouse becomes the primary selection, on platforms that have one.
    if (event->button() == Qt::LeftButton && hasSelectedText() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
    if (event->button() == Qt::MiddleButton && !read_only_ && clipboard->supportsSelection()) {
        // Middle-click pastes the primary selection at the caret the press placed.
        deselect();
        // With the selection collapsed first, the text is inserted at the caret instead of
        // replacing what was selected.
        paste_first_line(QClipboard::Selection);
    }
    // A press dragged out of the field and released there is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(point)) emit clicked();
}

void line_field::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    const int position = position_at_x(point.x());
    end_composition();
    // The position was read before the composition ended, and the text may be shorter since, so it
    // is limited to the current length.
    line_->select_word_at(std::min(position, static_cast<int>(line_->text().size())));
    caret_moved();
    // Qt sends a double click in place of the second press, so the next press within this time is
    // the third.
    triple_click_.start(QApplication::doubleClickInterval(), this);
    double_click_point_ = point;
}

// ---- context menu ----

QMenu* line_field::create_menu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));  // the name a line edit gives its menu
    // All of the menu's text is Qt's, so it takes the direction of Qt's translation even in a
    // left-to-right application; directed_style mirrors its painting to match.
    menu->setLayoutDirection(qt_texts_direction());
    if (menu->layoutDirection() != QGuiApplication::layoutDirection()) {
        menu->setStyle(new directed_style(style(), menu));
    }
    // This and the other enabled states are fixed when the menu is built; a later edit does not
    // update them.
    const bool selected = hasSelectedText();
    // The icon's name is also the action's object name. With the menu as the connection's context,
    // the handlers go away with it.
    auto add = [menu](const QString& text, const char* icon, bool enabled, auto&& run) {
        QAction* action = menu->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        action->setObjectName(QLatin1String(icon));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu, run);
    };
    // A read-only field is left with Copy and Select All.
    if (!read_only_) {
        add(with_shortcut("&Undo", QKeySequence::Undo), "edit-undo", isUndoAvailable(),
            [this] { undo(); });
        add(with_shortcut("&Redo", QKeySequence::Redo), "edit-redo", isRedoAvailable(),
            [this] { redo(); });
        menu->addSeparator();
        add(with_shortcut("Cu&t", QKeySequence::Cut), "edit-cut", selected, [this] { cut(); });
    }
    add(with_shortcut("&Copy", QKeySequence::Copy), "edit-copy", selected, [this] { copy(); });
    if (!read_only_) {
        add(with_shortcut("&Paste", QKeySequence::Paste), "edit-paste",
            !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste_first_line(); });
        // Removes the selection without touching the clipboard, unlike Cut.
        add(QCoreApplication::translate("QLineEdit", "Delete"), "edit-delete", selected,
            [this] { apply(line_->remove_selection()); });
    }
    menu->addSeparator();
    // Disabled when the text is empty or already selected in full.
    add(with_shortcut("Select All", QKeySequence::SelectAll), "select-all",
        !line_->text().isEmpty() && selectedText().size() != line_->text().size(),
        [this] { selectAll(); });
    return menu;
}

void line_field::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = create_menu();
    // popup() returns at once, so the menu has to delete itself after it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- drag and drop ----

void line_field::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends no moves or drop after an enter that was not accepted, so it is judged by the same
    // rules as a move.
    dragMoveEvent(event);
}

// As in QLineEdit, the caret follows a drag and the selection is lost even if the drag leaves.
void line_field::dragMoveEvent(QDragMoveEvent* event) {
    if (read_only_ || !event->mimeData()->hasFormat(QStringLiteral("text/plain"))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    move_caret(position_at_x(event->position().x()), false);
    drop_caret_ = true;
    update();
}

void line_field::dragLeaveEvent(QDragLeaveEvent*) {
    drop_caret_ = false;
    update();
}

void line_field::dropEvent(QDropEvent* event) {
    drop_caret_ = false;
    update();
    const QString line = first_line(event->mimeData()->text());
    if (read_only_ || line.isEmpty()) {  // nothing before the first line break: nothing to drop
        event->ignore();
        return;
    }
    int position = position_at_x(event->position().x());
    // The drag must have begun in this field and its range must still fit the text; otherwise the
    // drop is treated as coming from elsewhere.
    const bool from_here = event->source() == this && dragged_from_ >= 0 &&
                           dragged_from_ + dragged_length_ <= line_->text().size();
    if (from_here) {
        // Dropped onto itself: nothing moves. Otherwise a move takes the text out first.
        const int from = dragged_from_;
        const int to = dragged_from_ + dragged_length_;
        // Both edges count as the same place: text dragged from 3–6 and dropped at 3, 6 or between
        // stays put.
        if (position >= from && position <= to) {
            // The ignore action tells the source that nothing was moved.
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
            return;
        }
        if (event->dropAction() == Qt::MoveAction) {
            // Taking the text out shifts what follows it. Dropped at 8, the text from 3–6 goes in
            // at 8 - 3 = 5; a drop at 1 stays at 1.
            if (position > to) position -= dragged_length_;
            line_->select(from, to);
            // The removal is an edit of its own, so listeners hear of the text without the dragged
            // part before the insertion below.
            apply(line_->remove_selection());
        }
        dragged_from_ = -1;
    }
    move_caret(position, false);
    apply(line_->insert(line));
    if (from_here) {
        // Text dragged within the field stays selected at its new place; text from elsewhere
        // leaves just the caret.
        line_->select(position, position + static_cast<int>(line.size()));
        caret_moved();
    }
    event->acceptProposedAction();
}

}  // namespace tallisk
