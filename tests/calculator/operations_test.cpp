// The 29 operation buttons, clicked on the real window with the desktop faked: what each field
// holds afterwards, where the focus is and what is selected, and the failure box.
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "calculator/failure_report.h"
#include "calculator/main_form.h"
#include "calculator/operand_side.h"
#include "linefield/line_field.h"
#include "platform/system_desktop.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"
#include "tests/calculator/operand_side_of.h"
#include "tests/support/window_controls.h"

using tallisk_test::find_button;
using tallisk_test::find_field;

using tallisk::failure_buttons;
using tallisk_test::fake_desktop;

// Runs each operation button in the real main window against a fake desktop, which supplies the
// decimal separator and records failure boxes instead of showing them. Most tests follow one path:
// a data row supplies texts and a button name, the texts go into the fields with their change
// signal, the button is clicked, and then fields, focus, selection and recorded boxes are
// compared. Qt Test calls init() and cleanup() around every row, so each row starts with a new
// window and an empty failure list. The last test differs: it calls the failure report directly
// with the real desktop and inspects the message box on screen.
class operations_test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test pairs a slot with its data by the _data suffix and calls the data slot before init()
    // has run for the first row. Data slots must therefore only build the table and never touch
    // form_ or desktop_.
    void binary_outcome_data();
    void binary_outcome();
    void binary_failure_data();
    void binary_failure();
    void failure_into_empty_result_keeps_it_empty();

    // Seven functions exist for A, for B and for the result. Their buttons share a stem after the
    // prefix "a", "b" or "result", as in aroot_button, broot_button and resultroot_button. The
    // operand tests build the name from side and stem, while the result tests spell it out.
    void operand_function_data();
    void operand_function();
    void operand_function_failure_data();
    void operand_function_failure();

    void result_function_data();
    void result_function();
    void result_function_failure_data();
    void result_function_failure();
    void result_functions_chain();

    void root_of_a_negative_shows_its_box_data();
    void root_of_a_negative_shows_its_box();
    void separator_is_read_at_every_click();
    void access_key_runs_the_operation_only_while_enabled();
    void real_failure_box_data();
    void real_failure_box();

private:
    // A missing name aborts the whole run through qFatal instead of returning null, because a
    // misspelt name in a data row would otherwise crash later at click() with no hint of which row
    // was wrong.
    QPushButton* button(const QString& name) const {
        auto* found = form_->findChild<QPushButton*>(name);
        if (found == nullptr) qFatal("no button %s", qPrintable(name));
        return found;
    }
    tallisk::line_field* field(const QString& name) const {
        auto* found = form_->findChild<tallisk::line_field*>(name);
        if (found == nullptr) qFatal("no field %s", qPrintable(name));
        return found;
    }
    // Both halves are needed. With "41" in the field, a selection of just "4" also starts at 0,
    // and only the comparison with the full text rejects it.
    bool whole_text_selected(tallisk::line_field* f) const {
        return f->selectionStart() == 0 && f->selectedText() == f->text();
    }
    // Sets the texts through the signalling setter, since the window decides which operation
    // buttons are enabled when a field reports a change. A test that needs another separator has
    // to set it on the desktop before calling this.
    void set_operands(const QString& a, const QString& b) {
        find_field(*form_, "a_textbox")->set_text_and_signal(a);
        find_field(*form_, "b_textbox")->set_text_and_signal(b);
    }
    // Requires exactly one recorded box, so a failure reported twice is caught as well as one that
    // is missed. The size is compared first because front() on an empty container is undefined,
    // and QCOMPARE returns from this helper on a mismatch. That return leaves only the helper: the
    // calling test goes on to its next check, with the failure already recorded.
    void expect_one_box(const QString& title, const QString& message, failure_buttons buttons) {
        QCOMPARE(desktop_->failure_boxes.size(), std::size_t{1});
        const auto& box = desktop_->failure_boxes.front();
        QCOMPARE(box.title, title);
        QCOMPARE(box.message, message);
        QVERIFY(box.buttons == buttons);
        // The box must belong to the main window, so that it is modal to it and appears over it.
        QCOMPARE(box.parent, static_cast<QWidget*>(form_.get()));
    }

    // The form is constructed with a reference to the desktop, so the desktop is declared first.
    // Members are destroyed in reverse order, and the form is gone before the object it refers to.
    std::unique_ptr<fake_desktop> desktop_;
    std::unique_ptr<tallisk::main_form> form_;
    std::unique_ptr<tallisk_test::modal_watchdog> watchdog_;
};

// Builds the window in dependency order: desktop, form, then watchdog. Form_Load() is called by
// hand before the window is activated, so every test sees a form that has finished loading.
void operations_test::init() {
    desktop_ = std::make_unique<fake_desktop>();
    form_ = std::make_unique<tallisk::main_form>(*desktop_);
    watchdog_ = std::make_unique<tallisk_test::modal_watchdog>();
    form_->Form_Load();
    // Activation is a precondition of every focus check, because QApplication::focusWidget()
    // returns null while no window of the application is active.
    QVERIFY(tallisk_test::activate(form_.get()));
}

// Fails the row if a modal window is still open at its end, since with the faked desktop none
// should ever appear. Then it tears down in the reverse order of init().
void operations_test::cleanup() {
    QVERIFY(!tallisk_test::modal_watchdog::close_modal_window());
    watchdog_.reset();
    form_.reset();
    desktop_.reset();
}

// Every row must succeed. String literals streamed into a row are stored as QString, which matches
// the column types. The separator is a column too, so the same sum can be tried under "." and ",".
void operations_test::binary_outcome_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("button_name");
    QTest::addColumn<QString>("expected");

    const QString dot = QStringLiteral(".");
    QTest::newRow("7 * 2") << dot << "7"
                           << "2"
                           << "multiply_button"
                           << "14";
    QTest::newRow("7 / 2") << dot << "7"
                           << "2"
                           << "divide_button"
                           << "3.5";
    QTest::newRow("7 + 2") << dot << "7"
                           << "2"
                           << "add_button"
                           << "9";
    QTest::newRow("7 - 2") << dot << "7"
                           << "2"
                           << "subtract_button"
                           << "5";
    QTest::newRow("7 ^ 2") << dot << "7"
                           << "2"
                           << "power_button"
                           << "49";
    // The bitwise rows use 7 (binary 111) and 2 (binary 010), which give a different answer for
    // each operation: AND leaves 010 = 2, OR gives 111 = 7 and XOR gives 101 = 5. A button wired
    // to the wrong operation therefore shows up.
    QTest::newRow("7 AND 2") << dot << "7"
                             << "2"
                             << "and_button"
                             << "2";
    QTest::newRow("7 OR 2") << dot << "7"
                            << "2"
                            << "or_button"
                            << "7";
    QTest::newRow("7 XOR 2") << dot << "7"
                             << "2"
                             << "xor_button"
                             << "5";
    // Addition and multiplication cannot reveal swapped operands, so the rows for -, / and ^ use 2
    // and 10 in that order. Swapped, they would give 8 instead of -8, 5 instead of 0.2, and 100
    // instead of 1024.
    QTest::newRow("A is the left operand of -") << dot << "2"
                                                << "10"
                                                << "subtract_button"
                                                << "-8";
    QTest::newRow("A is the left operand of /") << dot << "2"
                                                << "10"
                                                << "divide_button"
                                                << "0.2";
    QTest::newRow("A is the base of ^") << dot << "2"
                                        << "10"
                                        << "power_button"
                                        << "1024";
    // Binary doubles would give 0.30000000000000004 here. The exact 0.3 holds only as long as
    // addition stays in decimal arithmetic.
    QTest::newRow("0.1 + 0.2 exactly") << dot << "0.1"
                                       << "0.2"
                                       << "add_button"
                                       << "0.3";
    QTest::newRow("1 / 3 to 28 digits") << dot << "1"
                                        << "3"
                                        << "divide_button"
                                        << "0.3333333333333333333333333333";
    QTest::newRow("20 digits multiplied exactly") << dot << "12345678901234567890"
                                                  << "2"
                                                  << "multiply_button"
                                                  << "24691357802469135780";
    // The counterpart to the row above: power works in doubles, so the square of a 20-digit number
    // keeps only 15 significant digits and switches to exponent form. The exact multiplication
    // keeps all 20 digits of its result.
    QTest::newRow("the same by power, in doubles") << dot << "12345678901234567890"
                                                   << "2"
                                                   << "power_button"
                                                   << "1.52415787532388E+38";
    // The square root of 2 is 1.41421356237309505 and so on. Rounded to 15 significant digits it
    // becomes 1.41421356237310, and the trailing zero is dropped, which leaves 1.4142135623731.
    QTest::newRow("square root by power") << dot << "2"
                                          << "0.5"
                                          << "power_button"
                                          << "1.4142135623731";
    // This row and the next fix the rounding as half to even. 2.5 becomes 2, and 2 AND 7 is 2,
    // where rounding up would give 3. 3.5 becomes 4, and 4 AND 7 is 4, where cutting off the
    // fraction would give 3.
    QTest::newRow("AND rounds 2.5 to 2") << dot << "2.5"
                                         << "7"
                                         << "and_button"
                                         << "2";
    QTest::newRow("AND rounds 3.5 to 4") << dot << "3.5"
                                         << "7"
                                         << "and_button"
                                         << "4";
    // Negative numbers take part in two's complement: -8 ends in the bits 11111000, and OR with
    // 00000011 gives 11111011, which is -5.
    QTest::newRow("OR of a negative") << dot << "-8"
                                      << "3"
                                      << "or_button"
                                      << "-5";
    // Blanks around a number are accepted when it is read. The test also compares the operand
    // fields with their input, so " 12 " has to stay as typed and not be rewritten as "12".
    QTest::newRow("blanks around operands") << dot << " 12 "
                                            << "3 "
                                            << "add_button"
                                            << "15";
    QTest::newRow("comma locale: 0,1 + 0,2") << QStringLiteral(",") << "0,1"
                                             << "0,2"
                                             << "add_button"
                                             << "0,3";
    QTest::newRow("comma locale: 1 / 3") << QStringLiteral(",") << "1"
                                         << "3"
                                         << "divide_button"
                                         << "0,3333333333333333333333333333";
}

// Checks one successful binary operation from start to end: the outcome goes to the result field,
// which also takes the focus with its text selected, while both operands keep their text.
void operations_test::binary_outcome() {
    QFETCH(QString, separator);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, button_name);
    QFETCH(QString, expected);

    // The separator comes before the operands because setting the texts triggers the enabling.
    // With "." still in force, "0,1" would not count as a number and the button would stay
    // disabled.
    desktop_->separator = separator;
    set_operands(a, b);
    // Focus starts on A, so finding it on the result field later proves that the click moved it.
    // click() itself does not change the focus.
    find_field(*form_, "a_textbox")->setFocus();
    // click() on a disabled button does nothing, so this check makes a wrongly disabled button
    // fail here and not as a puzzling empty result below.
    QVERIFY(button(button_name)->isEnabled());
    button(button_name)->click();

    QCOMPARE(find_field(*form_, "result_textbox")->text(), expected);
    QCOMPARE(find_field(*form_, "a_textbox")->text(), a);
    QCOMPARE(find_field(*form_, "b_textbox")->text(), b);
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(find_field(*form_, "result_textbox")));
    QVERIFY(whole_text_selected(find_field(*form_, "result_textbox")));
    // Writing the outcome must also enable the result's own buttons, so the write has to be
    // noticed as a change of the field like any typed text.
    QVERIFY(find_button(*form_, "resultseta_button")->isEnabled());
    QVERIFY(find_button(*form_, "resultnegpos_button")->isEnabled());
    QVERIFY(desktop_->failure_boxes.empty());
}

// Every row must end in a failure box. The title is the caption of the operation and the message
// names the kind of failure, so both are part of the table.
void operations_test::binary_failure_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("button_name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    const QString overflow = QStringLiteral("Overflow.");
    QTest::newRow("5 / 0") << "5"
                           << "0"
                           << "divide_button"
                           << "Divide"
                           << "Division by zero.";
    // Zero divided by zero is reported like any other division by zero and has no message of its
    // own.
    QTest::newRow("0 / 0") << "0"
                           << "0"
                           << "divide_button"
                           << "Divide"
                           << "Division by zero.";
    // The product is 1E+20 times 1E+9, or 1E+29, which lies above the largest decimal of about
    // 7.9E+28 although both factors fit.
    QTest::newRow("product too large") << "100000000000000000000"
                                       << "1000000000"
                                       << "multiply_button"
                                       << "Multiply" << overflow;
    // 79228162514264337593543950335 is 2^96 - 1, the largest value of the decimal type. Adding 1
    // goes just past it, subtracting 1 from its negative does the same on the other side, and
    // dividing by 0.5 doubles it.
    QTest::newRow("sum too large") << "79228162514264337593543950335"
                                   << "1"
                                   << "add_button"
                                   << "Add" << overflow;
    QTest::newRow("difference too large") << "-79228162514264337593543950335"
                                          << "1"
                                          << "subtract_button"
                                          << "Subtract" << overflow;
    QTest::newRow("quotient too large") << "79228162514264337593543950335"
                                        << "0.5"
                                        << "divide_button"
                                        << "Divide" << overflow;
    // Power overflows at the limit of doubles, about 1.8E+308, and not at the decimal limit. That
    // is why the exponent here is as large as 400.
    QTest::newRow("10 ^ 400") << "10"
                              << "400"
                              << "power_button"
                              << "Power" << overflow;
    QTest::newRow("0 ^ -1") << "0"
                            << "-1"
                            << "power_button"
                            << "Power"
                            << "Division by zero.";
    QTest::newRow("-8 ^ 0.5") << "-8"
                              << "0.5"
                              << "power_button"
                              << "Power"
                              << "Invalid procedure call or argument.";
    // The bitwise operations work on signed 32-bit integers. 2147483648 is one above the largest
    // of them and -2147483649 in the next row is one below the smallest. Between them the two rows
    // also cover both operand positions.
    QTest::newRow("AND beyond 32 bits") << "2147483648"
                                        << "1"
                                        << "and_button"
                                        << "AND" << overflow;
    QTest::newRow("OR beyond 32 bits") << "1"
                                       << "-2147483649"
                                       << "or_button"
                                       << "OR" << overflow;
    // A number beyond the decimal range fails every binary operation under its own caption.
    const char* buttons[][2] = {{"multiply_button", "Multiply"},
                                {"divide_button", "Divide"},
                                {"add_button", "Add"},
                                {"subtract_button", "Subtract"},
                                {"power_button", "Power"},
                                {"and_button", "AND"},
                                {"or_button", "OR"},
                                {"xor_button", "XOR"}};
    // Adds two rows for each of the eight buttons, with the oversized number first as A and then
    // as B, so each operand's conversion is tested on its own. The caption is part of the row
    // name, which keeps the 16 names distinct.
    for (const auto& [name, caption] : buttons) {
        QTest::addRow("1E+30 by %s", caption) << "1E+30"
                                              << "1" << name << caption << overflow;
        QTest::addRow("B 1E+30 by %s", caption) << "1"
                                                << "1E+30" << name << caption << overflow;
    }
}

// Checks that a failed operation reports once and changes no text, and that the focus still goes
// to the result field as it would after a success.
void operations_test::binary_failure() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, button_name);
    QFETCH(QString, title);
    QFETCH(QString, message);

    // "41" stands for an earlier outcome that has to survive the failure. A handler that cleared
    // the field, or wrote to it before the calculation had succeeded, would be caught by the
    // comparison after the click.
    find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("41"));
    set_operands(a, b);
    find_field(*form_, "b_textbox")->setFocus();
    button(button_name)->click();

    expect_one_box(title, message, failure_buttons::ok);
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("41"));
    QCOMPARE(find_field(*form_, "a_textbox")->text(), a);
    QCOMPARE(find_field(*form_, "b_textbox")->text(), b);
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(find_field(*form_, "result_textbox")));
    QVERIFY(whole_text_selected(find_field(*form_, "result_textbox")));
}

// Here the result field is empty from the start, as the form is new. The failure must not write a
// 0 or an error text into it, and because it stays empty the result's buttons stay disabled. The
// focus moves there all the same.
void operations_test::failure_into_empty_result_keeps_it_empty() {
    set_operands(QStringLiteral("5"), QStringLiteral("0"));
    find_button(*form_, "divide_button")->click();

    expect_one_box(QStringLiteral("Divide"), QStringLiteral("Division by zero."),
                   failure_buttons::ok);
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QString());
    QVERIFY(!find_button(*form_, "resultseta_button")->isEnabled());
    QVERIFY(!find_button(*form_, "resulttangent_button")->isEnabled());
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(find_field(*form_, "result_textbox")));
}

// Builds 13 rows for each side. Each one gives the state of the "to result" checkbox, the
// function, the input, and then the expected texts of the operand and of the result. "old" in the
// last column means that the result field must not be touched.
void operations_test::operand_function_data() {
    QTest::addColumn<QChar>("side");
    QTest::addColumn<bool>("to_result");
    QTest::addColumn<QString>("function");  // the button name without its side letter
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("operand_after");
    QTest::addColumn<QString>("result_after");

    const QString old = QStringLiteral("old");
    for (const QChar side : {QLatin1Char('a'), QLatin1Char('b')}) {
        // Starts a row and streams the side into it at once, so the calls below continue with the
        // second column. The side letter in the name keeps the A and B rows apart.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%c: %s", side.toLatin1(), name) << side;
        };
        row("^2 in place") << false << "ptwo_button"
                           << "3"
                           << "9" << old;
        row("^3 in place") << false << "pthree_button"
                           << "3"
                           << "27" << old;
        // With the box ticked the outcome goes to the result field and the operand keeps its
        // input: 16 stays and 4 appears. Without it the outcome replaces the operand.
        row("Root into the result") << true << "root_button"
                                    << "16"
                                    << "16"
                                    << "4";
        row("Root in place") << false << "root_button"
                             << "2"
                             << "1.4142135623731" << old;
        // 1E+30 is too large for a decimal but not for a double. The operand's Root reads a
        // double, so it succeeds where ^2, ^3 and - / + overflow on the same input.
        row("Root of 1E+30 reads a double") << false << "root_button"
                                            << "1E+30"
                                            << "1E+15" << old;
        row("^2 into the result") << true << "ptwo_button"
                                  << "-3"
                                  << "-3"
                                  << "9";
        // The sign change always works in place. Even with the box ticked, 5 becomes -5 in the
        // operand field and the result keeps "old".
        row("- / + ignores the box") << true << "negpos_button"
                                     << "5"
                                     << "-5" << old;
        row("- / + back to positive") << false << "negpos_button"
                                      << "-5"
                                      << "5" << old;
        // Negating zero must give "0" and never "-0", which a negation in doubles could produce.
        row("- / + of 0 is 0") << false << "negpos_button"
                               << "0"
                               << "0" << old;
        // The function parses the text and writes the number back: "+1.50" is read as 1.5 and
        // becomes "-1.5". Putting a minus sign in front of the text or swapping the sign character
        // would keep the last zero.
        row("- / + writes the number, not the text") << false << "negpos_button"
                                                     << "+1.50"
                                                     << "-1.5" << old;
        // The text is Pi cut after 14 decimals, so its sine is not 0 but roughly the missing
        // remainder, about 3.2E-15. The tiny value must be shown as it is and not rounded to 0. It
        // also shows that angles are in radians.
        row("sin of the Pi text, radians") << true << "sine_button"
                                           << "3.14159265358979"
                                           << "3.14159265358979"
                                           << "3.23108914886517E-15";
        row("cos of the Pi text") << false << "cosine_button"
                                  << "3.14159265358979"
                                  << "-1" << old;
        row("tan of 0") << true << "tangent_button"
                        << "0"
                        << "0"
                        << "0";
    }
}

// Runs one function of one operand and checks where the outcome landed. The same body serves A and
// B, with operand_side_of supplying the text field and the checkbox of the chosen side.
void operations_test::operand_function() {
    QFETCH(QChar, side);
    QFETCH(bool, to_result);
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, operand_after);
    QFETCH(QString, result_after);

    const tallisk::operand_side s = operand_side_of(*form_, side);
    find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("old"));
    s.textbox->set_text_and_signal(input);
    s.result_checkbox->setChecked(to_result);
    // The side letter and the stem form the button name, for example 'a' and "root_button" give
    // "aroot_button".
    button(side + function)->click();

    QCOMPARE(s.textbox->text(), operand_after);
    // No function ever writes "old", so a result text other than "old" in the row means that the
    // outcome went there. The expected focus below is derived from that, which also covers - / +
    // with the box ticked.
    QCOMPARE(find_field(*form_, "result_textbox")->text(), result_after);
    QVERIFY(desktop_->failure_boxes.empty());
    // The focus goes where the outcome went, with its whole text selected.
    tallisk::line_field* expected_focus =
        result_after != QStringLiteral("old") ? find_field(*form_, "result_textbox") : s.textbox;
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(expected_focus));
    QVERIFY(whole_text_selected(expected_focus));
}

// Lists failures of the operand functions with their titles. The wording of the titles differs
// between functions, as in "A^2", "Root of A" and "A: Negative/Positive", so each row spells its
// title out instead of building it from the function name.
void operations_test::operand_function_failure_data() {
    QTest::addColumn<QChar>("side");
    QTest::addColumn<bool>("to_result");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    const QString overflow = QStringLiteral("Overflow.");
    QTest::newRow("A ^2 of 1E+30") << QChar('a') << false << "ptwo_button"
                                   << "1E+30"
                                   << "A^2" << overflow;
    QTest::newRow("A ^3 of 1E+30") << QChar('a') << true << "pthree_button"
                                   << "1E+30"
                                   << "A^3" << overflow;
    QTest::newRow("A - / + of 1E+30") << QChar('a') << false << "negpos_button"
                                      << "1E+30"
                                      << "A: Negative/Positive" << overflow;
    QTest::newRow("B ^2 of 1E+30") << QChar('b') << true << "ptwo_button"
                                   << "1E+30"
                                   << "B^2" << overflow;
    QTest::newRow("B ^3 of 1E+30") << QChar('b') << false << "pthree_button"
                                   << "1E+30"
                                   << "B^3" << overflow;
    QTest::newRow("B - / + of 1E+30") << QChar('b') << false << "negpos_button"
                                      << "1E+30"
                                      << "B: Negative/Positive" << overflow;
    // Root and sine read doubles, so 1E+30 would not fail here. 1E+400 lies beyond the double
    // range and overflows while it is being read.
    QTest::newRow("A Root beyond doubles") << QChar('a') << false << "root_button"
                                           << "1E+400"
                                           << "Root of A" << overflow;
    QTest::newRow("B sin beyond doubles") << QChar('b') << true << "sine_button"
                                          << "1E+400"
                                          << "Sine B" << overflow;
    const QString invalid = QStringLiteral("Invalid procedure call or argument.");
    // The root of a negative number has no real value. It must be reported both with and without
    // the box ticked, because the two settings send the outcome to different fields.
    QTest::newRow("A Root of a negative, in place") << QChar('a') << false << "root_button"
                                                    << "-4"
                                                    << "Root of A" << invalid;
    QTest::newRow("A Root of a negative, to the result") << QChar('a') << true << "root_button"
                                                         << "-4"
                                                         << "Root of A" << invalid;
    QTest::newRow("B Root of a negative") << QChar('b') << true << "root_button"
                                          << "-0.5"
                                          << "Root of B" << invalid;
}

// After a failure both fields must hold exactly what they held before the click. As no text
// changes, the expected focus cannot be read from the result column as in operand_function() and
// is worked out from the checkbox and the function.
void operations_test::operand_function_failure() {
    QFETCH(QChar, side);
    QFETCH(bool, to_result);
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, title);
    QFETCH(QString, message);

    const tallisk::operand_side s = operand_side_of(*form_, side);
    find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("old"));
    s.textbox->set_text_and_signal(input);
    s.result_checkbox->setChecked(to_result);
    button(side + function)->click();

    expect_one_box(title, message, failure_buttons::ok);
    QCOMPARE(s.textbox->text(), input);
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("old"));
    // After a failure the focus goes where the outcome would have gone.
    tallisk::line_field* expected_focus = to_result && function != QStringLiteral("negpos_button")
                                              ? find_field(*form_, "result_textbox")
                                              : s.textbox;
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(expected_focus));
    QVERIFY(whole_text_selected(expected_focus));
}

// The result's functions read and overwrite the same field, so a row needs only the input and the
// expected text. There is no checkbox to choose a target.
void operations_test::result_function_data() {
    QTest::addColumn<QString>("button_name");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Root of 16") << "resultroot_button"
                                << "16"
                                << "4";
    QTest::newRow("Root of 2") << "resultroot_button"
                               << "2"
                               << "1.4142135623731";
    QTest::newRow("- / + of 5") << "resultnegpos_button"
                                << "5"
                                << "-5";
    // The number is written back and not its text: -0.30 becomes 0.3 without the trailing zero.
    QTest::newRow("- / + of -0.30") << "resultnegpos_button"
                                    << "-0.30"
                                    << "0.3";
    QTest::newRow("^2 of 3") << "resultptwo_button"
                             << "3"
                             << "9";
    QTest::newRow("^3 of -2") << "resultpthree_button"
                              << "-2"
                              << "-8";
    QTest::newRow("sin of 0") << "resultsine_button"
                              << "0"
                              << "0";
    QTest::newRow("cos of 0") << "resultcosine_button"
                              << "0"
                              << "1";
    QTest::newRow("tan of 1") << "resulttangent_button"
                              << "1"
                              << "1.5574077246549";
    QTest::newRow("sin of 0.5") << "resultsine_button"
                                << "0.5"
                                << "0.479425538604203";
}

// The operands hold 1 and 2, values that differ from every input except the 1 and 2 rows, and must
// stay unchanged. Focus starts on A so that its move to the result field can be seen.
void operations_test::result_function() {
    QFETCH(QString, button_name);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    set_operands(QStringLiteral("1"), QStringLiteral("2"));
    find_field(*form_, "result_textbox")->set_text_and_signal(input);
    find_field(*form_, "a_textbox")->setFocus();
    button(button_name)->click();

    QCOMPARE(find_field(*form_, "result_textbox")->text(), expected);
    QCOMPARE(find_field(*form_, "a_textbox")->text(), QStringLiteral("1"));
    QCOMPARE(find_field(*form_, "b_textbox")->text(), QStringLiteral("2"));
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(find_field(*form_, "result_textbox")));
    QVERIFY(whole_text_selected(find_field(*form_, "result_textbox")));
    QVERIFY(desktop_->failure_boxes.empty());
}

// Failures of the result's functions. 1E+30 is enough wherever a decimal is involved, while the
// cosine reads a double and needs 1E+400 to overflow.
void operations_test::result_function_failure_data() {
    QTest::addColumn<QString>("button_name");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    const QString overflow = QStringLiteral("Overflow.");
    // The result's Root goes through a decimal value, unlike the operands' Root.
    QTest::newRow("Root of 1E+30") << "resultroot_button"
                                   << "1E+30"
                                   << "Root of the result" << overflow;
    QTest::newRow("^2 of 1E+30") << "resultptwo_button"
                                 << "1E+30"
                                 << "Result^2" << overflow;
    QTest::newRow("^3 of 1E+30") << "resultpthree_button"
                                 << "1E+30"
                                 << "Result^3" << overflow;
    QTest::newRow("- / + of 1E+30") << "resultnegpos_button"
                                    << "1E+30"
                                    << "Result: Negative/Positive" << overflow;
    QTest::newRow("cos beyond doubles") << "resultcosine_button"
                                        << "1E+400"
                                        << "Cosine Result" << overflow;
    QTest::newRow("Root of a negative") << "resultroot_button"
                                        << "-9"
                                        << "Root of the result"
                                        << "Invalid procedure call or argument.";
}

// Input and outcome share one field here, so the check that the text still equals the input proves
// that nothing was written. The focus starts on A and must still arrive at the result.
void operations_test::result_function_failure() {
    QFETCH(QString, button_name);
    QFETCH(QString, input);
    QFETCH(QString, title);
    QFETCH(QString, message);

    find_field(*form_, "result_textbox")->set_text_and_signal(input);
    find_field(*form_, "a_textbox")->setFocus();
    button(button_name)->click();

    expect_one_box(title, message, failure_buttons::ok);
    QCOMPARE(find_field(*form_, "result_textbox")->text(), input);
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(find_field(*form_, "result_textbox")));
    QVERIFY(whole_text_selected(find_field(*form_, "result_textbox")));
}

// Goes through 3, 9, 729, -729 and 729 again. The cube of 9 is reached only if the second click
// reads the new text and not the 3 from the start, and two sign changes must return the same
// number.
void operations_test::result_functions_chain() {
    // Each function reads the text the previous one wrote.
    find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("3"));
    find_button(*form_, "resultptwo_button")->click();
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("9"));
    find_button(*form_, "resultpthree_button")->click();
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("729"));
    find_button(*form_, "resultnegpos_button")->click();
    find_button(*form_, "resultnegpos_button")->click();
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("729"));
}

// For each separator there are two rows per operand, in place and into the result, and one for the
// result's own Root: ten rows in all. In the result rows to_result plays no part in choosing the
// expected target.
void operations_test::root_of_a_negative_shows_its_box_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("button_name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("to_result");  // the side's "Display as final result" box

    for (const QString& separator : {QStringLiteral("."), QStringLiteral(",")}) {
        for (const bool to_result : {false, true}) {
            const char* where = to_result ? "to the result" : "in place";
            QTest::addRow("A %s, '%s'", where, qPrintable(separator)) << separator << "aroot_button"
                                                                      << "Root of A" << to_result;
            QTest::addRow("B %s, '%s'", where, qPrintable(separator)) << separator << "broot_button"
                                                                      << "Root of B" << to_result;
        }
        QTest::addRow("the result, '%s'", qPrintable(separator)) << separator << "resultroot_button"
                                                                 << "Root of the result" << false;
    }
}

// A failure must not pass for a success: the old text stays, selected, only after the box.
void operations_test::root_of_a_negative_shows_its_box() {
    QFETCH(QString, separator);
    QFETCH(QString, button_name);
    QFETCH(QString, title);
    QFETCH(bool, to_result);

    // The separator is set before the text that uses it, so "-4,5" already counts as a number when
    // the fields signal their change and the Root buttons are enabled.
    desktop_->separator = separator;
    const QString negative = QStringLiteral("-4") + separator + QStringLiteral("5");
    const QString previous = QStringLiteral("15");
    // Both operands get the same negative number and both checkboxes the same state, so the body
    // needs no branch to prepare the side under test.
    set_operands(negative, negative);
    operand_side_of(*form_, QLatin1Char('a')).result_checkbox->setChecked(to_result);
    operand_side_of(*form_, QLatin1Char('b')).result_checkbox->setChecked(to_result);
    const bool on_result = button_name.startsWith(QStringLiteral("result"));
    // For the result's Root the field must hold the negative number itself. For an operand's Root
    // it holds "15", an earlier outcome that must still be there afterwards.
    find_field(*form_, "result_textbox")->set_text_and_signal(on_result ? negative : previous);
    find_field(*form_, "b_textbox")->setFocus();

    // The focus step must come after the box: note where the focus is while it is shown.
    QWidget* focus_during_box = nullptr;
    // The callback refers to a local variable, which works because the box is raised inside
    // click(), before this function returns.
    desktop_->on_failure_box = [&] { focus_during_box = QApplication::focusWidget(); };
    button(button_name)->click();

    expect_one_box(title, QStringLiteral("Invalid procedure call or argument."),
                   failure_buttons::ok);
    // Focus was put on B, so it must still be there while the box is up. In the rows whose target
    // is A or the result, moving the focus too early would show a different field here.
    QCOMPARE(focus_during_box, static_cast<QWidget*>(find_field(*form_, "b_textbox")));
    QCOMPARE(find_field(*form_, "a_textbox")->text(), negative);
    QCOMPARE(find_field(*form_, "b_textbox")->text(), negative);
    QCOMPARE(find_field(*form_, "result_textbox")->text(), on_result ? negative : previous);
    tallisk::line_field* target = find_field(*form_, "result_textbox");
    // The target is the result field unless an operand's Root works in place. Only then does the
    // first letter of the button name decide between A and B.
    if (!on_result && !to_result) {
        target = button_name.startsWith(QLatin1Char('a')) ? find_field(*form_, "a_textbox")
                                                          : find_field(*form_, "b_textbox");
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
    QVERIFY(whole_text_selected(target));
}

// Shows that enabling and calculation each ask the desktop for the separator when they run and
// keep no copy from an earlier time.
void operations_test::separator_is_read_at_every_click() {
    set_operands(QStringLiteral("1,5"), QStringLiteral("2"));
    QVERIFY(!find_button(*form_, "add_button")->isEnabled());  // "1,5" is no number under "."

    // Changing the separator alone does not update the buttons. The same text has to be set again
    // so that its signal makes the form judge "1,5" anew.
    desktop_->separator = QStringLiteral(",");
    find_field(*form_, "a_textbox")
        ->set_text_and_signal(QStringLiteral("1,5"));  // re-runs the enabling
    QVERIFY(find_button(*form_, "add_button")->isEnabled());
    find_button(*form_, "add_button")->click();
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("3,5"));

    // The locale changes back: the next click converts under "." and "1,5" no longer reads.
    desktop_->separator = QStringLiteral(".");
    // No field has changed since the separator went back, so the button is still enabled and the
    // click goes through. The conversion then fails on "1,5", and the earlier "3,5" has to stay.
    find_button(*form_, "add_button")->click();
    expect_one_box(QStringLiteral("Add"), QStringLiteral("Type mismatch."), failure_buttons::ok);
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("3,5"));
}

// Uses Alt+D for divide and Alt+M for multiply. The first press must do nothing, neither writing a
// result nor moving the focus, because B holds "x" and the button is disabled.
void operations_test::access_key_runs_the_operation_only_while_enabled() {
    set_operands(QStringLiteral("7"), QStringLiteral("x"));
    find_field(*form_, "a_textbox")->setFocus();
    QTest::keyClick(form_.get(), Qt::Key_D, Qt::AltModifier);
    // animateClick() releases the button only after about 100 ms, so checking at once would pass
    // even if the key had worked. The fixed wait gives an unwanted click time to arrive.
    QTest::qWait(300);  // a mnemonic click arrives through animateClick
    QCOMPARE(find_field(*form_, "result_textbox")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find_field(*form_, "a_textbox")));

    find_field(*form_, "b_textbox")->set_text_and_signal(QStringLiteral("2"));
    QTest::keyClick(form_.get(), Qt::Key_D, Qt::AltModifier);
    // Here a change is expected, so the check polls until the text appears and needs no fixed
    // wait. 7 divided by 2 gives 3.5.
    QTRY_COMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("3.5"));
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(find_field(*form_, "result_textbox")));

    // Pressed while the result field has the focus already, the new outcome is still
    // selected whole.
    QTest::keyClick(form_.get(), Qt::Key_M, Qt::AltModifier);
    // The operands are still 7 and 2, so 14 proves that multiply read the fields again and did not
    // carry on from the 3.5 in the result.
    QTRY_COMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("14"));
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(find_field(*form_, "result_textbox")));
    QVERIFY(whole_text_selected(find_field(*form_, "result_textbox")));
}

// Maps an error number to the message and to the set of buttons. The first four rows are in the
// report's own table, the last three are not and must still get a text.
void operations_test::real_failure_box_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("retry_cancel");

    QTest::newRow("11, OK") << 11 << "Division by zero." << false;
    QTest::newRow("7, OK") << 7
                           << "Not enough memory. Free some memory by closing some programs and "
                              "then try again."
                           << false;
    // Has the same message as number 7 but offers Retry and Cancel, so the buttons depend on the
    // number and not on the text.
    QTest::newRow("31001, Retry and Cancel")
        << 31001
        << "Not enough memory. Free some memory by closing some programs and then try again."
        << true;
    QTest::newRow("74, Retry and Cancel") << 74 << "Can not rename with different drive." << true;
    QTest::newRow("5, not in the table") << 5 << "Invalid procedure call or argument." << false;
    QTest::newRow("13, not in the table") << 13 << "Type mismatch." << false;
    // A number with no known text gets a general message that contains the number itself, so the
    // user never sees an empty box.
    QTest::newRow("1000, not in the table") << 1000 << "Run-time error 1000." << false;
}

// Calls the report directly, because the numbers in the table are not tied to any one button. This
// is the only test here that opens a real message box.
void operations_test::real_failure_box() {
    QFETCH(int, number);
    QFETCH(QString, message);
    QFETCH(bool, retry_cancel);

    // The real desktop's box, inspected and closed from a timer while it holds the handler.
    tallisk::system_desktop real_desktop;
    QString seen_title, seen_text;
    QMessageBox::Icon seen_icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons seen_buttons;
    QMessageBox::StandardButton seen_default = QMessageBox::NoButton;
    bool seen_modal = false;
    // The timer must be started before the report, which blocks until the box closes. The box runs
    // its own event loop, and that loop fires the timer and lets the lambda look at the box from
    // inside.
    QTimer::singleShot(200, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If no message box is up, nothing is recorded. The variables keep their starting values,
        // which match none of the expected ones, and the comparisons below fail.
        if (box == nullptr) return;
        seen_title = box->windowTitle();
        seen_text = box->text();
        seen_icon = box->icon();
        seen_buttons = box->standardButtons();
        // Turns the default button from a pointer into its enum value while the box still exists,
        // since the comparisons run after it has closed.
        seen_default = box->standardButton(box->defaultButton());
        seen_modal = box->windowModality() == Qt::ApplicationModal;
        // Closes the box so that the blocked call can return. done() ends the dialog directly, so
        // it also works for a box that has only an OK button.
        box->done(QMessageBox::Cancel);
    });
    tallisk::report_operation_failure(real_desktop, form_.get(), number, QStringLiteral("Sine A"));

    QCOMPARE(seen_title, QStringLiteral("Sine A"));
    QCOMPARE(seen_text, message);
    QCOMPARE(seen_icon, QMessageBox::Critical);
    QVERIFY(seen_modal);
    // The default button is the one that Enter triggers: Retry where a retry is offered, otherwise
    // the only button, OK.
    if (retry_cancel) {
        QCOMPARE(seen_buttons, QMessageBox::Retry | QMessageBox::Cancel);
        QCOMPARE(seen_default, QMessageBox::Retry);
    } else {
        QCOMPARE(seen_buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen_default, QMessageBox::Ok);
    }
}

// Supplies main() with a QApplication and runs the slots of the class. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(operations_test)
#include "operations_test.moc"
