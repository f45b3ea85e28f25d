// The number pad's decimal key in the main window: in the operand fields it enters what the
// keypads' "." key enters, whichever of "." and "," the keyboard layout gives it; the main
// keyboard's ".", the same key as Delete with NumLock off and the read-only result stay as
// they are. Against the real window with a fake desktop.

#include <memory>

#include <QPushButton>
#include <QTest>

#include "calculator/main_form.h"
#include "linefield/line_field.h"
#include "look/window_look.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/window_controls.h"

using tallisk_test::find_button;
using tallisk_test::find_field;

namespace {

const QString arabic_separator = QString(QChar(0x066B));

// A field's start as the rows give it: "|" marks the caret, "[...]" a selection, the caret
// at its end.
void write_marked(tallisk::line_field& field, const QString& marked) {
    QString text = marked;
    const int caret = static_cast<int>(text.indexOf(QLatin1Char('|')));
    const int from = static_cast<int>(text.indexOf(QLatin1Char('[')));
    text.remove(QLatin1Char('|')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    field.set_text_and_signal(text);
    field.setFocus();
    if (from >= 0) {
        field.setSelection(from, static_cast<int>(marked.indexOf(QLatin1Char(']'))) - from - 1);
    } else {
        field.setCursorPosition(caret);
    }
}

// One keystroke as the window system delivers it: the key, its modifiers and its text.
void press(QWidget& field, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, &field, static_cast<Qt::Key>(key), text, modifiers);
}

}  // namespace

class number_pad_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void init() {
        desktop_ = std::make_unique<tallisk_test::fake_desktop>();
        form_ = std::make_unique<tallisk::main_form>(*desktop_);
        form_->Form_Load();
        QVERIFY(tallisk_test::activate(form_.get()));
    }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        form_.reset();
    }

    void decimal_key_in_an_operand_data() {
        QTest::addColumn<QString>("separator");  // the locale's, from the desktop
        QTest::addColumn<QString>("field");      // where the keys go; the other holds 1
        QTest::addColumn<QString>("start");      // see write_marked
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("key_text");
        QTest::addColumn<QString>("text");  // the field after the key and a 5
        QTest::addColumn<bool>("add_enabled");
        QTest::addColumn<QString>("sum");  // the result after Add, empty while it is disabled

        const int pad = Qt::KeypadModifier;
        const QString dot = QStringLiteral(".");
        const QString comma = QStringLiteral(",");
        const QString ar = arabic_separator;

        // NumLock on: KP_Decimal (".") as US and Arabic layouts give it, KP_Separator (",") as
        // German ones do, in every locale.
        QTest::newRow("en_US, pad .")
            << dot << "a_textbox"
            << "1|" << int(Qt::Key_Period) << pad << dot << "1.5" << true << "2.5";
        QTest::newRow("en_US, pad ,")
            << dot << "b_textbox"
            << "1|" << int(Qt::Key_Comma) << pad << comma << "1.5" << true << "2.5";
        QTest::newRow("de_DE, pad .")
            << comma << "a_textbox"
            << "1|" << int(Qt::Key_Period) << pad << dot << "1,5" << true << "2,5";
        QTest::newRow("de_DE, pad ,")
            << comma << "b_textbox"
            << "1|" << int(Qt::Key_Comma) << pad << comma << "1,5" << true << "2,5";
        QTest::newRow("ar_EG, pad .") << ar << "a_textbox"
                                      << "1|" << int(Qt::Key_Period) << pad << dot
                                      << QString("1" + ar + "5") << true << QString("2" + ar + "5");
        QTest::newRow("ar_EG, pad ,") << ar << "b_textbox"
                                      << "1|" << int(Qt::Key_Comma) << pad << comma
                                      << QString("1" + ar + "5") << true << QString("2" + ar + "5");
        QTest::newRow("ar_EG, pad . over a selection")
            << ar << "a_textbox"
            << "1[x]" << int(Qt::Key_Period) << pad << dot << QString("1" + ar + "5") << true
            << QString("2" + ar + "5");

        // The main keyboard's "." is typed as it is, a number or not.
        QTest::newRow("de_DE, main keyboard .")
            << comma << "a_textbox"
            << "1|" << int(Qt::Key_Period) << 0 << dot << "1.5" << false << "";
        QTest::newRow("ar_EG, main keyboard .")
            << ar << "b_textbox"
            << "1|" << int(Qt::Key_Period) << 0 << dot << "1.5" << false << "";
        QTest::newRow("en_US, main keyboard .")
            << dot << "a_textbox"
            << "1|" << int(Qt::Key_Period) << 0 << dot << "1.5" << true << "2.5";
        // With NumLock off the key is Delete and deletes the 9 after the caret.
        QTest::newRow("ar_EG, pad Delete") << ar << "a_textbox"
                                           << "1|9" << int(Qt::Key_Delete) << pad << ""
                                           << "15" << true << "16";
        QTest::newRow("de_DE, pad Delete") << comma << "b_textbox"
                                           << "1|9" << int(Qt::Key_Delete) << pad << ""
                                           << "15" << true << "16";
        // With Alt or Ctrl it types nothing, as any other key.
        QTest::newRow("ar_EG, Alt+pad .")
            << ar << "a_textbox"
            << "1|" << int(Qt::Key_Period) << int(Qt::AltModifier | Qt::KeypadModifier) << dot
            << "15" << true << "16";
        QTest::newRow("de_DE, Ctrl+pad .")
            << comma << "b_textbox"
            << "1|" << int(Qt::Key_Period) << int(Qt::ControlModifier | Qt::KeypadModifier) << dot
            << "15" << true << "16";
    }

    // 1, the key and 5 in one operand, 1 in the other: what the field shows, whether Add can
    // be used and what it gives.
    void decimal_key_in_an_operand() {
        QFETCH(QString, separator);
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, key_text);
        QFETCH(QString, text);
        QFETCH(bool, add_enabled);
        QFETCH(QString, sum);

        desktop_->separator = separator;
        tallisk::line_field* typed_into = find_field(*form_, qPrintable(field));
        tallisk::line_field* other =
            find_field(*form_, field == QLatin1String("a_textbox") ? "b_textbox" : "a_textbox");
        other->set_text_and_signal(QStringLiteral("1"));
        write_marked(*typed_into, start);

        press(*typed_into, key, Qt::KeyboardModifiers(modifiers), key_text);
        QTest::keyClick(typed_into, Qt::Key_5);
        QCOMPARE(typed_into->text(), text);
        QCOMPARE(typed_into->cursorPosition(), text.indexOf(QLatin1Char('5')) + 1);

        QPushButton* add = find_button(*form_, "add_button");
        QCOMPARE(add->isEnabled(), add_enabled);
        if (add_enabled) QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(find_field(*form_, "result_textbox")->text(), sum);
        QVERIFY(desktop_->failure_boxes.empty());
    }

    // The key enters the very text of the keypad's "." key in the same locale.
    void decimal_key_matches_the_keypad_data() {
        QTest::addColumn<QString>("separator");
        QTest::newRow("en_US") << ".";
        QTest::newRow("de_DE") << ",";
        QTest::newRow("ar_EG") << arabic_separator;
    }

    void decimal_key_matches_the_keypad() {
        QFETCH(QString, separator);
        desktop_->separator = separator;
        tallisk::line_field* a = find_field(*form_, "a_textbox");
        tallisk::line_field* b = find_field(*form_, "b_textbox");
        QTest::mouseClick(find_button(*form_, "adot_button"), Qt::LeftButton);
        b->setFocus();
        press(*b, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
        press(*b, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
        QCOMPARE(a->text().size(), 1);
        QCOMPARE(b->text(), a->text() + a->text());
    }

    void decimal_key_undoes_as_typing_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("key_text");
        QTest::newRow("de_DE, pad .") << "," << int(Qt::Key_Period) << ".";
        QTest::newRow("ar_EG, pad ,") << arabic_separator << int(Qt::Key_Comma) << ",";
        QTest::newRow("en_US, pad ,") << "." << int(Qt::Key_Comma) << ",";
    }

    // Undo takes the separator back as one step, and redo brings it again; a separator typed
    // after typed digits goes with them in one step, as any typed character does.
    void decimal_key_undoes_as_typing() {
        QFETCH(QString, separator);
        QFETCH(int, key);
        QFETCH(QString, key_text);
        desktop_->separator = separator;
        tallisk::line_field* a = find_field(*form_, "a_textbox");

        write_marked(*a, QStringLiteral("12|"));
        press(*a, key, Qt::KeypadModifier, key_text);
        QCOMPARE(a->text(), QString("12" + separator));
        QTest::keyClick(a, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(a->text(), QStringLiteral("12"));
        QTest::keyClick(a, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(a->text(), QString("12" + separator));

        write_marked(*a, QStringLiteral("7|"));
        QTest::keyClicks(a, QStringLiteral("3"));
        press(*a, key, Qt::KeypadModifier, key_text);
        QTest::keyClicks(a, QStringLiteral("4"));
        QCOMPARE(a->text(), QString("73" + separator + "4"));
        QTest::keyClick(a, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(a->text(), QStringLiteral("7"));
    }

    // The read-only result field takes no separator from the number pad.
    void result_field_takes_nothing() {
        desktop_->separator = arabic_separator;
        tallisk::line_field* result = find_field(*form_, "result_textbox");
        result->set_text_and_signal(QStringLiteral("42"));
        result->setFocus();
        result->setCursorPosition(2);
        press(*result, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
        press(*result, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
        QCOMPARE(result->text(), QStringLiteral("42"));
        // The same field, editable, does take it: the key reached it.
        result->setReadOnly(false);
        press(*result, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
        QCOMPARE(result->text(), QString("42" + arabic_separator));
    }

private:
    std::unique_ptr<tallisk_test::fake_desktop> desktop_;
    std::unique_ptr<tallisk::main_form> form_;
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(number_pad_test)
#include "number_pad_test.moc"
