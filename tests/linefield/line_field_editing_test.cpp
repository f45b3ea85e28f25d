// The text field edits, moves, selects, undoes, hit-tests and looks as a Qt line edit does: the
// same keys and clicks are given to an line_field and to a QLineEdit side by side, in the
// window's font and style, and the two must end in the same text, caret and selection.

#include <memory>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "linefield/line_field.h"
#include "look/window_look.h"
#include "tests/linefield/side_by_side_fields.h"
#include "tests/support/gui_fixture.h"

namespace {

// Keys in the form of QKeySequence ("Ctrl+Left"), or text to type in double quotes.
void give_keys(QWidget* widget, const QStringList& keys) {
    for (const QString& key : keys) {
        if (key.startsWith(QLatin1Char('"'))) {
            for (const QChar c : key.mid(1, key.size() - 2)) {
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()),
                                    QString(c), Qt::NoModifier);
            }
            continue;
        }
        const QKeySequence sequence(key);
        QVERIFY2(!sequence.isEmpty(), qPrintable(key));
        QTest::keyClick(widget, sequence[0].key(), sequence[0].keyboardModifiers());
    }
}

}  // namespace

class line_field_editing_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void init() {
        QVERIFY(fields_.show(tallisk::window_font()));
        field_ = fields_.field;
        reference_ = fields_.reference;
    }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        fields_.window.reset();
    }

    void keys_act_as_in_a_line_edit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("read_only");

        const QString emoji = QStringLiteral("a\U0001F600b");  // a surrogate pair
        const QString accented = QStringLiteral("e\u0301x");   // a combining mark
        QTest::newRow("words back")
            << "12.5 + 3" << 8 << QStringList{"Ctrl+Left", "Ctrl+Left", "Ctrl+Left"} << false;
        QTest::newRow("words forward")
            << "12.5 + 3" << 0 << QStringList{"Ctrl+Right", "Ctrl+Right", "Ctrl+Shift+Right"}
            << false;
        QTest::newRow("words of a number")
            << "-3.25e10 7" << 10
            << QStringList{"Ctrl+Left", "Ctrl+Left", "Ctrl+Left", "Ctrl+Left", "Ctrl+Shift+Right"}
            << false;
        QTest::newRow("words with a tab")
            << "1\t2" << 3 << QStringList{"Ctrl+Left", "Ctrl+Left"} << false;
        QTest::newRow("word select back") << "1,5" << 3 << QStringList{"Ctrl+Shift+Left"} << false;
        QTest::newRow("delete word back")
            << "123 456" << 7 << QStringList{"Ctrl+Backspace"} << false;
        QTest::newRow("delete word forward") << "123 456" << 0 << QStringList{"Ctrl+Del"} << false;
        QTest::newRow("type over a selection")
            << "12345" << 5 << QStringList{"Shift+Left", "Shift+Left", "\"9\""} << false;
        QTest::newRow("right ends a selection")
            << "12345" << 2 << QStringList{"Ctrl+A", "Right"} << false;
        QTest::newRow("left from a selection's end")
            << "12345" << 2 << QStringList{"Shift+End", "Left"} << false;
        QTest::newRow("select to start, delete")
            << "12345" << 3 << QStringList{"Shift+Home", "Del"} << false;
        QTest::newRow("backspace a selection")
            << "12345" << 0 << QStringList{"End", "Home", "Shift+Right", "Shift+Right", "Backspace"}
            << false;
        QTest::newRow("delete at the end") << "12345" << 5 << QStringList{"Del"} << false;
        QTest::newRow("surrogate pair, left") << emoji << 4 << QStringList{"Left", "Left"} << false;
        QTest::newRow("surrogate pair, backspace")
            << emoji << 3 << QStringList{"Backspace"} << false;
        QTest::newRow("combining mark, left")
            << accented << 3 << QStringList{"Left", "Left"} << false;
        QTest::newRow("combining mark, right")
            << accented << 0 << QStringList{"Right", "Shift+Right"} << false;
        QTest::newRow("undo typing") << "" << 0 << QStringList{"\"abc\"", "Ctrl+Z"} << false;
        QTest::newRow("undo after a move")
            << "" << 0 << QStringList{"\"12\"", "Left", "\"3\"", "Ctrl+Z"} << false;
        QTest::newRow("undo and redo")
            << "" << 0 << QStringList{"\"12\"", "Ctrl+Z", "Ctrl+Shift+Z"} << false;
        QTest::newRow("undo backspaces")
            << "12345" << 5 << QStringList{"Backspace", "Backspace", "Ctrl+Z"} << false;
        QTest::newRow("undo typing over all")
            << "12345" << 2 << QStringList{"Ctrl+A", "\"7\"", "Ctrl+Z"} << false;
        QTest::newRow("undo twice")
            << "" << 0 << QStringList{"\"12\"", "Left", "\"3\"", "Ctrl+Z", "Ctrl+Z"} << false;
        QTest::newRow("not a letter") << "12345" << 2 << QStringList{"\"\u00e9\""} << false;
        QTest::newRow("read-only")
            << "12345" << 5 << QStringList{"\"9\"", "Backspace", "Del", "Shift+Left", "Ctrl+Z"}
            << true;
        QTest::newRow("read-only words")
            << "12 34" << 5 << QStringList{"Ctrl+Shift+Left", "Ctrl+Left"} << true;
    }

    void keys_act_as_in_a_line_edit() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QStringList, keys);
        QFETCH(bool, read_only);

        field_->setText(text);
        field_->setCursorPosition(cursor);
        field_->setReadOnly(read_only);
        field_->setFocus();
        give_keys(field_, keys);

        reference_->setText(text);
        reference_->setCursorPosition(cursor);
        reference_->setReadOnly(read_only);
        reference_->setFocus();
        give_keys(reference_, keys);

        QCOMPARE(field_->text(), reference_->text());
        QCOMPARE(field_->cursorPosition(), reference_->cursorPosition());
        QCOMPARE(field_->selectedText(), reference_->selectedText());
    }

    // Composed text from an input method: shown while composing, part of the text only once
    // committed, replacing the selection; what the input method is told matches too.
    void takes_input_method_text() {
        for (QWidget* widget : {static_cast<QWidget*>(field_), static_cast<QWidget*>(reference_)}) {
            widget->setFocus();
            if (auto* field = qobject_cast<tallisk::line_field*>(widget)) {
                field->setText(QStringLiteral("12345"));
                field->setSelection(1, 2);
            } else {
                auto* edit = qobject_cast<QLineEdit*>(widget);
                edit->setText(QStringLiteral("12345"));
                edit->setSelection(1, 2);
            }
            QInputMethodEvent composing(QStringLiteral("´"), {});
            QApplication::sendEvent(widget, &composing);
            QInputMethodEvent committed;
            committed.setCommitString(QStringLiteral("é"));
            QApplication::sendEvent(widget, &committed);
            QInputMethodEvent replacing;
            replacing.setCommitString(QStringLiteral("8"), -1, 1);  // over the "\u00e9"
            QApplication::sendEvent(widget, &replacing);
        }
        QCOMPARE(field_->text(), reference_->text());
        QCOMPARE(field_->text(), QStringLiteral("1845"));
        QCOMPARE(field_->cursorPosition(), reference_->cursorPosition());
        for (const Qt::InputMethodQuery query :
             {Qt::ImSurroundingText, Qt::ImCursorPosition, Qt::ImAnchorPosition,
              Qt::ImCurrentSelection, Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor}) {
            QCOMPARE(field_->inputMethodQuery(query), reference_->inputMethodQuery(query));
        }

        field_->setReadOnly(true);
        QInputMethodEvent ignored;
        ignored.setCommitString(QStringLiteral("9"));
        QApplication::sendEvent(field_, &ignored);
        QCOMPARE(field_->text(), QStringLiteral("1845"));
    }

    // The context menu offers what a line edit's offers, enabled alike.
    void menu_matches_a_line_edit_data() {
        QTest::addColumn<bool>("read_only");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("typed");
        QTest::newRow("editable, selection") << false << true << false;
        QTest::newRow("editable, typed, no selection") << false << false << true;
        QTest::newRow("read-only, selection") << true << true << false;
    }

    void menu_matches_a_line_edit() {
        QFETCH(bool, read_only);
        QFETCH(bool, selected);
        QFETCH(bool, typed);
        QGuiApplication::clipboard()->setText(QStringLiteral("3"));
        const auto describe = [](const QMenu& menu) {
            QStringList entries;
            for (const QAction* action : menu.actions()) {
                entries << (action->isSeparator()
                                ? QStringLiteral("----")
                                : action->text() + (action->isEnabled() ? " on" : " off"));
            }
            return entries;
        };
        field_->setText(QStringLiteral("12345"));
        reference_->setText(QStringLiteral("12345"));
        field_->setReadOnly(read_only);
        reference_->setReadOnly(read_only);
        if (typed) {
            field_->setFocus();
            QTest::keyClick(field_, Qt::Key_7);
            reference_->setFocus();
            QTest::keyClick(reference_, Qt::Key_7);
        }
        if (selected) {
            field_->setSelection(1, 2);
            reference_->setSelection(1, 2);
        }
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                               field_->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field_, &open);
        auto* menu = field_->findChild<QMenu*>();
        QVERIFY(menu != nullptr);
        const std::unique_ptr<QMenu> expected(reference_->createStandardContextMenu());
        QCOMPARE(describe(*menu), describe(*expected));
        menu->close();
        delete menu;
    }

    // The text starts where a line edit's does, and every point of the box maps to the same
    // caret position: clicks land where the user sees the characters.
    void points_map_to_the_same_positions() {
        const QString text = QStringLiteral("12.5 + 3.75 x 7");
        field_->setText(text);
        reference_->setText(text);
        for (int x = 0; x < field_->width(); ++x) {
            QCOMPARE(field_->cursorPositionAt(QPoint(x, 12)),
                     reference_->cursorPositionAt(QPoint(x, 12)));
        }
    }

    void double_click_selects_a_word_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");  // of the character clicked
        QTest::newRow("number") << "12.5 + 3" << 1;
        QTest::newRow("operator") << "12.5 + 3" << 5;
        QTest::newRow("space") << "12  34" << 2;
        QTest::newRow("last") << "12 34" << 4;
    }

    void double_click_selects_a_word() {
        QFETCH(QString, text);
        QFETCH(int, position);
        for (QWidget* widget : {static_cast<QWidget*>(field_), static_cast<QWidget*>(reference_)}) {
            widget->setFocus();
        }
        field_->setText(text);
        reference_->setText(text);
        // The middle of the character in question, found where the caret lands after it.
        int x = 0;
        while (reference_->cursorPositionAt(QPoint(x, 12)) <= position) ++x;
        QTest::mouseDClick(field_, Qt::LeftButton, {}, QPoint(x - 2, 12));
        QTest::mouseDClick(reference_, Qt::LeftButton, {}, QPoint(x - 2, 12));
        QVERIFY(reference_->hasSelectedText());
        QCOMPARE(field_->selectedText(), reference_->selectedText());
    }

    // Without the focus, the field shows its frame and text pixel for pixel as a line edit.
    void looks_like_a_line_edit() {
        field_->clearFocus();
        QVERIFY(!field_->hasFocus() && !reference_->hasFocus());
        for (const QString& text :
             {QString(), QStringLiteral("12.5"), QStringLiteral("-0.3333333333333333333333333333"),
              QStringLiteral("1234567890123456789012345678901234567890123456789012345678901")}) {
            field_->setText(text);
            reference_->setText(text);
            // A long text: both scrolled to the caret at its end.
            const QImage shown = field_->grab().toImage();
            const QImage expected = reference_->grab().toImage();
            QCOMPARE(shown.size(), expected.size());
            QVERIFY2(shown == expected, qPrintable(text));
        }
    }

private:
    tallisk_test::side_by_side_fields fields_;
    tallisk::line_field* field_ = nullptr;
    QLineEdit* reference_ = nullptr;
};

QTEST_MAIN(line_field_editing_test)
#include "line_field_editing_test.moc"
