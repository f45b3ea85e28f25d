// The keypads of the main window: digits and "." typed at the kept selection or caret, Pi and
// Random writing a whole selected text, each key into its own side only.

#include <memory>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "calculator/main_form.h"
#include "calculator/operand_side.h"
#include "calculator/random_draw.h"
#include "compute/conversions.h"
#include "linefield/line_field.h"
#include "look/window_look.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"
#include "tests/calculator/operand_side_of.h"
#include "tests/support/window_controls.h"

using tallisk_test::find_button;
using tallisk_test::find_field;

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

bool is_numeric(const QString& text, const QString& separator) {
    return tallisk::is_numeric_text(utf8(text), utf8(separator));
}

// The significant digits of a number text: no sign, separator or exponent, no leading zeros.
int significant_digits(const QString& text, const QString& separator) {
    QString mantissa = text.section(QLatin1Char('E'), 0, 0);
    mantissa.remove(separator).remove(QLatin1Char('-'));
    while (mantissa.startsWith(QLatin1Char('0'))) mantissa.remove(0, 1);
    return static_cast<int>(mantissa.size());
}

// A main window, loaded and active, with a fake desktop behind it.
struct loaded_window {
    tallisk_test::fake_desktop desktop;
    std::unique_ptr<tallisk::main_form> form;

    loaded_window() {
        form = std::make_unique<tallisk::main_form>(desktop);
        form->Form_Load();
        form->activateWindow();
    }

    tallisk::operand_side side(QChar name) const {
        return operand_side_of(*form, name);
    }
};

// Clicks the keys named in `keys` on one side, in order: a digit for a digit key, "." for
// the decimal-point key.
void click_keys(const tallisk::operand_side& side, const QString& keys) {
    for (const QChar key : keys) {
        QPushButton* button =
            key == QLatin1Char('.') ? side.dot_button : side.digit_buttons[key.digitValue()];
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// The caret, or the selection when there is one, as a test row gives it.
void place_caret(tallisk::line_field& field, int start, int length) {
    field.setFocus();
    if (length == 0) {
        field.deselect();
        field.setCursorPosition(start);
    } else {
        field.setSelection(start, length);
    }
}

}  // namespace

class keypad_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void init() {
        window_ = std::make_unique<loaded_window>();
        QVERIFY(QTest::qWaitForWindowActive(window_->form.get()));
    }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        window_.reset();
    }

    void digit_keys_data() {
        QTest::addColumn<QChar>("side");
        QTest::addColumn<QString>("start_text");
        QTest::addColumn<int>("start");   // caret, or start of the selection
        QTest::addColumn<int>("length");  // 0: no selection
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");

        QTest::newRow("A empty: 1 2 5") << QChar('a') << "" << 0 << 0 << "125"
                                        << "125" << 3;
        QTest::newRow("B empty: 1 2 5") << QChar('b') << "" << 0 << 0 << "125"
                                        << "125" << 3;
        QTest::newRow("A, every key in turn") << QChar('a') << "" << 0 << 0 << "0123456789"
                                              << "0123456789" << 10;
        QTest::newRow("B, every key in turn") << QChar('b') << "" << 0 << 0 << "9876543210"
                                              << "9876543210" << 10;
        QTest::newRow("at the caret inside") << QChar('a') << "12345" << 2 << 0 << "0"
                                             << "120345" << 3;
        QTest::newRow("at the start") << QChar('b') << "12345" << 0 << 0 << "7"
                                      << "712345" << 1;
        QTest::newRow("over part of the text") << QChar('a') << "12345" << 1 << 3 << "9"
                                               << "195" << 2;
        QTest::newRow("over a backward selection") << QChar('b') << "12345" << 4 << -3 << "98"
                                                   << "1985" << 3;
        QTest::newRow("over the whole text") << QChar('b') << "12345" << 0 << 5 << "6"
                                             << "6" << 1;
        QTest::newRow("after a text that is not a number") << QChar('a') << "abc" << 3 << 0 << "4"
                                                           << "abc4" << 4;
        QTest::newRow("into a text that is not a number") << QChar('b') << "1e+" << 3 << 0 << "5"
                                                          << "1e+5" << 4;
        const QString long_text(100000, QLatin1Char('7'));
        QTest::newRow("after a very long text")
            << QChar('a') << long_text << 100000 << 0 << "1" << long_text + "1" << 100001;
    }

    // Each digit takes the place of the selection the field kept while the key had the focus,
    // or goes in at the caret; the field then has the focus with the caret after the digit.
    void digit_keys() {
        QFETCH(QChar, side);
        QFETCH(QString, start_text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, caret);

        const tallisk::operand_side& keypad = window_->side(side);
        keypad.textbox->set_text_and_signal(start_text);
        place_caret(*keypad.textbox, start, length);

        click_keys(keypad, keys);
        QCOMPARE(keypad.textbox->text(), text);
        QCOMPARE(QApplication::focusWidget(), keypad.textbox);
        QCOMPARE(keypad.textbox->cursorPosition(), caret);
        QVERIFY(!keypad.textbox->hasSelectedText());
        // The field's change handler ran: the side's function buttons follow the new text.
        QCOMPARE(keypad.root_button->isEnabled(), is_numeric(text, QStringLiteral(".")));
    }

    // With A empty, the A group is enabled from the first digit on.
    void first_digit_enables_the_operand() {
        const tallisk::operand_side& a = window_->side(QLatin1Char('a'));
        QVERIFY(!a.root_button->isEnabled());
        QTest::mouseClick(a.digit_buttons[1], Qt::LeftButton);
        QVERIFY(a.root_button->isEnabled());
        QVERIFY(window_->side(QLatin1Char('b')).copy_button->isEnabled());  // "=A" follows A
    }

    void key_writes_only_its_own_side_data() {
        QTest::addColumn<QChar>("focused");
        QTest::addColumn<QChar>("clicked");
        QTest::newRow("B key while A has the focus") << QChar('a') << QChar('b');
        QTest::newRow("A key while B has the focus") << QChar('b') << QChar('a');
    }

    void key_writes_only_its_own_side() {
        QFETCH(QChar, focused);
        QFETCH(QChar, clicked);

        const tallisk::operand_side& focused_side = window_->side(focused);
        const tallisk::operand_side& clicked_side = window_->side(clicked);
        clicked_side.textbox->set_text_and_signal(QStringLiteral("40"));
        place_caret(*clicked_side.textbox, 1, 0);
        focused_side.textbox->set_text_and_signal(QStringLiteral("12"));
        place_caret(*focused_side.textbox, 0, 2);

        click_keys(clicked_side, QStringLiteral("3."));
        QCOMPARE(clicked_side.textbox->text(), QStringLiteral("43.0"));
        QCOMPARE(QApplication::focusWidget(), clicked_side.textbox);
        QCOMPARE(clicked_side.textbox->cursorPosition(), 3);
        QCOMPARE(focused_side.textbox->text(), QStringLiteral("12"));
        QCOMPARE(focused_side.textbox->selectedText(), QStringLiteral("12"));
    }

    void decimal_point_key_data() {
        QTest::addColumn<QString>("locale_separator");
        QTest::addColumn<QChar>("side");
        QTest::addColumn<QString>("start_text");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");

        QTest::newRow("point locale") << "." << QChar('a') << "12"
                                      << "."
                                      << "12.";
        QTest::newRow("comma locale") << "," << QChar('b') << "12"
                                      << "."
                                      << "12,";
        QTest::newRow("point locale, twice") << "." << QChar('b') << "12"
                                             << ".."
                                             << "12..";
        QTest::newRow("comma locale, twice") << "," << QChar('a') << "12"
                                             << ".."
                                             << "12,,";
        QTest::newRow("point locale, empty field") << "." << QChar('a') << ""
                                                   << "."
                                                   << ".";
        QTest::newRow("comma locale, empty field") << "," << QChar('b') << ""
                                                   << "."
                                                   << ",";
        QTest::newRow("point locale, then a digit") << "." << QChar('b') << ""
                                                    << ".5"
                                                    << ".5";
        QTest::newRow("comma locale, then a digit") << "," << QChar('a') << ""
                                                    << ".5"
                                                    << ",5";
        QTest::newRow("point locale, after a letter") << "." << QChar('a') << "x"
                                                      << "."
                                                      << "x.";
        // A separator that is neither "." nor "," goes in as itself, so that a decimal
        // number can be keyed in: "3" "." "5" gives a number there.
        const QString arabic = QString(QChar(0x066B));
        QTest::newRow("Arabic locale") << arabic << QChar('b') << "3"
                                       << "." << QString(QStringLiteral("3") + arabic);
        QTest::newRow("Arabic locale, then a digit")
            << arabic << QChar('a') << "3"
            << ".5" << QString(QStringLiteral("3") + arabic + QStringLiteral("5"));
    }

    // The key types the locale's separator, decided from the hidden test text; a second one
    // goes in like the first and the text stops being a number.
    void decimal_point_key() {
        QFETCH(QString, locale_separator);
        QFETCH(QChar, side);
        QFETCH(QString, start_text);
        QFETCH(QString, keys);
        QFETCH(QString, text);

        window_->desktop.separator = locale_separator;
        const tallisk::operand_side& keypad = window_->side(side);
        keypad.textbox->set_text_and_signal(start_text);
        place_caret(*keypad.textbox, static_cast<int>(start_text.size()), 0);

        click_keys(keypad, keys);
        QCOMPARE(keypad.textbox->text(), text);
        QCOMPARE(QApplication::focusWidget(), keypad.textbox);
        QCOMPARE(keypad.textbox->cursorPosition(), text.size());
        const bool numeric = is_numeric(text, locale_separator);
        QCOMPARE(keypad.root_button->isEnabled(), numeric);
        QCOMPARE(keypad.negpos_button->isEnabled(), numeric);
    }

    // The separator is decided afresh on every click.
    void decimal_point_follows_the_locale() {
        const tallisk::operand_side& a = window_->side(QLatin1Char('a'));
        a.textbox->set_text_and_signal(QStringLiteral("1"));
        place_caret(*a.textbox, 1, 0);
        QTest::mouseClick(a.dot_button, Qt::LeftButton);
        window_->desktop.separator = QStringLiteral(",");
        QTest::mouseClick(a.dot_button, Qt::LeftButton);
        window_->desktop.separator = QStringLiteral(".");
        QTest::mouseClick(a.dot_button, Qt::LeftButton);
        QCOMPARE(a.textbox->text(), QStringLiteral("1.,."));
    }

    void pi_key_data() {
        QTest::addColumn<QString>("locale_separator");
        QTest::addColumn<QChar>("side");
        QTest::addColumn<QString>("start_text");
        QTest::addColumn<QString>("text");

        QTest::newRow("A, point locale") << "." << QChar('a') << ""
                                         << "3.14159265358979";
        QTest::newRow("B, point locale") << "." << QChar('b') << "12"
                                         << "3.14159265358979";
        QTest::newRow("A, comma locale") << "," << QChar('a') << "5,5"
                                         << "3,14159265358979";
        QTest::newRow("B, over a text that is not a number") << "." << QChar('b') << "1..2"
                                                             << "3.14159265358979";
    }

    // Pi writes the 15-digit constant, selected, so that the next digit replaces it.
    void pi_key() {
        QFETCH(QString, locale_separator);
        QFETCH(QChar, side);
        QFETCH(QString, start_text);
        QFETCH(QString, text);

        window_->desktop.separator = locale_separator;
        const tallisk::operand_side& keypad = window_->side(side);
        keypad.textbox->set_text_and_signal(start_text);
        window_->side(side == QLatin1Char('a') ? 'b' : 'a').textbox->setFocus();

        QTest::mouseClick(keypad.pi_button, Qt::LeftButton);
        QCOMPARE(keypad.textbox->text(), text);
        QCOMPARE(keypad.textbox->selectedText(), text);
        QCOMPARE(keypad.textbox->selectionStart(), 0);
        QCOMPARE(QApplication::focusWidget(), keypad.textbox);
        QVERIFY(keypad.root_button->isEnabled());

        QTest::mouseClick(keypad.digit_buttons[7], Qt::LeftButton);
        QCOMPARE(keypad.textbox->text(), QStringLiteral("7"));
    }

    void random_key_data() {
        QTest::addColumn<QString>("locale_separator");
        QTest::addColumn<QChar>("side");
        QTest::addColumn<double>("clock");

        QTest::newRow("A at midnight") << "." << QChar('a') << 0.0;
        QTest::newRow("B at noon") << "." << QChar('b') << 43200.0;
        QTest::newRow("A, comma locale") << "," << QChar('a') << 3723.25;
        QTest::newRow("B, just before midnight") << "," << QChar('b') << 86399.99;
    }

    // Every click writes a newly drawn number from 0 to below 1, at most 7 significant
    // digits, selected; the clock stands still, as it does for two quick clicks.
    void random_key() {
        QFETCH(QString, locale_separator);
        QFETCH(QChar, side);
        QFETCH(double, clock);

        window_->desktop.separator = locale_separator;
        window_->desktop.clock_seconds = clock;
        const tallisk::operand_side& keypad = window_->side(side);
        keypad.textbox->set_text_and_signal(QStringLiteral("not a number"));

        QString previous;
        for (int click = 0; click < 40; ++click) {
            QTest::mouseClick(keypad.random_button, Qt::LeftButton);
            const QString text = keypad.textbox->text();
            const QString where = QStringLiteral("click %1: \"%2\"").arg(click).arg(text);
            QVERIFY2(is_numeric(text, locale_separator), qPrintable(where));
            const double value = tallisk::text_to_double(utf8(text), utf8(locale_separator));
            QVERIFY2(value >= 0.0 && value < 1.0, qPrintable(where));
            QVERIFY2(significant_digits(text, locale_separator) <= 7, qPrintable(where));
            QVERIFY2(text != previous, qPrintable(where));
            QCOMPARE(keypad.textbox->selectedText(), text);
            QCOMPARE(QApplication::focusWidget(), keypad.textbox);
            QVERIFY(keypad.root_button->isEnabled());
            previous = text;
        }
    }

    void random_key_seeds_from_the_clock_data() {
        QTest::addColumn<QList<double>>("first_clocks");
        QTest::addColumn<QList<double>>("second_clocks");
        QTest::addColumn<bool>("same_last_text");

        QTest::newRow("same time") << QList<double>{100.0} << QList<double>{100.0} << true;
        QTest::newRow("one second apart") << QList<double>{100.0} << QList<double>{101.0} << false;
        QTest::newRow("a quarter second apart")
            << QList<double>{43200.25} << QList<double>{43200.5} << false;
        // The seed is the time at single precision, whose step near noon is 1/256 second.
        QTest::newRow("within one single-precision step")
            << QList<double>{43200.0001} << QList<double>{43200.0002} << true;
        QTest::newRow("second click at another time")
            << QList<double>{100.0, 200.0} << QList<double>{100.0, 300.0} << false;
        QTest::newRow("second click at the same times")
            << QList<double>{100.0, 200.0} << QList<double>{100.0, 200.0} << true;
    }

    // Each click re-seeds from the clock: two windows fed the same times draw the same
    // numbers, and a different time at any click draws a different one.
    void random_key_seeds_from_the_clock() {
        QFETCH(QList<double>, first_clocks);
        QFETCH(QList<double>, second_clocks);
        QFETCH(bool, same_last_text);

        const auto last_text = [](const QList<double>& clocks) {
            loaded_window window;
            for (const double clock : clocks) {
                window.desktop.clock_seconds = clock;
                find_button(*window.form, "brandom_button")->click();
            }
            return find_field(*window.form, "b_textbox")->text();
        };
        const QString first = last_text(first_clocks);
        const QString second = last_text(second_clocks);
        QCOMPARE(first == second, same_last_text);
    }

    void draws_are_exact_singles_below_one_data() {
        QTest::addColumn<float>("seed");
        QTest::newRow("0") << 0.0f;
        QTest::newRow("noon") << 43200.0f;
        QTest::newRow("fraction") << 3723.25f;
    }

    // Every draw is a multiple of 2^-24 below 1, a single with nothing rounded away.
    void draws_are_exact_singles_below_one() {
        QFETCH(float, seed);
        tallisk::random_draw generator;
        for (int draw = 0; draw < 1000; ++draw) {
            generator.reseed(seed);
            const float value = generator.next_unit();
            const double scaled = static_cast<double>(value) * 16777216.0;
            QVERIFY(value >= 0.0f && value < 1.0f);
            QCOMPARE(scaled, static_cast<double>(static_cast<long>(scaled)));
        }
    }

private:
    std::unique_ptr<loaded_window> window_;
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(keypad_test)
#include "keypad_test.moc"
