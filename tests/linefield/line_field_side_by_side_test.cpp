// The text field against a Qt line edit, step by step: the same keys, clicks, drags, input
// method events and calls go to an line_field and to a QLineEdit of the same size and font,
// and after every step both must hold the same text, caret and selection, offer undo and
// redo alike, draw the caret at the same x and find the same positions under the same points.
//
// The steps are lines of a small script (see `step`), so that a sequence reads, prints and
// replays as text. Named scripts cover each difference once found and mended; random
// sequences from fixed seeds look for new ones, and a failing one is shrunk to the fewest
// steps that still fail and printed.
//
// Longer runs: TALLISK_SIDE_BY_SIDE_STEPS=<steps> and TALLISK_SIDE_BY_SIDE_SEED=<first seed>
// set the random part; TALLISK_SIDE_BY_SIDE_REPLAY=<file> runs the script in the file.
//
// What is left out, on purpose, and why:
// - Undo and redo are given only where both must agree (`undo_model`): a line edit merges
//   edits into one undo step that the field keeps apart ("one record per edit", see the
//   README: a line edit takes back typing and a keypad digit together). Undo availability is
//   compared after every step all the same.
// - While an input method composes, only what an input method lets through reaches the fields:
//   more composition, caret moves by Home, End and Ctrl+A and clicks before the composition.
//   (A line edit's arrow keys, word moves, clicks and drags over count the composition in as
//   if it were text, and can put its caret past the end of its text.) A line
//   edit keeps showing a composition that an edit or a new text has left behind until the
//   input method acts, and none runs offscreen; and a click after the composition puts a
//   line edit's caret past the end of its text (QWidgetLineControl counts the composition in).
//   For the same reason the line edit's hit-tests count the composition in, and are compared
//   as such.
// - Drags start only outside a selection: a drag of the selection is a drag and drop, which
//   the offscreen platform does not carry out.
// - Texts stay within a line edit's 32,767 characters, and pasted or dropped text on one line:
//   the field takes only the first line of a multi-line paste or drop, on purpose.
// - Focus stays in the fields: the field keeps its selection while away, on purpose.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QStyleHints>
#include <QTest>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QVersionNumber>

#include "linefield/line_field.h"
#include "look/window_look.h"
#include "tests/linefield/side_by_side_fields.h"
#include "tests/support/gui_fixture.h"

namespace {

// ---- the script ----
//
// One step a line, the operation first:
//   text S          setText(S) on both          insert S        insert(S)
//   type S          S typed, key by key         key K           a key, as QKeySequence("K")
//   click X [shift] a left click at x = X       drag X Y [shift] pressed at X, released at Y
//   dclick X        a double click              tclick X        a triple click
//   cursor N        setCursorPosition(N)        select N L      setSelection(N, L)
//   readonly 0|1    setReadOnly                 clip S          S on the clipboard
//   preedit S C     an input method composes S, its caret at C
//   commit S [F L]  an input method commits S, replacing L characters from F past the caret
//   over X...       a drag of text passes over at X..., and leaves without a drop
//   overimage X     a drag of an image (no text) passes over
//   drop X S        a drag of S from another program, dropped at X
// S is written in double quotes, with \uXXXX for what is not printable ASCII.

QString quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"') &&
            c != QLatin1Char('\\')) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return out + QLatin1Char('"');
}

// Reads a quoted text from `line` at `at`, leaving `at` past it.
QString unquoted(const QString& line, qsizetype& at) {
    while (at < line.size() && line[at] == QLatin1Char(' ')) ++at;
    QString out;
    if (at >= line.size() || line[at] != QLatin1Char('"')) return out;
    ++at;
    while (at < line.size() && line[at] != QLatin1Char('"')) {
        if (line[at] == QLatin1Char('\\') && at + 5 < line.size() + 0 &&
            line[at + 1] == QLatin1Char('u')) {
            out += QChar(line.mid(at + 2, 4).toUShort(nullptr, 16));
            at += 6;
        } else {
            out += line[at++];
        }
    }
    ++at;
    return out;
}

struct step {
    QString op;
    QString text;
    QList<int> numbers;
    bool shift = false;

    QString line() const {
        QString out = op;
        if (op == QLatin1String("key")) return out + QLatin1Char(' ') + text;
        if (op == QLatin1String("commit") || op == QLatin1String("drop") ||
            op == QLatin1String("text") || op == QLatin1String("insert") ||
            op == QLatin1String("type") || op == QLatin1String("clip") ||
            op == QLatin1String("preedit")) {
            if (op == QLatin1String("drop")) out += QStringLiteral(" %1").arg(numbers.value(0));
            out += QLatin1Char(' ') + quoted(text);
            for (int i = op == QLatin1String("drop") ? 1 : 0; i < numbers.size(); ++i) {
                out += QStringLiteral(" %1").arg(numbers[i]);
            }
            return out;
        }
        for (const int number : numbers) out += QStringLiteral(" %1").arg(number);
        if (shift) out += QStringLiteral(" shift");
        return out;
    }

    static step parse(const QString& line) {
        step s;
        qsizetype at = line.indexOf(QLatin1Char(' '));
        s.op = line.left(at < 0 ? line.size() : at);
        if (at < 0) return s;
        if (s.op == QLatin1String("key")) {
            s.text = line.mid(at + 1).trimmed();
            return s;
        }
        if (s.op == QLatin1String("drop")) {
            const qsizetype space = line.indexOf(QLatin1Char(' '), at + 1);
            s.numbers.append(line.mid(at + 1, space - at - 1).toInt());
            at = space;
        }
        if (line.indexOf(QLatin1Char('"'), at) >= 0) s.text = unquoted(line, at);
        for (const QString& word : line.mid(at).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("shift")) {
                s.shift = true;
            } else {
                s.numbers.append(word.toInt());
            }
        }
        return s;
    }
};

using script = QList<step>;

script parse_script(const QString& text) {
    script steps;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            steps.append(step::parse(line.trimmed()));
        }
    }
    return steps;
}

QString print_script(const script& steps) {
    QString out;
    for (const step& s : steps) out += s.line() + QLatin1Char('\n');
    return out;
}

// Digits with a space after every fifth: what a long number pasted in looks like.
QString long_text(int length, const QString& pattern = QStringLiteral("12345 67890 ")) {
    QString text;
    while (text.size() < length) text += pattern;
    text.truncate(length);
    return text;
}

// ---- which undo steps both must agree on ----
//
// A line edit groups its edits into undo steps by kind of edit and by whether its caret moved
// between them; the field keeps one record per edit and merges only typing, backspacing and
// deleting done one after another at the same place. Undo is given only when the last
// undo step is the same in both: one edit of any kind after the caret moved (or the text
// was set, or an undo), an edit that begins by removing a selection (a line edit always
// starts a new step there), or a run of the same one of typing, backspacing and deleting.
struct undo_model {
    enum class kind { none, typing, backspacing, deleting, other };
    kind last = kind::none;
    bool undo_ok = false;  // the last undo step is the same in both
    bool redo_ok = false;  // right after an undo
    bool fresh = true;     // the next edit starts a new undo step in both
    bool doubt = false;    // the field may have started a new step where a line edit did not

    void text_set() { *this = {}; }
    void caret_moved() {
        fresh = true;
        doubt = false;
        redo_ok = false;
    }
    void nothing_changed() {
        if (!fresh) doubt = true;
        redo_ok = false;
    }
    void simple(kind k) {
        if (fresh) selection_step = false;
        if (fresh) {
            undo_ok = true;
        } else if (doubt || last == kind::other || last == kind::none) {
            undo_ok = false;
        } else if (last != k) {
            undo_ok = true;  // a new step in both
        }
        last = k;
        fresh = false;
        doubt = false;
        redo_ok = false;
    }
    // An edit that a line edit starts as a new undo step, whatever came before.
    void starts_a_step(kind k, bool separate_after = false) {
        selection_step = true;
        last = k;
        undo_ok = true;
        fresh = separate_after;
        doubt = false;
        redo_ok = false;
    }
    // An edit whose grouping may differ.
    void unknown() {
        last = kind::other;
        undo_ok = false;
        fresh = false;
        doubt = false;
        redo_ok = false;
    }
    // A line edit's redo of a step that removed a selection leaves it a selection that reads
    // back wrong (start -1, the wrong characters): redo follows only the undo of typing,
    // backspacing or deleting.
    void undone() {
        const bool simple_run =
            (last == kind::typing || last == kind::backspacing || last == kind::deleting) &&
            !selection_step;
        *this = {};
        // A line edit's next edit may join the step before the one undone; the field's
        // starts a step of its own.
        fresh = false;
        last = kind::other;
        redo_ok = simple_run;
    }
    bool selection_step = false;  // the last step began by removing a selection
    void redone() {
        last = kind::other;
        undo_ok = true;
        fresh = false;
        redo_ok = false;
        selection_step = true;
    }
};

// ---- running a script on both ----

// Ctrl+Backspace and Ctrl+Del over a selection: a line edit of Qt 6.8 or later deletes just the
// selection, as the field does; an older one deletes the selection and a word more, or nothing,
// or the next character. Against an older one, random sequences pass such a step over and the
// named scripts that have one are expected to differ.
bool line_edit_deletes_just_the_selection() {
    return QLibraryInfo::version() >= QVersionNumber(6, 8);
}

// Qt 6.4's line edit draws U+FFFC as wide as a space, as the field does; Qt 6.8's draws it
// narrower, which moves the carets and hits after it.
bool line_edit_draws_object_replacement_as_space() {
    QLineEdit edit;
    edit.setFont(tallisk::window_font());
    edit.setText(QString::fromUtf16(u"a\ufffcb"));
    edit.setCursorPosition(2);
    const int after_object = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    edit.setText(QStringLiteral("a b"));
    edit.setCursorPosition(2);
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().x() == after_object;
}

bool is_word_deletion_key(const QString& key) {
    const QKeySequence sequence(key);
    return sequence == QKeySequence(QKeySequence::DeleteStartOfWord) ||
           sequence == QKeySequence(QKeySequence::DeleteEndOfWord);
}

struct state {
    QString text;
    int cursor = 0;
    int selection_start = -1;
    QString selected;
    bool undo = false;
    bool redo = false;
    int caret_x = 0;
    QList<int> hits;

    bool operator==(const state&) const = default;
    QString describe() const {
        QStringList hit_list;
        for (const int hit : hits) hit_list << QString::number(hit);
        const QString shown = text.size() > 60
                                  ? text.left(25) + QStringLiteral("...") + text.right(25) +
                                        QStringLiteral(" (%1)").arg(text.size())
                                  : text;
        return QStringLiteral("text %1 caret %2 selection %3 %4 undo %5 redo %6 caret x %7 hits %8")
            .arg(quoted(shown))
            .arg(cursor)
            .arg(selection_start)
            .arg(
                quoted(selected.size() > 20 ? selected.left(20) + QStringLiteral("...") : selected))
            .arg(undo)
            .arg(redo)
            .arg(caret_x)
            .arg(hit_list.join(QLatin1Char(',')));
    }
};

constexpr int hit_xs[] = {0, 2, 5, 9, 17, 33, 60, 97, 140, 175, 187, 195, 199};
constexpr int middle_y = 12;

// Each field in a window of its own, so that each keeps the focus while the other takes its
// turn: the steps go to one window made active, then to the other. Losing the focus to
// another window changes nothing in either (a line edit drops its selection when the focus
// goes elsewhere in its window).
class side_by_side_run {
public:
    // `every_step`: also the steps an older line edit gets wrong (see above).
    side_by_side_run(const QFont& font, bool every_step) : every_step_(every_step) {
        for (auto* window : {&field_window_, &reference_window_}) {
            *window = std::make_unique<QWidget>();
            (*window)->setFont(font);
            (*window)->resize(300, 100);
        }
        field_ = new tallisk::line_field(field_window_.get());
        reference_ = new QLineEdit(reference_window_.get());
        field_->setGeometry(10, 10, 200, 25);
        reference_->setGeometry(10, 10, 200, 25);
        ok_ = true;
        for (QWidget* widget : {static_cast<QWidget*>(field_), static_cast<QWidget*>(reference_)}) {
            widget->window()->show();
            ok_ = ok_ && tallisk_test::activate(widget->window());
            widget->setFocus();
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("7.5"));
    }
    bool shown() const { return ok_; }

    // Runs one step on both and compares. Empty when they agree; otherwise what differs.
    QString run(const step& s) {
        if (!allowed(s)) return {};
        const int reference_cursor = reference_->cursorPosition();
        const QString reference_text = reference_->text();
        const bool had_selection = reference_->hasSelectedText();
        const bool composing_before = composing_;
        for (QWidget* widget : {static_cast<QWidget*>(field_), static_cast<QWidget*>(reference_)}) {
            // Switched at once, with no events delivered between the two fields' turns.
            if (QApplication::activeWindow() != widget->window()) {
                QApplication::setActiveWindow(widget->window());
            }
            apply(s, widget);
        }
        follow_undo(s, reference_text, reference_cursor, had_selection, composing_before);
        // A user sees the fields painted between any two steps; a line edit scrolls then.
        field_->repaint();
        reference_->repaint();
        state a = observe_field();
        state b = observe_reference();
        excuse_places_past_the_end(s, a, b);
        excuse_item_ends(a, b);
        if (a == b) return {};
        return QStringLiteral("field:     %1\nline edit: %2").arg(a.describe(), b.describe());
    }

    tallisk::line_field* field() const { return field_; }
    QLineEdit* reference() const { return reference_; }

private:
    // Steps that cannot happen now are passed over (see the top of the file).
    bool allowed(const step& s) const {
        const QString& op = s.op;
        if (op == QLatin1String("key") && is_undo_key(s.text)) return model_.undo_ok && !composing_;
        if (op == QLatin1String("key") && is_redo_key(s.text)) return model_.redo_ok && !composing_;
        if (op == QLatin1String("drag") && !s.shift && reference_->hasSelectedText()) return false;
        if (op == QLatin1String("key") && !every_step_ && !line_edit_deletes_just_the_selection() &&
            reference_->hasSelectedText() && is_word_deletion_key(s.text)) {
            return false;
        }
        if (op == QLatin1String("text") && s.text.size() > 32000) return false;
        // No input method reaches a read-only field (it is not enabled for one).
        if ((op == QLatin1String("preedit") || op == QLatin1String("commit")) &&
            reference_->isReadOnly()) {
            return false;
        }
        // An input method replaces only text that is there (a line edit keeps a selection
        // reaching past the end of its text otherwise).
        if (op == QLatin1String("commit") && s.numbers.value(1) > 0 &&
            reference_->hasSelectedText()) {
            return false;  // what it would replace went with the selection
        }
        if (op == QLatin1String("commit")) {
            const int from = reference_->cursorPosition() + s.numbers.value(0);
            if (from < 0 || from + s.numbers.value(1) > reference_->text().size()) return false;
        }
        // Nor does a read-only toggle, a new text or an edit come in the middle of a
        // composition (see the top of the file).
        if (!composing_) return true;
        if (op == QLatin1String("preedit") || op == QLatin1String("commit") ||
            op == QLatin1String("overimage") || op == QLatin1String("cursor") ||
            op == QLatin1String("select")) {
            return true;
        }
        if (op == QLatin1String("key")) return is_move_key(s.text);
        if (op == QLatin1String("click") && !s.shift) {
            return reference_->cursorPositionAt(QPoint(s.numbers.value(0), middle_y)) <
                       composition_at_ &&
                   field_->cursorPositionAt(QPoint(s.numbers.value(0), middle_y)) < composition_at_;
        }
        return false;
    }

    static bool is_undo_key(const QString& key) {
        return QKeySequence(key) == QKeySequence(QKeySequence::Undo);
    }
    static bool is_redo_key(const QString& key) {
        return QKeySequence(key).matches(QKeySequence(QKeySequence::Redo)) ==
                   QKeySequence::ExactMatch ||
               key == QLatin1String("Ctrl+Shift+Z") || key == QLatin1String("Ctrl+Y");
    }
    static bool is_move_key(const QString& key) {
        const QKeySequence sequence(key);
        const Qt::Key code = sequence.isEmpty() ? Qt::Key_unknown : sequence[0].key();
        // Not the arrows: a line edit finds the next place in its text with the composition
        // inside, and its caret can end past the end of its text.
        return code == Qt::Key_Home || code == Qt::Key_End || key == QLatin1String("Ctrl+A");
    }

    static void send(QWidget* widget, QEvent* event) { QApplication::sendEvent(widget, event); }

    void apply(const step& s, QWidget* widget) {
        auto* field = qobject_cast<tallisk::line_field*>(widget);
        QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
        const QString& op = s.op;
        const int x = s.numbers.value(0);
        const Qt::KeyboardModifiers shift = s.shift ? Qt::ShiftModifier : Qt::NoModifier;
        if (op == QLatin1String("text")) {
            field ? field->setText(s.text) : edit->setText(s.text);
        } else if (op == QLatin1String("insert")) {
            field ? field->insert(s.text) : edit->insert(s.text);
        } else if (op == QLatin1String("type")) {
            // Key by key; a surrogate pair or a letter with its marks comes as one key's text.
            for (qsizetype i = 0; i < s.text.size();) {
                qsizetype n = 1;
                if (s.text[i].isHighSurrogate() && i + 1 < s.text.size()) n = 2;
                const QString piece = s.text.mid(i, n);
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, piece, Qt::NoModifier);
                i += n;
            }
        } else if (op == QLatin1String("key")) {
            const QKeySequence sequence(s.text);
            if (!sequence.isEmpty()) {
                QTest::keyClick(widget, sequence[0].key(), sequence[0].keyboardModifiers());
            }
        } else if (op == QLatin1String("click")) {
            QTest::mouseClick(widget, Qt::LeftButton, shift, QPoint(x, middle_y));
        } else if (op == QLatin1String("drag")) {
            const QPoint from(x, middle_y);
            const QPoint to(s.numbers.value(1), middle_y);
            QTest::mousePress(widget, Qt::LeftButton, shift, from);
            QTest::mouseMove(widget, (from + to) / 2);
            QTest::mouseMove(widget, to);
            QTest::mouseRelease(widget, Qt::LeftButton, shift, to);
            // Apart from the next press, in time: no double click.
            QTest::mouseClick(widget->window(), Qt::RightButton, {}, QPoint(290, 95));
        } else if (op == QLatin1String("dclick")) {
            QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(x, middle_y));
        } else if (op == QLatin1String("tclick")) {
            QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(x, middle_y));
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(x, middle_y));
        } else if (op == QLatin1String("cursor")) {
            field ? field->setCursorPosition(x) : edit->setCursorPosition(x);
        } else if (op == QLatin1String("select")) {
            field ? field->setSelection(x, s.numbers.value(1))
                  : edit->setSelection(x, s.numbers.value(1));
        } else if (op == QLatin1String("readonly")) {
            field ? field->setReadOnly(x != 0) : edit->setReadOnly(x != 0);
        } else if (op == QLatin1String("clip")) {
            if (field) QGuiApplication::clipboard()->setText(s.text);
        } else if (op == QLatin1String("preedit")) {
            QList<QInputMethodEvent::Attribute> attributes{
                {QInputMethodEvent::Cursor, x, 1, QVariant()}};
            QInputMethodEvent event(s.text, attributes);
            send(widget, &event);
        } else if (op == QLatin1String("commit")) {
            QInputMethodEvent event;
            event.setCommitString(s.text, s.numbers.value(0), s.numbers.value(1));
            send(widget, &event);
        } else if (op == QLatin1String("over") || op == QLatin1String("overimage")) {
            QMimeData data;
            if (op == QLatin1String("over")) {
                data.setText(QStringLiteral("9"));
            } else {
                data.setData(QStringLiteral("image/png"), QByteArray("x"));
            }
            const auto actions = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(QPoint(x, middle_y), actions, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            send(widget, &enter);
            for (int i = 1; i < s.numbers.size(); ++i) {
                QDragMoveEvent move(QPoint(s.numbers[i], middle_y), actions, &data, Qt::LeftButton,
                                    Qt::NoModifier);
                send(widget, &move);
            }
            QDragLeaveEvent leave;
            send(widget, &leave);
        } else if (op == QLatin1String("drop")) {
            QMimeData data;
            data.setText(s.text);
            const auto actions = Qt::CopyAction | Qt::MoveAction;
            const QPoint point(x, middle_y);
            QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
            send(widget, &enter);
            QDropEvent drop(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
            send(widget, &drop);
        }
    }

    void follow_undo(const step& s, const QString& text_before, int cursor_before,
                     bool had_selection, bool composing_before) {
        const QString& op = s.op;
        if (op == QLatin1String("preedit")) {
            composing_ = !s.text.isEmpty();
            if (composing_ && !composing_before) composition_at_ = reference_->cursorPosition();
            if (composing_) composition_at_ = reference_->cursorPosition();
        } else if (op == QLatin1String("commit")) {
            composing_ = false;
        } else if ((op == QLatin1String("cursor") || op == QLatin1String("select")) &&
                   (s.numbers.value(0) > text_before.size() || s.numbers.value(0) < 0)) {
            // Refused: nothing happens, the composition stays.
        } else if (op != QLatin1String("over") || composing_before) {
            // Anything else allowed while composing ends the composition in both.
            composing_ = op == QLatin1String("overimage") && composing_before;
        }
        const bool text_changed = reference_->text() != text_before;
        const bool moved = reference_->cursorPosition() != cursor_before;
        const bool key = op == QLatin1String("key");
        if (op == QLatin1String("text")) {
            model_.text_set();
        } else if (key && is_undo_key(s.text)) {
            model_.undone();
        } else if (key && is_redo_key(s.text)) {
            model_.redone();
        } else if (!text_changed) {
            moved ? model_.caret_moved() : model_.nothing_changed();
        } else if (op == QLatin1String("type") || op == QLatin1String("commit") ||
                   (op == QLatin1String("preedit"))) {
            if (had_selection) {
                model_.starts_a_step(undo_model::kind::typing);
            } else if (op == QLatin1String("commit") && s.numbers.value(1) > 0) {
                model_.starts_a_step(undo_model::kind::typing);
            } else {
                model_.simple(undo_model::kind::typing);
            }
        } else if (key &&
                   (s.text == QLatin1String("Backspace") || s.text == QLatin1String("Del"))) {
            if (had_selection) {
                model_.starts_a_step(undo_model::kind::other);
            } else {
                model_.simple(s.text == QLatin1String("Del") ? undo_model::kind::deleting
                                                             : undo_model::kind::backspacing);
            }
        } else if (key &&
                   (s.text == QLatin1String("Ctrl+V") || s.text == QLatin1String("Shift+Ins"))) {
            model_.starts_a_step(undo_model::kind::other, true);
        } else if (key && (s.text.startsWith(QLatin1String("Ctrl+Backspace")) ||
                           s.text.startsWith(QLatin1String("Ctrl+Del")) ||
                           s.text == QLatin1String("Ctrl+X"))) {
            model_.starts_a_step(undo_model::kind::other);
        } else if (op == QLatin1String("insert") && had_selection) {
            model_.starts_a_step(undo_model::kind::other);
        } else if (op == QLatin1String("insert") && model_.fresh) {
            model_.starts_a_step(undo_model::kind::other);
        } else {
            model_.unknown();
        }
    }

    // QTextLine answers a place past the end of the line for some points over a character of
    // several code units at the end of a right-to-left run of digits, punctuation or emoji, and
    // a line edit puts its caret there (typing then pads its text with a space); the field
    // answers the place nearest the point. Where the line edit's answer lies past the end of
    // its text, the field's must be that place on the line edit's own line. A line edit that a
    // click or a drag left so is then put where the field is, to go on from the same place.
    void excuse_places_past_the_end(const step& s, const state& field, state& reference) {
        if (composing_) return;
        const int length = static_cast<int>(reference.text.size());
        const bool pointed = s.op == QLatin1String("click") || s.op == QLatin1String("drag");
        // The other end of the selection; the caret itself when nothing is selected.
        const int anchor = !reference_->hasSelectedText() ? reference.cursor
                           : reference.cursor == reference_->selectionStart()
                               ? reference_->selectionEnd()
                               : reference_->selectionStart();
        if (pointed && (reference.cursor > length || anchor > length)) {
            const int pressed_x = s.numbers.value(0);
            const int released_x = s.numbers.value(s.op == QLatin1String("drag") ? 1 : 0);
            const int cursor =
                reference.cursor > length ? nearest_place(reference, released_x) : reference.cursor;
            const int from = anchor == reference.cursor ? cursor
                             : anchor > length          ? nearest_place(reference, pressed_x)
                                                        : anchor;
            if (field.cursor == cursor &&
                field.selection_start == (from == cursor ? -1 : std::min(from, cursor))) {
                if (from == cursor) {
                    reference_->setCursorPosition(cursor);
                } else {
                    reference_->setSelection(from, cursor - from);
                }
                reference_->repaint();
                reference = observe_reference();
            }
        }
        for (qsizetype i = 0; i < reference.hits.size(); ++i) {
            if (reference.hits[i] > length &&
                field.hits[i] == nearest_place(reference, hit_xs[i])) {
                reference.hits[i] = field.hits[i];
            }
        }
    }

    // The place nearest to x on the line edit's line: its text laid out as a line edit lays it
    // out, standing where the line edit draws its caret (5 pixels into the caret's rectangle;
    // at the end of the line for a caret past it).
    int nearest_place(const state& reference, int x) const {
        QString shown = reference.text;
        for (QChar& c : shown) {
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter) {
                c = QLatin1Char(' ');
            }
        }
        QTextLayout layout(shown, reference_->font());
        QTextOption option;
        option.setTextDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const int length = static_cast<int>(shown.size());
        const qreal origin =
            reference.caret_x + 5 - qRound(line.cursorToX(std::min(reference.cursor, length)));
        int nearest = 0;
        qreal distance = std::numeric_limits<qreal>::max();
        for (int place = 0;; place = layout.nextCursorPosition(place)) {
            const qreal away = std::abs(origin + line.cursorToX(place) - x);
            if (away < distance) {
                distance = away;
                nearest = place;
            }
            if (place >= length) return nearest;
        }
    }

    // QTextLine answers the end of its 4,096-letter item for some points over a letter with a
    // combining mark, and so does a line edit; the field answers the place under the point
    // (the text reads from left to right there, so the places grow with x). Where the line
    // edit's answer jumps past its right neighbour's so, the field's is checked to lie
    // between its neighbours' instead.
    static void excuse_item_ends(state& field, state& reference) {
        // The last point, 4 pixels right of the one before: a few characters at most.
        const qsizetype last = reference.hits.size() - 1;
        if (reference.hits[last] > reference.hits[last - 1] + 4 &&
            field.hits[last] >= field.hits[last - 1] &&
            field.hits[last] <= field.hits[last - 1] + 4) {
            reference.hits[last] = field.hits[last];
        }
        // An answer at the end of an item (a multiple of 4,096 here, where the whole line
        // is one script), where the field's lies between its neighbours'.
        for (qsizetype i = 1; i < reference.hits.size(); ++i) {
            const int hit = reference.hits[i];
            const bool between =
                field.hits[i] >= field.hits[i - 1] &&
                (i + 1 == reference.hits.size() || field.hits[i] <= field.hits[i + 1]);
            if (hit != field.hits[i] && hit > 0 && hit % 4096 == 0 && between) {
                reference.hits[i] = field.hits[i];
            }
        }
        for (qsizetype i = 1; i + 1 < reference.hits.size(); ++i) {
            if (reference.hits[i] > reference.hits[i + 1] + 1 &&
                reference.hits[i - 1] <= reference.hits[i + 1] &&
                field.hits[i] >= field.hits[i - 1] && field.hits[i] <= field.hits[i + 1]) {
                reference.hits[i] = field.hits[i];
            }
        }
    }

    state observe_field() const {
        state s;
        s.text = field_->text();
        s.cursor = field_->cursorPosition();
        s.selection_start = field_->selectionStart();
        s.selected = field_->selectedText();
        s.undo = field_->isUndoAvailable();
        s.redo = field_->isRedoAvailable();
        s.caret_x = field_->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        for (const int x : hit_xs) s.hits << field_->cursorPositionAt(QPoint(x, middle_y));
        return s;
    }

    state observe_reference() const {
        state s;
        s.text = reference_->text();
        s.cursor = reference_->cursorPosition();
        s.selection_start = reference_->selectionStart();
        s.selected = reference_->selectedText();
        s.undo = reference_->isUndoAvailable();
        s.redo = reference_->isRedoAvailable();
        s.caret_x = reference_->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        const int composed = composing_ ? composition_length() : 0;
        for (const int x : hit_xs) {
            int hit = reference_->cursorPositionAt(QPoint(x, middle_y));
            // A line edit counts the composition in; the field answers in its text.
            if (composed > 0 && hit > composition_at_) {
                hit = std::max(composition_at_, hit - composed);
            }
            s.hits << hit;
        }
        return s;
    }

    int composition_length() const { return composition_length_; }

public:
    void composition_shown(int length) { composition_length_ = length; }

private:
    std::unique_ptr<QWidget> field_window_;
    std::unique_ptr<QWidget> reference_window_;
    tallisk::line_field* field_ = nullptr;
    QLineEdit* reference_ = nullptr;
    bool ok_ = false;
    bool every_step_ = false;
    undo_model model_;
    bool composing_ = false;
    int composition_at_ = 0;
    int composition_length_ = 0;
};

// Runs a script from the start in new fields. Empty when both agree throughout; otherwise the
// step that first differs (its index in `failed_at`) and how.
QString run_script(const script& steps, const QFont& font, int* failed_at = nullptr,
                   bool every_step = false) {
    side_by_side_run run(font, every_step);
    if (!run.shown()) return QStringLiteral("the window did not become active");
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].op == QLatin1String("preedit")) run.composition_shown(steps[i].text.size());
        const QString difference = run.run(steps[i]);
        if (!difference.isEmpty()) {
            if (failed_at != nullptr) *failed_at = i;
            return QStringLiteral("after step %1 (%2):\n%3")
                .arg(i + 1)
                .arg(steps[i].line(), difference);
        }
    }
    return {};
}

// Delta debugging: drops ever smaller runs of steps while the script still fails.
script shrink(script steps, const QFont& font) {
    int failed_at = -1;
    if (run_script(steps, font, &failed_at).isEmpty()) return steps;
    steps = steps.mid(0, failed_at + 1);
    for (qsizetype chunk = std::max<qsizetype>(1, steps.size() / 2); chunk >= 1; chunk /= 2) {
        bool dropped = true;
        while (dropped) {
            dropped = false;
            for (qsizetype from = 0; from + chunk <= steps.size() && steps.size() > 1;) {
                script fewer = steps;
                fewer.remove(from, chunk);
                int fewer_failed_at = -1;
                if (!run_script(fewer, font, &fewer_failed_at).isEmpty()) {
                    steps = fewer.mid(0, fewer_failed_at + 1);
                    dropped = true;
                } else {
                    from += chunk;
                }
            }
        }
    }
    return steps;
}

// ---- random steps ----

class step_source {
public:
    explicit step_source(unsigned seed) : random_(seed) {}

    step next() {
        const int kind = pick(100);
        if (kind < 18) return {QStringLiteral("type"), some_text(1 + pick(3)), {}, false};
        if (kind < 36) return {QStringLiteral("key"), move_key(), {}, false};
        if (kind < 46) return {QStringLiteral("key"), delete_key(), {}, false};
        if (kind < 52) return {QStringLiteral("key"), QStringLiteral("Ctrl+Z"), {}, false};
        if (kind < 55) return {QStringLiteral("key"), QStringLiteral("Ctrl+Shift+Z"), {}, false};
        if (kind < 57) return {QStringLiteral("key"), QStringLiteral("Ctrl+A"), {}, false};
        if (kind < 62) {
            static const char* const clipboard_keys[] = {"Ctrl+C", "Ctrl+X", "Ctrl+V", "Shift+Ins"};
            return {QStringLiteral("key"), QString::fromLatin1(clipboard_keys[pick(4)]), {}, false};
        }
        if (kind < 68) return {QStringLiteral("click"), {}, {x()}, pick(4) == 0};
        if (kind < 70) return {QStringLiteral("dclick"), {}, {x()}, false};
        if (kind < 71) return {QStringLiteral("tclick"), {}, {x()}, false};
        if (kind < 74) return {QStringLiteral("drag"), {}, {x(), x()}, pick(3) == 0};
        if (kind < 77) return {QStringLiteral("text"), new_text(), {}, false};
        if (kind < 80) return {QStringLiteral("insert"), some_text(1 + pick(4)), {}, false};
        if (kind < 82) return {QStringLiteral("readonly"), {}, {pick(3) == 0 ? 1 : 0}, false};
        if (kind < 84) return {QStringLiteral("cursor"), {}, {position()}, false};
        if (kind < 86) return {QStringLiteral("select"), {}, {position(), pick(11) - 5}, false};
        if (kind < 90) {
            const QString composed = some_text(1 + pick(3));
            return {QStringLiteral("preedit"),
                    composed,
                    {pick(static_cast<int>(composed.size()) + 1)},
                    false};
        }
        if (kind < 93) {
            if (pick(2) == 0) return {QStringLiteral("preedit"), {}, {0}, false};
            const int from = pick(3) == 0 ? -pick(3) : 0;
            return {QStringLiteral("commit"),
                    some_text(1 + pick(2)),
                    {from, pick(2) == 0 ? 0 : pick(3)},
                    false};
        }
        if (kind < 96) {
            if (pick(4) == 0) return {QStringLiteral("overimage"), {}, {x()}, false};
            return {QStringLiteral("over"), {}, {x(), x(), x()}, false};
        }
        if (kind < 98) return {QStringLiteral("drop"), some_text(1 + pick(3)), {x()}, false};
        return {QStringLiteral("clip"),
                pick(4) == 0 ? long_text(500 + pick(4000)) : some_text(1 + pick(5)),
                {},
                false};
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    int x() { return pick(205) - 2; }
    int position() { return pick(4) == 0 ? pick(4300) : pick(12); }

    QString one_character() {
        static const QStringList pools[] = {
            {QStringLiteral("0123456789")},
            {QStringLiteral("0123456789.,-+ eE")},
            {QStringLiteral("abcXYZ ")},
            {QStringLiteral("\u05d0\u05d1\u05e9\u05dc\u05d5\u05dd")},                    // Hebrew
            {QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064a\u0629\u0661\u0662")},  // Arabic
            {QStringLiteral("\u0301\u0302\u064b")},                                      // marks
            {QStringLiteral("\u200b\u200d\u200f\u200e\u00a0\t")},  // invisible
        };
        const int pool = pick(100);
        if (pool < 4) {
            static const QString emoji[] = {QStringLiteral("\U0001F600"),
                                            QStringLiteral("\U0001F44D\U0001F3FD"),
                                            QStringLiteral("\U0001D7D8")};
            return emoji[pick(3)];
        }
        const QString& chars = pool < 40   ? pools[0][0]
                               : pool < 55 ? pools[1][0]
                               : pool < 68 ? pools[2][0]
                               : pool < 78 ? pools[3][0]
                               : pool < 88 ? pools[4][0]
                               : pool < 94 ? pools[5][0]
                                           : pools[6][0];
        return chars.mid(pick(static_cast<int>(chars.size())), 1);
    }

    QString some_text(int characters) {
        QString text;
        for (int i = 0; i < characters; ++i) text += one_character();
        return text;
    }

    // Short texts mostly; now and then one about the long-text stretch's length, so that
    // typing and deleting cross it.
    QString new_text() {
        const int kind = pick(10);
        if (kind < 5) return some_text(pick(12));
        const int length = kind < 8 ? 4090 + pick(12) : 4000 + pick(5000);
        QString text = long_text(length);
        if (pick(4) == 0) text.prepend(some_text(1));
        if (pick(4) == 0) text.append(some_text(1));
        return text;
    }

    QString move_key() {
        static const char* const keys[] = {"Left",       "Right",           "Home",
                                           "End",        "Shift+Left",      "Shift+Right",
                                           "Shift+Home", "Shift+End",       "Ctrl+Left",
                                           "Ctrl+Right", "Ctrl+Shift+Left", "Ctrl+Shift+Right"};
        return QString::fromLatin1(keys[pick(12)]);
    }

    QString delete_key() {
        static const char* const keys[] = {"Backspace", "Backspace", "Del", "Ctrl+Backspace",
                                           "Ctrl+Del"};
        return QString::fromLatin1(keys[pick(5)]);
    }

    std::mt19937 random_;
};

// How an input method marks its composition, as Debian's input methods do.
enum class composition_look {
    plain,         // no formats at all
    underlined,    // pinyin: the whole composition underlined
    converting,    // anthy: the reading underlined, the segment being converted highlighted,
                   // and no caret of the field's own
    inverted,      // hangul: the syllable in progress in inverted colours
    highlighted,   // fcitx5: the composition on the highlight
    wavy_coloured  // an underline of another style and colour, over the whole composition
};

QList<QInputMethodEvent::Attribute> composition_attributes(composition_look look, int length) {
    const QPalette colours = QGuiApplication::palette();
    const auto format = [](int start, int count, const QTextCharFormat& f) {
        return QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, start, count, f);
    };
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QTextCharFormat highlight;
    highlight.setBackground(colours.highlight());
    highlight.setForeground(colours.highlightedText());
    QList<QInputMethodEvent::Attribute> attributes{
        {QInputMethodEvent::Cursor, length, look == composition_look::converting ? 0 : 1, {}}};
    switch (look) {
        case composition_look::plain:
            break;
        case composition_look::underlined:
            attributes.append(format(0, length, underline));
            break;
        case composition_look::converting:
            attributes.append(format(0, 1, underline));
            attributes.append(format(1, length - 1, highlight));
            break;
        case composition_look::inverted: {
            QTextCharFormat inverted;
            inverted.setForeground(colours.base());
            inverted.setBackground(colours.text());
            attributes.append(format(0, length, inverted));
            break;
        }
        case composition_look::highlighted:
            attributes.append(format(0, length, highlight));
            break;
        case composition_look::wavy_coloured: {
            QTextCharFormat wavy;
            wavy.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            wavy.setUnderlineColor(Qt::red);
            attributes.append(format(0, length, wavy));
            break;
        }
    }
    return attributes;
}

// What a field of type Field draws, in an active window of its own with the focus and a caret
// that does not blink, holding `text` with its caret at `cursor` while an input method
// composes `composing` there in the given look.
template <typename Field>
QImage drawn_composition(const QString& text, int cursor, const QString& composing,
                         composition_look look) {
    QWidget window;
    window.setFont(tallisk::window_font());
    window.resize(300, 100);
    auto* field = new Field(&window);
    field->setGeometry(10, 10, 200, 25);
    window.show();
    if (!tallisk_test::activate(&window)) return {};
    field->setFocus();
    field->setText(text);
    field->setCursorPosition(cursor);
    QInputMethodEvent event(composing,
                            composition_attributes(look, static_cast<int>(composing.size())));
    QApplication::sendEvent(field, &event);
    return field->grab().toImage();
}

int environment_number(const char* name, int otherwise) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : otherwise;
}

}  // namespace

class line_field_side_by_side_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void cleanup() { tallisk_test::modal_watchdog::close_modal_window(); }

    // Each difference found by the random sequences, shrunk, as a script of its own.
    void agrees_step_by_step_data() {
        QTest::addColumn<QString>("steps");
        const QString long_4097 = quoted(long_text(4097));
        QTest::newRow("1: a click on a text over 4,096 characters")
            << QStringLiteral("text %1\nclick 187\nclick 100\nclick 150\nkey Left\nclick 187")
                   .arg(long_4097);
        QTest::newRow("2: the view stays as the length crosses 4,096, up")
            << QStringLiteral("text %1\nkey Left\nkey Left\ntype \"12\"\ntype \"3\"\nkey Ctrl+Z")
                   .arg(quoted(long_text(4095)));
        QTest::newRow("2: the view stays as the length crosses 4,096, down")
            << QStringLiteral("text %1\nclick 100\nkey Backspace\nkey Backspace\nkey Backspace")
                   .arg(quoted(long_text(4098)));
        QTest::newRow("3: right to left, set") << QStringLiteral(
            "text \"\\u05e9\"\ntext \"\\u200f12\"\ntext \"12 \\u05d0b\"\nkey Home\n"
            "key Right\nkey Ctrl+Right\nkey Shift+Left\nclick 150\nclick 195");
        QTest::newRow("3: right to left, typed") << QStringLiteral(
            "type \"\\u05e9\"\nkey Left\nkey Right\ntype \"12\"\nkey Left\n"
            "key Ctrl+A\ntype \"1\"\nkey Left");
        QTest::newRow("3: right to left, long")
            << QStringLiteral(
                   "text \"\\u05e9%1\nkey Home\nkey Ctrl+Left\nclick 30\nkey End\nclick 30")
                   .arg(quoted(long_text(5000)).mid(1));
        QTest::newRow("4: Ctrl+Backspace with a selection")
            << QStringLiteral("text \"b,9a436c5az\"\nselect 10 1\nkey Ctrl+Backspace");
        QTest::newRow("4: Ctrl+Backspace with a selection backwards")
            << QStringLiteral("text \"ab cd ef\"\nselect 8 -5\nkey Ctrl+Backspace");
        QTest::newRow("4: Ctrl+Del with a selection")
            << QStringLiteral("text \"ab cd ef\"\nselect 1 2\nkey Ctrl+Del");
        QTest::newRow("4: Ctrl+Backspace that empties the selection")
            << QStringLiteral("text \"ab cdef\"\nselect 3 4\nkey Ctrl+Backspace\nkey Ctrl+Z");
        QTest::newRow("5: undoing a word deletion selects the word") << QStringLiteral(
            "text \"12 \"\ntype \"x\"\nkey Ctrl+Backspace\nkey Ctrl+Z\n"
            "key Ctrl+Shift+Z\nkey Home\nkey Ctrl+Del\nkey Ctrl+Z");
        QTest::newRow("6: a drag passing over")
            << QStringLiteral("text \"12345\"\nselect 1 2\nover 10 30 20\ntype \"7\"\nkey Ctrl+Z");
        QTest::newRow("6: a drag of no text passing over")
            << QStringLiteral("text \"12345\"\nselect 1 2\noverimage 10");
        QTest::newRow("6: a drag passing over a read-only field")
            << QStringLiteral("text \"12345\"\nselect 1 2\nreadonly 1\nover 10 30\nreadonly 0");
        QTest::newRow("7: a composition over a selection") << QStringLiteral(
            "text \"12345\"\nselect 1 2\npreedit \"a\" 1\ncommit \"b\"\nkey Ctrl+Z");
        QTest::newRow("7: a composition over a selection, cancelled")
            << QStringLiteral("text \"12345\"\nselect 1 2\npreedit \"ab\" 2\npreedit \"\" 0");
        QTest::newRow("7: a composition left by a key")
            << QStringLiteral("text \"12345\"\npreedit \"ab\" 2\nkey Left\nkey End");
        QTest::newRow("7: a composition left by a click")
            << QStringLiteral("text \"12345\"\npreedit \"ab\" 1\nclick 8\nkey End");
        QTest::newRow("7: a replacement by the input method, undone")
            << QStringLiteral("insert \"e8\"\nkey Home\ncommit \"X\" 0 2\nkey Ctrl+Z");
        QTest::newRow("a long text ending in a tab")
            << QStringLiteral("text %1\nclick 150\nkey Home\nkey End")
                   .arg(quoted(long_text(8000) + QStringLiteral("\t")));
        QTest::newRow("a long text, a marked letter at its start")
            << QStringLiteral(
                   "text %1\nkey Home\ntype \"73\"\nkey Home\ntype \"\\u0301\"\nkey End\nkey Home")
                   .arg(quoted(long_text(6700)));
        QTest::newRow("7: a composition left by select all")
            << QStringLiteral("text \"12345\"\npreedit \"ab\" 2\nkey Ctrl+A");
        QTest::newRow("8: an emoji ending a long text after right-to-left text")
            << QStringLiteral("type \"0\\u05dd8\"\ntext %1")
                   .arg(quoted(long_text(4100) + QString::fromUtf16(u"\U0001F44D\U0001F3FD")));
        QTest::newRow("9: a click on an emoji that ends a right-to-left line") << QStringLiteral(
            "text \"/\\u062768.\\u05d0.\\u0663\\u0663e99104,-\\ud83d\\ude00'\"\nclick 100");
        QTest::newRow("10: word moves over a control character") << QStringLiteral(
            "text \"ab\\u0001cd ef\"\nkey Home\nkey Ctrl+Right\nkey Ctrl+Right\nkey End\n"
            "key Ctrl+Left\nkey Ctrl+Left\nkey Ctrl+Shift+Left");
        QTest::newRow("10: word moves over an object replacement") << QStringLiteral(
            "text \"12\\ufffc34 5\"\nkey Home\nkey Ctrl+Right\nkey End\nkey Ctrl+Left\n"
            "key Ctrl+Left");
        QTest::newRow("10: word deletions over control characters") << QStringLiteral(
            "text \"ab\\u001fcd\\u001bef\"\nkey Ctrl+Backspace\nkey Home\nkey Ctrl+Del");
        QTest::newRow("10: a double click beside a control character")
            << QStringLiteral("text \"ab\\u0001cd\\ufffcef\"\ndclick 4\ndclick 30");
        QTest::newRow("11: an input method deletes before the caret, not next to it")
            << QStringLiteral("text \"3b\"\ncommit \"\" -2 1\nkey Ctrl+Z\ntype \"7\"");
        QTest::newRow("11: an input method deletes after the caret, not next to it")
            << QStringLiteral("text \"3bc\"\nkey Home\ncommit \"\" 1 1\ntype \"7\"");
        QTest::newRow("12: Backspace with Meta") << QStringLiteral(
            "text \"12 34\"\nkey Meta+Backspace\nselect 1 2\nkey Meta+Backspace\n"
            "key Meta+Shift+Backspace");
        QTest::newRow("12: Backspace with Ctrl and Shift") << QStringLiteral(
            "text \"12 34 56\"\nkey Left\nkey Ctrl+Shift+Backspace\nkey End\n"
            "key Ctrl+Shift+Backspace\nkey Ctrl+Shift+Backspace");
    }

    void agrees_step_by_step() {
        QFETCH(QString, steps);
        if (QByteArray(QTest::currentDataTag()).startsWith("4:") &&
            !line_edit_deletes_just_the_selection()) {
            QEXPECT_FAIL("", "this Qt's line edit deletes more than the selection", Continue);
        }
        if (steps.contains(QLatin1String("\\ufffc")) &&
            !line_edit_draws_object_replacement_as_space()) {
            QEXPECT_FAIL("", "this Qt's line edit draws U+FFFC narrower than a space", Continue);
        }
        const QString difference =
            run_script(parse_script(steps), tallisk::window_font(), nullptr, true);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The one difference kept on purpose (README): the field undoes each edit on its own, a
    // line edit merges a keypad digit with the typing before it.
    void undoes_a_keypad_digit_on_its_own() {
        tallisk_test::side_by_side_fields fields;
        QVERIFY(fields.show(tallisk::window_font()));
        for (QWidget* widget :
             {static_cast<QWidget*>(fields.field), static_cast<QWidget*>(fields.reference)}) {
            widget->setFocus();
            QTest::keyClicks(widget, QStringLiteral("12"));
        }
        fields.field->insert(QStringLiteral("3"));
        fields.reference->insert(QStringLiteral("3"));
        QTest::keyClick(fields.field, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(fields.reference, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fields.field->text(), QStringLiteral("12"));
        QCOMPARE(fields.reference->text(), QString());
    }

    // An input method's composition is drawn as the line edit draws it: the same formats
    // change the same pixels, over text of either direction and in a long text, of which the
    // field lays out only a stretch.
    void draws_a_composition_as_a_line_edit_does_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("composing");
        QTest::addColumn<composition_look>("look");
        const QString digits = QStringLiteral("12");
        const QString pinyin = QStringLiteral("ni hao");
        const QString reading = QString::fromUtf16(u"\u304b\u3093\u3058");
        const QString hangul = QString::fromUtf16(u"\ud55c");
        const QString right_to_left = QString::fromUtf16(u"\u05e9\u05dc\u05d5\u05dd 12");
        const QString long_number = long_text(6000);
        QTest::newRow("underlined") << digits << 2 << pinyin << composition_look::underlined;
        QTest::newRow("converting, no caret")
            << digits << 1 << reading << composition_look::converting;
        QTest::newRow("inverted") << digits << 0 << hangul << composition_look::inverted;
        QTest::newRow("highlighted") << digits << 2 << pinyin << composition_look::highlighted;
        QTest::newRow("wavy, coloured") << digits << 1 << pinyin << composition_look::wavy_coloured;
        QTest::newRow("after right-to-left text, underlined")
            << right_to_left << 4 << pinyin << composition_look::underlined;
        QTest::newRow("after right-to-left text, converting")
            << right_to_left << 7 << reading << composition_look::converting;
        QTest::newRow("in a long text, highlighted")
            << long_number << 3000 << pinyin << composition_look::highlighted;
        QTest::newRow("at the end of a long text, converting")
            << long_number << 6000 << reading << composition_look::converting;
    }

    void draws_a_composition_as_a_line_edit_does() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, composing);
        QFETCH(composition_look, look);
        const int flash_time = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        const auto drawn = [&](composition_look as) {
            return std::pair(drawn_composition<tallisk::line_field>(text, cursor, composing, as),
                             drawn_composition<QLineEdit>(text, cursor, composing, as));
        };
        const auto [field_plain, reference_plain] = drawn(composition_look::plain);
        const auto [field, reference] = drawn(look);
        QGuiApplication::styleHints()->setCursorFlashTime(flash_time);
        QVERIFY(!reference_plain.isNull() && !field_plain.isNull());
        QCOMPARE(field_plain, reference_plain);
        QVERIFY2(reference != reference_plain, "the formats change nothing in a line edit");
        QCOMPARE(field, reference);
    }

    // Random sequences from fixed seeds; a failing one is shrunk and printed as a script.
    void agrees_on_random_sequences() {
        const QByteArray replay = qgetenv("TALLISK_SIDE_BY_SIDE_REPLAY");
        if (!replay.isEmpty()) {
            QFile file(QString::fromLocal8Bit(replay));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString difference =
                run_script(parse_script(QString::fromUtf8(file.readAll())), tallisk::window_font());
            if (!difference.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(difference));
            QVERIFY2(difference.isEmpty(), qPrintable(difference.left(2000)));
            return;
        }
        const int total_steps = environment_number("TALLISK_SIDE_BY_SIDE_STEPS", 3000);
        const int first_seed = environment_number("TALLISK_SIDE_BY_SIDE_SEED", 1);
        constexpr int sequence_length = 60;
        int done = 0;
        for (int seed = first_seed; done < total_steps; ++seed) {
            step_source source(static_cast<unsigned>(seed));
            script steps;
            const int length = std::min(sequence_length, total_steps - done);
            for (int i = 0; i < length; ++i) steps.append(source.next());
            const QString difference = run_script(steps, tallisk::window_font());
            done += length;
            if (!difference.isEmpty()) {
                const script shortest = shrink(steps, tallisk::window_font());
                const QString message =
                    QStringLiteral(
                        "seed %1 differs; shortest form (save it to a file and run "
                        "with TALLISK_SIDE_BY_SIDE_REPLAY=file):\n%2\n%3")
                        .arg(seed)
                        .arg(print_script(shortest), run_script(shortest, tallisk::window_font()));
                // Qt Test cuts long messages; the script must reach the reader whole.
                std::fprintf(stderr, "%s\n", qPrintable(message));
                QFAIL(qPrintable(message.left(2000)));
            }
        }
        qInfo("%d random steps agreed", done);
    }

private:
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(line_field_side_by_side_test)
#include "line_field_side_by_side_test.moc"
