// The main window at work: button enabling, the copies between the fields, Reset, the
// keyboard, the frames and the result field, against the real window with a fake desktop.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "calculator/main_form.h"
#include "compute/conversions.h"
#include "linefield/line_field.h"
#include "look/window_look.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/window_controls.h"

using tallisk_test::find_button;
using tallisk_test::find_check_box;
using tallisk_test::find_field;
using tallisk_test::find_frame;

namespace {

using name_list = std::vector<const char*>;

// These controls read operand A, so they are on exactly while A's text is a number. ba_button
// belongs here in spite of its first letter: it copies A into B, so it is A that must be usable.
const name_list a_group{"ba_button",    "aroot_button",   "aptwo_button",    "apthree_button",
                        "asine_button", "acosine_button", "atangent_button", "anegpos_button"};
// The mirror of a_group for operand B. ab_button copies B into A and so depends on B's text, not
// on the field it writes to.
const name_list b_group{"ab_button",    "broot_button",   "bptwo_button",    "bpthree_button",
                        "bsine_button", "bcosine_button", "btangent_button", "bnegpos_button"};
// Controls that need both operands at once. One field that is empty or not a number turns the
// whole group off, even while the other operand's own group stays on.
const name_list pair_group{"swap_button", "multiply_button", "divide_button",
                           "add_button",  "subtract_button", "power_button",
                           "and_button",  "or_button",       "xor_button"};
// Controls that work from the result field. Their rule is looser than the operands' one: they are
// on while the field holds at least one character, whether or not it is a number.
const name_list result_group{"resultseta_button",  "resultsetb_button",   "resultsetab_button",
                             "resultroot_button",  "resultptwo_button",   "resultpthree_button",
                             "resultsine_button",  "resultcosine_button", "resulttangent_button",
                             "resultnegpos_button"};
// Never disabled.
const name_list keys{
    "a0_button",      "a1_button",        "a2_button",        "a3_button",     "a4_button",
    "a5_button",      "a6_button",        "a7_button",        "a8_button",     "a9_button",
    "adot_button",    "api_button",       "arandom_button",   "b0_button",     "b1_button",
    "b2_button",      "b3_button",        "b4_button",        "b5_button",     "b6_button",
    "b7_button",      "b8_button",        "b9_button",        "bdot_button",   "bpi_button",
    "brandom_button", "aresult_checkbox", "bresult_checkbox", "reset_button",  "about_button",
    "quit_button",    "a_textbox",        "b_textbox",        "result_textbox"};

}  // namespace

// Qt Test calls init and cleanup around each test function and, for functions with a matching
// _data slot, around each row of its table, so no row sees texts, focus or selection left by the
// one before. The tests drive the window through its object names and compare whole groups of
// controls through state_of. Private slots are the tests; the helpers stand under plain private,
// where the runner does not pick them up.
class main_form_behaviour_test : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init, so that the style is in place before the first window is
    // built.
    void initTestCase() { tallisk::use_window_style(); }

    // The order matters: the form is built on a desktop that must already exist, Form_Load runs
    // before the window is put to use, and activation comes last. The tests read
    // QApplication::focusWidget(), which is null while no window of the application is active, so
    // a failed activation fails here and not as a puzzling focus mismatch later.
    void init() {
        // Assigning a new desktop destroys the previous one. That is in order because cleanup has
        // already destroyed the form that was built on it.
        desktop_ = std::make_unique<tallisk_test::fake_desktop>();
        form_ = std::make_unique<tallisk::main_form>(*desktop_);
        form_->Form_Load();
        QVERIFY(tallisk_test::activate(form_.get()));
    }

    void cleanup() {
        // Comes before the form is destroyed, so a modal window that a test left open is dealt
        // with while the form still exists.
        tallisk_test::modal_watchdog::close_modal_window();
        form_.reset();
    }

    // Nothing is written before the checks, so this is the state Form_Load and activation leave:
    // empty fields keep the four groups off, the keypads and fields are usable, and the caret
    // waits in A.
    void start_up_enabling() {
        QCOMPARE(state_of(a_group), QStringLiteral("off"));
        QCOMPARE(state_of(b_group), QStringLiteral("off"));
        QCOMPARE(state_of(pair_group), QStringLiteral("off"));
        QCOMPARE(state_of(result_group), QStringLiteral("off"));
        QCOMPARE(state_of(keys), QStringLiteral("on"));
        QCOMPARE(QApplication::focusWidget(), find_field(*form_, "a_textbox"));
    }

    // Each row gives both texts, the decimal separator in force, and the expected state of the A
    // group, the B group and the group that needs both. The last is on just in the rows where the
    // first two are.
    void operand_enabling_data() {
        QTest::addColumn<QString>("a_text");
        QTest::addColumn<QString>("b_text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("a_state");
        QTest::addColumn<QString>("b_state");
        QTest::addColumn<QString>("pair_state");

        QTest::newRow("both empty") << ""
                                    << ""
                                    << "."
                                    << "off"
                                    << "off"
                                    << "off";
        QTest::newRow("A only") << "12"
                                << ""
                                << "."
                                << "on"
                                << "off"
                                << "off";
        QTest::newRow("B only") << ""
                                << "3"
                                << "."
                                << "off"
                                << "on"
                                << "off";
        QTest::newRow("both") << "12"
                              << "3"
                              << "."
                              << "on"
                              << "on"
                              << "on";
        // One bad character spoils the whole text: there is no reading of the leading "12". B is
        // judged by itself, so its group stays on while the pair group goes off.
        QTest::newRow("letter in A") << "12x"
                                     << "3"
                                     << "."
                                     << "off"
                                     << "on"
                                     << "off";
        QTest::newRow("blank B") << "12"
                                 << " "
                                 << "."
                                 << "on"
                                 << "off"
                                 << "off";
        // Blanks around the number, a leading sign, a missing digit before the separator and an
        // exponent are all accepted, so " -1.5E+3 " and "+.5" both count as numbers.
        QTest::newRow("signs, blanks, exponent") << " -1.5E+3 "
                                                 << "+.5"
                                                 << "."
                                                 << "on"
                                                 << "on"
                                                 << "on";
        // Enabling asks about the form of the text, not its size. 1E+400 is too large for a double
        // and -9E-400 too close to zero for one, yet both leave the controls on.
        QTest::newRow("beyond every range") << "1E+400"
                                            << "-9E-400"
                                            << "."
                                            << "on"
                                            << "on"
                                            << "on";
        QTest::newRow("two separators") << "1.2.3"
                                        << "4"
                                        << "."
                                        << "off"
                                        << "on"
                                        << "off";
        QTest::newRow("separator alone") << "."
                                         << "4"
                                         << "."
                                         << "off"
                                         << "on"
                                         << "off";
        // The separator decides which texts are numbers: with a comma in force "2,5" passes and
        // "1.5" does not, the reverse of what a point would give.
        QTest::newRow("comma locale") << "2,5"
                                      << "1.5"
                                      << ","
                                      << "on"
                                      << "off"
                                      << "off";
    }

    void operand_enabling() {
        QFETCH(QString, a_text);
        QFETCH(QString, b_text);
        QFETCH(QString, separator);
        QFETCH(QString, a_state);
        QFETCH(QString, b_state);
        QFETCH(QString, pair_state);

        // Must precede the two writes, because enabling is worked out when a text changes, with
        // the separator as it is at that moment.
        desktop_->separator = separator;
        find_field(*form_, "a_textbox")->setText(a_text);
        find_field(*form_, "b_textbox")->setText(b_text);
        QCOMPARE(state_of(a_group), a_state);
        QCOMPARE(state_of(b_group), b_state);
        QCOMPARE(state_of(pair_group), pair_state);
        // Checked for every row, so that a bad operand is shown to leave the keypads, check boxes
        // and fields usable; without them the user could not correct the text.
        QCOMPARE(state_of(keys), QStringLiteral("on"));
    }

    // A long A edited at its end, middle and start, by keys, undo, redo, paste and a write of
    // the same text: the A group follows what a reading of the whole text decides.
    void long_operand_edits_enable_as_the_whole_text_reads_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");  // from the start, or from past the end when negative
        // Each character is one step: "<" is Backspace, "d" Delete, "u" undo, "r" redo, "a" select
        // all, "p" paste and "w" a write of the field's own text. Any other character is typed, so
        // "xu" types an x and undoes it.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("a_state");

        const QString number = long_number();
        // The same digits with an x put in at index 6000. A caret at 6000 stands just before the
        // x, so Delete removes it; a caret at 6100 stands after it.
        const QString broken = number.left(6000) + QLatin1Char('x') + number.mid(6000);
        QTest::newRow("digit at the end") << number << -1 << "1"
                                          << "on";
        QTest::newRow("letter at the end") << number << -1 << "x"
                                           << "off";
        QTest::newRow("letter, backspace at the end") << number << -1 << "x<"
                                                      << "on";
        // After the first step the text ends in a bare "E", and after the second in "E5". The test
        // checks both moments, so the unfinished exponent is covered even though the row names
        // just the final state.
        QTest::newRow("exponent, then its digit") << number << -1 << "E5"
                                                  << "on";
        QTest::newRow("letter in the middle") << number << 6100 << "x"
                                              << "off";
        QTest::newRow("point in the middle") << number << 6100 << "."
                                             << "on";
        // The first point makes a valid decimal number and the second breaks it, so the group must
        // go from on to off within the row, on an edit far from both ends.
        QTest::newRow("two points in the middle") << number << 6100 << ".."
                                                  << "off";
        QTest::newRow("blank at the start") << number << 0 << " "
                                            << "on";
        QTest::newRow("letter at the start") << number << 0 << "x"
                                             << "off";
        QTest::newRow("letter at the start, undone") << number << 0 << "xu"
                                                     << "on";
        // Undo and redo change the text without a keystroke in the field. The state must follow
        // them too: off for the x, on after the undo, off again after the redo.
        QTest::newRow("letter undone and redone") << number << 0 << "xur"
                                                  << "off";
        QTest::newRow("letter deleted") << broken << 6000 << "d"
                                        << "on";
        QTest::newRow("letter deleted, undone") << broken << 6000 << "du"
                                                << "off";
        // The edit lies beyond the x and is harmless in itself. The group must stay off because of
        // a character the edit did not touch.
        QTest::newRow("digit past the letter") << broken << 6100 << "1"
                                                 << "off";
        // The selection covers all the text, so pasting "42" replaces the long broken number with
        // a short good one.
        QTest::newRow("all selected, pasted over") << broken << -1 << "ap"
                                                   << "on";
        // Writing the same text again must not lose the verdict: the x is still there, so the
        // group stays off.
        QTest::newRow("the same text written") << broken << -1 << "w"
                                               << "off";
    }

    void long_operand_edits_enable_as_the_whole_text_reads() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, steps);
        QFETCH(QString, a_state);

        tallisk::line_field* a = find_field(*form_, "a_textbox");
        a->setFocus();
        a->setText(text);
        // A negative caret counts back from one past the end: with 12411 characters, -1 gives
        // 12411 + 1 - 1 = 12411, the position after the last digit.
        a->setCursorPosition(caret >= 0 ? caret : static_cast<int>(text.size()) + 1 + caret);
        // Gives the "p" step a known text to paste, whatever the clipboard held before.
        QGuiApplication::clipboard()->setText(QStringLiteral("42"));
        for (const QChar step : steps) {
            if (step == QLatin1Char('<')) {
                QTest::keyClick(a, Qt::Key_Backspace);
            } else if (step == QLatin1Char('d')) {
                QTest::keyClick(a, Qt::Key_Delete);
            } else if (step == QLatin1Char('u')) {
                a->undo();
            } else if (step == QLatin1Char('r')) {
                a->redo();
            } else if (step == QLatin1Char('a')) {
                a->selectAll();
            } else if (step == QLatin1Char('p')) {
                a->paste();
            } else if (step == QLatin1Char('w')) {
                a->set_text_and_signal(a->text());
            } else {
                QTest::keyClicks(a, QString(step));
            }
            // After every step the text is read from scratch as a whole, and the window's state
            // must agree with that reading. A check that carries anything over from earlier edits
            // is thus caught at the step where it goes astray. The point is fixed here, which
            // relies on the fake desktop's separator being left as it starts.
            const bool whole = tallisk::is_numeric_text(
                std::u16string_view(QStringView(a->text()).utf16(), a->text().size()), u".");
            QCOMPARE(state_of(a_group), whole ? QStringLiteral("on") : QStringLiteral("off"));
        }
        // The comparison inside the loop would also pass if the window and is_numeric_text were
        // wrong in the same way, so the final state is held against the row's own answer too.
        QCOMPARE(state_of(a_group), a_state);
    }

    void typing_updates_enabling_at_each_keystroke() {
        // B is filled first so that from here on the pair group depends on A alone: each change
        // seen below comes from a keystroke in A.
        QTest::keyClicks(find_field(*form_, "b_textbox"), QStringLiteral("3"));
        QTest::keyClicks(find_field(*form_, "a_textbox"), QStringLiteral("12"));
        QCOMPARE(state_of(a_group), QStringLiteral("on"));
        QCOMPARE(state_of(pair_group), QStringLiteral("on"));

        QTest::keyClick(find_field(*form_, "a_textbox"), Qt::Key_X);
        QCOMPARE(find_field(*form_, "a_textbox")->text(), QStringLiteral("12x"));
        QCOMPARE(state_of(a_group), QStringLiteral("off"));
        QCOMPARE(state_of(pair_group), QStringLiteral("off"));
        // B's group must not flicker off with A's: a bad A affects A's group and the pair group,
        // and nothing of B's.
        QCOMPARE(state_of(b_group), QStringLiteral("on"));

        QTest::keyClick(find_field(*form_, "a_textbox"), Qt::Key_Backspace);
        QCOMPARE(state_of(a_group), QStringLiteral("on"));
        QCOMPARE(state_of(pair_group), QStringLiteral("on"));
    }

    // A change of B tests A afresh, with the separator as the locale has it now.
    void change_of_b_retests_a_with_current_separator() {
        find_field(*form_, "a_textbox")->setText(QStringLiteral("2,5"));
        QCOMPARE(state_of(a_group), QStringLiteral("off"));
        // The new separator by itself touches no text. It is the keystroke in B that makes the
        // window look at both operands again, and A's unchanged "2,5" then becomes a number.
        desktop_->separator = QStringLiteral(",");
        QTest::keyClicks(find_field(*form_, "b_textbox"), QStringLiteral("1"));
        QCOMPARE(state_of(a_group), QStringLiteral("on"));
        QCOMPARE(state_of(pair_group), QStringLiteral("on"));
    }

    void result_enabling_data() {
        QTest::addColumn<QString>("result_text");
        QTest::addColumn<QString>("result_state");
        QTest::newRow("empty") << ""
                               << "off";
        // A single blank is enough to turn the group on, whereas the same blank in an operand
        // leaves that operand's group off.
        QTest::newRow("one space") << " "
                                   << "on";
        QTest::newRow("not a number") << "abc"
                                      << "on";
        QTest::newRow("number") << "42"
                                << "on";
    }

    void result_enabling() {
        QFETCH(QString, result_text);
        QFETCH(QString, result_state);
        // Turns the group on first. Without this write the "empty" row would put an empty text
        // into an empty field and pass on the start-up state alone.
        find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("7"));
        find_field(*form_, "result_textbox")->set_text_and_signal(result_text);
        QCOMPARE(state_of(result_group), result_state);
        // The operands' groups follow the operands alone.
        QCOMPARE(state_of(a_group), QStringLiteral("off"));
        QCOMPARE(state_of(pair_group), QStringLiteral("off"));
    }

    void swap_data() {
        QTest::addColumn<QString>("a_text");
        QTest::addColumn<QString>("b_text");
        QTest::newRow("plain") << "2"
                               << "3";
        // The blanks in " 2 " and the last zero of "3.50" must arrive in the other field, which
        // shows that texts are exchanged and not numbers read and formatted again.
        QTest::newRow("verbatim") << " 2 "
                                  << "3.50";
        QTest::newRow("equal") << "7"
                               << "7";
    }

    void swap() {
        QFETCH(QString, a_text);
        QFETCH(QString, b_text);
        find_field(*form_, "a_textbox")->setText(a_text);
        find_field(*form_, "b_textbox")->setText(b_text);
        find_field(*form_, "b_textbox")->setFocus();

        // Swap is driven by its access key, not the mouse, because a mouse click could move the
        // focus to the button and the test wants to see B keep it.
        QTest::keyClick(find_field(*form_, "b_textbox"), Qt::Key_W, Qt::AltModifier);
        // The click that an access key causes arrives a little after the key event, so the first
        // comparison polls. Both fields are written by that one click, so B can then be compared
        // at once.
        QTRY_COMPARE(find_field(*form_, "a_textbox")->text(), b_text);
        QCOMPARE(find_field(*form_, "b_textbox")->text(), a_text);
        QCOMPARE(QApplication::focusWidget(), find_field(*form_, "b_textbox"));
        QCOMPARE(state_of(pair_group), QStringLiteral("on"));
    }

    // "=B" writes B's text into A, and "=A" writes A's into B. The focus column names the field
    // that was written, which ends up focused with all its text selected.
    void copy_between_operands_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("a_text");
        QTest::addColumn<QString>("b_text");
        QTest::addColumn<QString>("a_after");
        QTest::addColumn<QString>("b_after");
        QTest::addColumn<QString>("focus");

        QTest::newRow("=B") << "ab_button"
                            << "7"
                            << "12"
                            << "12"
                            << "12"
                            << "a_textbox";
        QTest::newRow("=A") << "ba_button"
                            << "7"
                            << "12"
                            << "7"
                            << "7"
                            << "b_textbox";
        // A's text counts as a number despite its blanks, so the button is on, and B receives the
        // exact characters, blanks and exponent included. An empty B is no obstacle, as "=A"
        // depends on A.
        QTest::newRow("=A verbatim") << "ba_button"
                                     << " 1E3 "
                                     << ""
                                     << " 1E3 "
                                     << " 1E3 "
                                     << "b_textbox";
        // The copy changes no character here, yet the focus and the selection must still come, so
        // they cannot hang on a change of text.
        QTest::newRow("=B, same text") << "ab_button"
                                       << "12"
                                       << "12"
                                       << "12"
                                       << "12"
                                       << "a_textbox";
    }

    void copy_between_operands() {
        QFETCH(QString, button);
        QFETCH(QString, a_text);
        QFETCH(QString, b_text);
        QFETCH(QString, a_after);
        QFETCH(QString, b_after);
        QFETCH(QString, focus);

        find_field(*form_, "a_textbox")->setText(a_text);
        find_field(*form_, "b_textbox")->setText(b_text);
        // Putting the carets at 1 clears any selection, so the full selection checked at the end
        // must be the work of the click.
        find_field(*form_, "a_textbox")->setCursorPosition(1);
        find_field(*form_, "b_textbox")->setCursorPosition(1);

        QTest::mouseClick(form_->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(find_field(*form_, "a_textbox")->text(), a_after);
        QCOMPARE(find_field(*form_, "b_textbox")->text(), b_after);
        auto* target = form_->findChild<tallisk::line_field*>(focus);
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(target->selectionStart(), 0);
        QCOMPARE(target->selectedText(), target->text());
    }

    // The buttons under test copy the result into one operand or both, leaving off spaces at the
    // ends. A starts as "1" and B as "2", so an operand the button should not touch shows its
    // starting value in the after columns.
    void set_as_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result_text");
        QTest::addColumn<QString>("a_after");
        QTest::addColumn<QString>("b_after");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("a_state");

        QTest::newRow("Set as A") << "resultseta_button"
                                  << "  42 "
                                  << "42"
                                  << "2"
                                  << "a_textbox"
                                  << "on";
        // Trimming stops at the first character that is not a space: " \t42  " loses its leading
        // space and its two trailing ones, but keeps the tab and gives "\t42".
        QTest::newRow("Set as B, spaces only trimmed") << "resultsetb_button"
                                                       << " \t42  "
                                                       << "1"
                                                       << "\t42"
                                                       << "b_textbox"
                                                       << "on";
        // With two operands written, neither takes the focus; it goes to the result field, whose
        // text is selected.
        QTest::newRow("Set as A and B") << "resultsetab_button"
                                        << " -5 "
                                        << "-5"
                                        << "-5"
                                        << "result_textbox"
                                        << "on";
        // Three spaces are text enough to enable the button, but they trim to nothing. A becomes
        // empty and its group goes off, while B keeps its "2".
        QTest::newRow("Set as A, spaces only") << "resultseta_button"
                                               << "   "
                                               << ""
                                               << "2"
                                               << "a_textbox"
                                               << "off";
    }

    void set_as() {
        QFETCH(QString, button);
        QFETCH(QString, result_text);
        QFETCH(QString, a_after);
        QFETCH(QString, b_after);
        QFETCH(QString, focus);
        QFETCH(QString, a_state);

        find_field(*form_, "a_textbox")->setText(QStringLiteral("1"));
        find_field(*form_, "b_textbox")->setText(QStringLiteral("2"));
        find_field(*form_, "result_textbox")->set_text_and_signal(result_text);

        QTest::mouseClick(form_->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(find_field(*form_, "a_textbox")->text(), a_after);
        QCOMPARE(find_field(*form_, "b_textbox")->text(), b_after);
        // Trimming applies to the copy; the result field keeps its own spaces.
        QCOMPARE(find_field(*form_, "result_textbox")->text(), result_text);
        auto* target = form_->findChild<tallisk::line_field*>(focus);
        QCOMPARE(QApplication::focusWidget(), target);
        // A line edit reports -1 as the start of the selection when nothing is selected, which is
        // what an emptied A gives. With text, selecting all starts at 0.
        QCOMPARE(target->selectionStart(), target->text().isEmpty() ? -1 : 0);
        QCOMPARE(target->selectedText(), target->text());
        // The enabling followed the write.
        QCOMPARE(state_of(a_group), a_state);
    }

    // The rows put the focus on each kind of control that can hold it through a reset. All of them
    // are in keys, which stays enabled; a control that the reset disabled could not keep the
    // focus.
    void escape_resets_and_keeps_focus_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("in A") << "a_textbox";
        QTest::newRow("in B") << "b_textbox";
        QTest::newRow("in the result") << "result_textbox";
        QTest::newRow("on a check box") << "bresult_checkbox";
        QTest::newRow("on a key") << "a7_button";
        QTest::newRow("on Quit") << "quit_button";
    }

    void escape_resets_and_keeps_focus() {
        QFETCH(QString, focus);
        find_field(*form_, "a_textbox")->setText(QStringLiteral("1"));
        find_field(*form_, "b_textbox")->setText(QStringLiteral("2"));
        find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("3"));
        // One box is ticked and the other left alone, so the checks at the end would notice a
        // reset that clears both boxes as well as one that sets them.
        find_check_box(*form_, "aresult_checkbox")->setChecked(true);
        auto* focused = form_->findChild<QWidget*>(focus);
        focused->setFocus();

        // Sent to the focused control and not to the Reset button, so this shows that Escape works
        // from wherever the user is.
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(find_field(*form_, "a_textbox")->text(), QString());
        QCOMPARE(find_field(*form_, "b_textbox")->text(), QString());
        QCOMPARE(find_field(*form_, "result_textbox")->text(), QString());
        QCOMPARE(state_of(a_group), QStringLiteral("off"));
        QCOMPARE(state_of(b_group), QStringLiteral("off"));
        QCOMPARE(state_of(pair_group), QStringLiteral("off"));
        QCOMPARE(state_of(result_group), QStringLiteral("off"));
        QCOMPARE(QApplication::focusWidget(), focused);
        QVERIFY(find_check_box(*form_, "aresult_checkbox")->isChecked());
        QVERIFY(!find_check_box(*form_, "bresult_checkbox")->isChecked());
    }

    // In a text field Enter means nothing: the window has no default button.
    void enter_in_a_field_clicks_nothing_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("in A") << "a_textbox";
        QTest::newRow("in B") << "b_textbox";
        QTest::newRow("in the result") << "result_textbox";
    }

    void enter_in_a_field_clicks_nothing() {
        QFETCH(QString, focus);
        find_field(*form_, "a_textbox")->setText(QStringLiteral("1"));
        find_field(*form_, "b_textbox")->setText(QStringLiteral("2"));
        find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("3"));
        // The spies are held by pointer because a QSignalSpy is a QObject and cannot be copied or
        // moved into a vector.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        // QAbstractButton is the common base of push buttons and check boxes, so every control
        // that could be clicked is watched, disabled ones included.
        for (QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
            spies.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        }
        auto* focused = form_->findChild<QWidget*>(focus);
        focused->setFocus();

        QTest::keyClick(focused, Qt::Key_Return);
        // The main Enter key and the keypad's have different key codes, and the keypad one also
        // carries a modifier, so each is sent on its own.
        QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::qWait(200);  // a mnemonic-style click would arrive by now
        for (const auto& spy : spies) QCOMPARE(spy->count(), 0);
        QCOMPARE(find_field(*form_, "a_textbox")->text(), QStringLiteral("1"));
        QCOMPARE(find_field(*form_, "b_textbox")->text(), QStringLiteral("2"));
        QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("3"));
    }

    // On a focused button or check box, Return and the keypad's Enter do what Space does:
    // one click of that control and of no other.
    void enter_presses_the_focused_control_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("a_after");
        QTest::addColumn<QString>("b_after");
        QTest::addColumn<bool>("a_checked");

        // With A at "1" and B at "2" at the start, Swap leaves "2" and "1"; the remaining rows
        // start from the same two texts.
        QTest::newRow("Return on Swap") << "swap_button" << int(Qt::Key_Return) << "2"
                                        << "1" << false;
        QTest::newRow("keypad Enter on Reset") << "reset_button" << int(Qt::Key_Enter) << ""
                                               << "" << false;
        QTest::newRow("Return on the A keypad's 7") << "a7_button" << int(Qt::Key_Return) << "17"
                                                    << "2" << false;
        QTest::newRow("keypad Enter on =A") << "ba_button" << int(Qt::Key_Enter) << "1"
                                            << "1" << false;
        // A click on the check box turns it on and leaves both operands as they were, so the last
        // column is the one that shows the press.
        QTest::newRow("Return on A's check box") << "aresult_checkbox" << int(Qt::Key_Return) << "1"
                                                 << "2" << true;
    }

    void enter_presses_the_focused_control() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, a_after);
        QFETCH(QString, b_after);
        QFETCH(bool, a_checked);
        find_field(*form_, "a_textbox")->setText(QStringLiteral("1"));
        // The keypad writes at A's caret, even while the key has the focus. With the caret after
        // the "1", a 7 gives "17"; at the start it would give "71".
        find_field(*form_, "a_textbox")->setCursorPosition(1);
        find_field(*form_, "b_textbox")->setText(QStringLiteral("2"));
        // Each spy is kept with its button, so the loop below can expect one click from the
        // focused control and none from the others.
        std::vector<std::pair<QAbstractButton*, std::unique_ptr<QSignalSpy>>> spies;
        for (QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
            spies.emplace_back(button,
                               std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        }
        auto* focused = form_->findChild<QAbstractButton*>(focus);
        focused->setFocus();

        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
        for (const auto& [button, spy] : spies) {
            // Read straight after the key event with no waiting: unlike an access key's click,
            // this one must have happened by the time keyClick returns.
            QCOMPARE(spy->count(), button == focused ? 1 : 0);
        }
        QCOMPARE(find_field(*form_, "a_textbox")->text(), a_after);
        QCOMPARE(find_field(*form_, "b_textbox")->text(), b_after);
        QCOMPARE(find_check_box(*form_, "aresult_checkbox")->isChecked(), a_checked);
    }

    // A held Enter is one press, as a held Space is.
    void held_enter_clicks_once() {
        find_field(*form_, "a_textbox")->setText(QStringLiteral("1"));
        find_button(*form_, "a7_button")->setFocus();
        QSignalSpy clicks(find_button(*form_, "a7_button"), &QAbstractButton::clicked);
        // Press and release are sent apart, with the repeats between them, because keyClick would
        // send both at once and leave no time in which the key is held.
        QTest::sendKeyEvent(QTest::KeyAction::Press, find_button(*form_, "a7_button"),
                            Qt::Key_Return, '\r', Qt::NoModifier);
        for (int repeat = 0; repeat < 3; ++repeat) {
            // Built by hand for its last argument, which marks the event as an auto-repeat. That
            // mark is what tells a held key from three fresh presses.
            QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                               QStringLiteral("\r"), true);
            QApplication::sendEvent(find_button(*form_, "a7_button"), &repeated);
        }
        QTest::sendKeyEvent(QTest::KeyAction::Release, find_button(*form_, "a7_button"),
                            Qt::Key_Return, '\r', Qt::NoModifier);
        QCOMPARE(clicks.count(), 1);
    }

    // Alt with a key that clicks nothing, because no control owns it or because its button
    // is disabled, types nothing into the focused field.
    void alt_keys_never_type_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");

        // Alt+A belongs to Add, which is off because B is empty. The key must be swallowed: typed
        // into A it would make "12a" and turn A's group off.
        QTest::newRow("Alt+A, Add disabled") << "a_textbox" << int(Qt::Key_A) << "a";
        QTest::newRow("Alt+M, Multiply disabled") << "b_textbox" << int(Qt::Key_M) << "m";
        QTest::newRow("Alt+Z, owned by nothing") << "a_textbox" << int(Qt::Key_Z) << "z";
        QTest::newRow("Alt+1") << "b_textbox" << int(Qt::Key_1) << "1";
        QTest::newRow("Alt+.") << "a_textbox" << int(Qt::Key_Period) << ".";
    }

    void alt_keys_never_type() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, text);
        // Only A holds a number, so every operation that needs both is disabled.
        find_field(*form_, "a_textbox")->setText(QStringLiteral("12"));
        find_field(*form_, "b_textbox")->setText(QString());
        auto* field = form_->findChild<tallisk::line_field*>(focus);
        field->setFocus();
        const QString before = field->text();
        field->setCursorPosition(static_cast<int>(before.size()));
        // Confirms the premise of the "disabled" rows. If Add were enabled, Alt+A would click it,
        // and the row would say nothing about a key without effect.
        QVERIFY(!find_button(*form_, "add_button")->isEnabled());

        QTest::keyClick(field, static_cast<Qt::Key>(key), Qt::AltModifier);
        QCOMPARE(field->text(), before);
        // The same key without Alt still types, so the event itself was a typing one.
        QTest::keyClick(field, static_cast<Qt::Key>(key), Qt::NoModifier);
        QCOMPARE(field->text(), before + text);
    }

    // A visit list begins and ends with a_textbox, so a full trip round the window is checked,
    // with the step from Quit back to A. The names are in the order of the visits.
    void tab_order_data() {
        QTest::addColumn<bool>("all_usable");
        QTest::addColumn<QStringList>("visits");

        const QStringList a_keys{"adot_button", "a0_button", "a1_button", "a2_button",
                                 "a3_button",   "a4_button", "a5_button", "a6_button",
                                 "a7_button",   "a8_button", "a9_button"};
        const QStringList b_keys{"bdot_button", "b0_button", "b1_button", "b2_button",
                                 "b3_button",   "b4_button", "b5_button", "b6_button",
                                 "b7_button",   "b8_button", "b9_button"};
        // With the fields empty, Tab passes over disabled controls. The 34 stops before the return
        // to A are the controls listed in keys, in tab order.
        QTest::newRow("fields empty")
            << false
            << (QStringList{"a_textbox"} + a_keys +
                QStringList{"arandom_button", "api_button", "aresult_checkbox", "b_textbox"} +
                b_keys +
                QStringList{"brandom_button", "bpi_button", "bresult_checkbox", "reset_button",
                            "result_textbox", "about_button", "quit_button", "a_textbox"});
        // Filling the fields adds the 35 controls of the four groups at their places in the chain:
        // 34 + 35 = 69 stops, then A again. A control added to the window needs a place here, and
        // in the row above if it is never disabled.
        QTest::newRow("everything usable")
            << true
            << (QStringList{"a_textbox"} + a_keys +
                QStringList{"anegpos_button", "arandom_button", "api_button", "ab_button",
                            "aroot_button", "aptwo_button", "apthree_button", "asine_button",
                            "acosine_button", "atangent_button", "aresult_checkbox", "b_textbox"} +
                b_keys +
                QStringList{"bnegpos_button",
                            "brandom_button",
                            "bpi_button",
                            "ba_button",
                            "broot_button",
                            "bptwo_button",
                            "bpthree_button",
                            "bsine_button",
                            "bcosine_button",
                            "btangent_button",
                            "bresult_checkbox",
                            "swap_button",
                            "reset_button",
                            "multiply_button",
                            "divide_button",
                            "add_button",
                            "subtract_button",
                            "power_button",
                            "and_button",
                            "or_button",
                            "xor_button",
                            "result_textbox",
                            "resultnegpos_button",
                            "resultseta_button",
                            "resultsetb_button",
                            "resultsetab_button",
                            "resultroot_button",
                            "resultptwo_button",
                            "resultpthree_button",
                            "resultsine_button",
                            "resultcosine_button",
                            "resulttangent_button",
                            "about_button",
                            "quit_button",
                            "a_textbox"});
    }

    void tab_order() {
        QFETCH(bool, all_usable);
        QFETCH(QStringList, visits);
        // A number in each operand and any text in the result are together enough to enable all
        // four groups.
        if (all_usable) {
            find_field(*form_, "a_textbox")->setText(QStringLiteral("1"));
            find_field(*form_, "b_textbox")->setText(QStringLiteral("2"));
            find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("3"));
        }
        find_field(*form_, "a_textbox")->setFocus();

        QStringList visited{QApplication::focusWidget()->objectName()};
        // Starts at 1 because the first entry is where the focus already stands. A list of 35
        // names therefore takes 34 presses.
        for (int step = 1; step < visits.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, visits);

        // And back again.
        QStringList back{QApplication::focusWidget()->objectName()};
        for (int step = 1; step < visits.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            // The backward walk meets the controls in reverse, so each name goes to the front; the
            // finished list can then be compared with the same visits. The walk can start at once
            // because the forward one ended in A.
            back.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(back, visits);
    }

    // Each row ties a letter to its button. The letter is not always the first of the name: N is
    // for AND, R for OR and B for About, as A and the others are taken or avoided.
    void access_keys_click_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("operands_numeric");
        QTest::addColumn<int>("clicks");

        QTest::newRow("Alt+M") << int(Qt::Key_M) << "multiply_button" << true << 1;
        QTest::newRow("Alt+D") << int(Qt::Key_D) << "divide_button" << true << 1;
        QTest::newRow("Alt+A") << int(Qt::Key_A) << "add_button" << true << 1;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << "subtract_button" << true << 1;
        QTest::newRow("Alt+P") << int(Qt::Key_P) << "power_button" << true << 1;
        QTest::newRow("Alt+N") << int(Qt::Key_N) << "and_button" << true << 1;
        QTest::newRow("Alt+R") << int(Qt::Key_R) << "or_button" << true << 1;
        QTest::newRow("Alt+X") << int(Qt::Key_X) << "xor_button" << true << 1;
        QTest::newRow("Alt+W") << int(Qt::Key_W) << "swap_button" << true << 1;
        // About does not depend on the operands, so its key must work with both fields empty.
        QTest::newRow("Alt+B") << int(Qt::Key_B) << "about_button" << false << 1;
        QTest::newRow("Alt+A, Add disabled") << int(Qt::Key_A) << "add_button" << false << 0;
        QTest::newRow("Alt+X, XOR disabled") << int(Qt::Key_X) << "xor_button" << false << 0;
        QTest::newRow("Alt+W, Swap disabled") << int(Qt::Key_W) << "swap_button" << false << 0;
    }

    void access_keys_click() {
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(bool, operands_numeric);
        QFETCH(int, clicks);

        if (operands_numeric) {
            find_field(*form_, "a_textbox")->setText(QStringLiteral("6"));
            find_field(*form_, "b_textbox")->setText(QStringLiteral("3"));
        }
        QSignalSpy clicked(form_->findChild<QPushButton*>(button), &QPushButton::clicked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        if (clicks > 0) {
            // Waits for the click, which comes some time after the key event. The rows that expect
            // none need a fixed wait instead, since no event marks a click that does not come.
            QTRY_COMPARE(clicked.count(), clicks);
        } else {
            QTest::qWait(300);  // an access-key click would have arrived by now
            QCOMPARE(clicked.count(), 0);
        }
    }

    void access_keys_focus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("caret");

        // The A field's caret stands at 2 with nothing selected, and stays there.
        QTest::newRow("Alt+U from B") << int(Qt::Key_U) << "b_textbox"
                                      << "a_textbox"
                                      << "" << 2;
        QTest::newRow("Alt+U from a key of the A frame") << int(Qt::Key_U) << "a7_button"
                                                         << "a_textbox"
                                                         << "" << 2;
        // B has been given "678" and its caret was not moved, so it stands at the end, position 3.
        // Like A, B is focused without being selected.
        QTest::newRow("Alt+E from A") << int(Qt::Key_E) << "a_textbox"
                                      << "b_textbox"
                                      << "" << 3;
        // The result field differs from the operands: arriving there selects its whole text, "42",
        // which puts the caret at 2.
        QTest::newRow("Alt+F from A") << int(Qt::Key_F) << "a_textbox"
                                      << "result_textbox"
                                      << "42" << 2;
    }

    void access_keys_focus() {
        QFETCH(int, key);
        QFETCH(QString, from);
        QFETCH(QString, field);
        QFETCH(QString, selected);
        QFETCH(int, caret);

        find_field(*form_, "a_textbox")->setText(QStringLiteral("12345"));
        find_field(*form_, "a_textbox")->setCursorPosition(2);
        find_field(*form_, "b_textbox")->setText(QStringLiteral("678"));
        find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("42"));
        auto* start = form_->findChild<QWidget*>(from);
        start->setFocus();

        QTest::keyClick(start, Qt::Key(key), Qt::AltModifier);
        auto* target = form_->findChild<tallisk::line_field*>(field);
        // The access key may move the focus after the key event has returned, so this check polls
        // and the selection is read once the focus is there.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QCOMPARE(target->selectedText(), selected);
        QCOMPARE(target->cursorPosition(), caret);
    }

    // Clicking a frame, on its caption or on an empty spot inside it, has the effect of that
    // frame's access key: the focus goes to its field, an operand keeps its caret, and the result
    // is selected. The points are in the frame's own coordinates and must not fall on a child
    // control, so a change of layout may call for new ones.
    void frame_click_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("caret");

        QTest::newRow("caption of A") << "a_frame" << QPoint(20, 6) << "b_textbox"
                                      << "a_textbox"
                                      << "" << 2;
        QTest::newRow("empty area of A") << "a_frame" << QPoint(200, 190) << "result_textbox"
                                         << "a_textbox"
                                         << "" << 2;
        QTest::newRow("caption of B") << "b_frame" << QPoint(20, 6) << "a_textbox"
                                      << "b_textbox"
                                      << "" << 3;
        QTest::newRow("caption of the result") << "result_frame" << QPoint(20, 6) << "a_textbox"
                                               << "result_textbox"
                                               << "42" << 2;
        QTest::newRow("empty area of the result")
            << "result_frame" << QPoint(500, 60) << "b7_button"
            << "result_textbox"
            << "42" << 2;
    }

    void frame_click() {
        QFETCH(QString, frame);
        QFETCH(QPoint, at);
        QFETCH(QString, from);
        QFETCH(QString, field);
        QFETCH(QString, selected);
        QFETCH(int, caret);

        find_field(*form_, "a_textbox")->setText(QStringLiteral("12345"));
        find_field(*form_, "a_textbox")->setCursorPosition(2);
        find_field(*form_, "b_textbox")->setText(QStringLiteral("678"));
        find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("42"));
        // Moves the caret off the end and clears any selection, so the "42" selected with the
        // caret at 2 must come from the click.
        find_field(*form_, "result_textbox")->setCursorPosition(1);
        form_->findChild<QWidget*>(from)->setFocus();

        QTest::mouseClick(form_->findChild<QGroupBox*>(frame), Qt::LeftButton, {}, at);
        auto* target = form_->findChild<tallisk::line_field*>(field);
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(target->selectedText(), selected);
        QCOMPARE(target->cursorPosition(), caret);
    }

    // The same spot as the "caption of A" row, with the other mouse button: the focus has to stay
    // in B.
    void frame_ignores_right_button() {
        find_field(*form_, "b_textbox")->setFocus();
        QTest::mouseClick(find_frame(*form_, "a_frame"), Qt::RightButton, {}, QPoint(20, 6));
        QCOMPARE(QApplication::focusWidget(), find_field(*form_, "b_textbox"));
    }

    void click_in_operand_selects_all_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("from");
        QTest::newRow("A, from B") << "a_textbox"
                                   << "b_textbox";
        // The field has the focus before the click, so selecting on focus arrival would not be
        // enough; the click itself must select.
        QTest::newRow("A, already focused") << "a_textbox"
                                            << "a_textbox";
        QTest::newRow("B, from a key") << "b_textbox"
                                       << "a7_button";
    }

    void click_in_operand_selects_all() {
        QFETCH(QString, field);
        QFETCH(QString, from);
        auto* target = form_->findChild<tallisk::line_field*>(field);
        target->setText(QStringLiteral("12345"));
        // Leaves the caret at the end with nothing selected, so a full selection afterwards is due
        // to the click.
        target->setCursorPosition(5);
        form_->findChild<QWidget*>(from)->setFocus();

        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(12, 12));
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(target->selectedText(), QStringLiteral("12345"));
        // Typing replaces what is selected, so the field ends as "7" and not "123457". This shows
        // what the selection is for: click and type a new number.
        QTest::keyClick(target, Qt::Key_7);
        QCOMPARE(target->text(), QStringLiteral("7"));
    }

    // A keypad key takes the focus when clicked; the operand keeps what it had selected.
    void operand_keeps_selection_while_a_key_has_focus() {
        find_field(*form_, "a_textbox")->setText(QStringLiteral("12345"));
        find_field(*form_, "a_textbox")->setFocus();
        // Takes three characters from position 1, "234" of "12345", which leaves the caret at 4. A
        // part is selected on purpose: with the whole text, a field that selects all again would
        // look the same.
        find_field(*form_, "a_textbox")->setSelection(1, 3);
        // The check box takes the focus on a click and writes nothing, so the field's own
        // keeping of its selection is all that is seen.
        QTest::mouseClick(find_check_box(*form_, "aresult_checkbox"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), find_check_box(*form_, "aresult_checkbox"));
        QCOMPARE(find_field(*form_, "a_textbox")->selectedText(), QStringLiteral("234"));
        QCOMPARE(find_field(*form_, "a_textbox")->cursorPosition(), 4);
    }

    // Each row is a way for the focus to reach the result field. All must end with the text
    // selected from its start, although the caret was first put in the middle.
    void result_selected_on_every_arrival_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("given by a handler") << "setFocus";
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("Backtab") << "Backtab";
        QTest::newRow("window active again") << "reactivate";
    }

    void result_selected_on_every_arrival() {
        QFETCH(QString, how);
        find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("1234"));
        // Setting the caret clears the selection; otherwise one left from the write could pass for
        // one made on arrival.
        find_field(*form_, "result_textbox")->setCursorPosition(2);

        if (how == "setFocus") {
            find_field(*form_, "result_textbox")->setFocus();
        } else if (how == "Tab") {
            find_button(*form_, "reset_button")
                ->setFocus();  // the operations between them are disabled
            QTest::keyClick(find_button(*form_, "reset_button"), Qt::Key_Tab);
        } else if (how == "Backtab") {
            // The sign button directly follows the result field in the tab order and is enabled
            // because the result holds text, so one Backtab from it leads to the field.
            find_button(*form_, "resultnegpos_button")->setFocus();
            QTest::keyClick(find_button(*form_, "resultnegpos_button"), Qt::Key_Backtab);
        } else {
            find_field(*form_, "result_textbox")->setFocus();
            // Clears the selection that the focus has just made. The check made while the other
            // window is active then proves that nothing is selected until this window comes back.
            find_field(*form_, "result_textbox")->setCursorPosition(2);
            QWidget other;
            other.show();
            QVERIFY(tallisk_test::activate(&other));
            QCOMPARE(find_field(*form_, "result_textbox")->selectedText(), QString());
            QVERIFY(tallisk_test::activate(form_.get()));
        }
        QCOMPARE(QApplication::focusWidget(), find_field(*form_, "result_textbox"));
        QCOMPARE(find_field(*form_, "result_textbox")->selectionStart(), 0);
        QCOMPARE(find_field(*form_, "result_textbox")->selectedText(), QStringLiteral("1234"));
    }

    void result_is_read_only_but_usable() {
        find_field(*form_, "result_textbox")->set_text_and_signal(QStringLiteral("42"));
        // Different from the result's text, so that a paste which got through would show, and so
        // that the copy at the end has something to overwrite.
        QApplication::clipboard()->setText(QStringLiteral("99"));

        QTest::mouseClick(find_field(*form_, "result_textbox"), Qt::LeftButton, {}, QPoint(30, 12));
        QCOMPARE(QApplication::focusWidget(), find_field(*form_, "result_textbox"));
        // Typing, both deleting keys and a paste are tried in turn and the text is compared once
        // after them; none may change the "42".
        QTest::keyClicks(find_field(*form_, "result_textbox"), QStringLiteral("7x"));
        QTest::keyClick(find_field(*form_, "result_textbox"), Qt::Key_Backspace);
        QTest::keyClick(find_field(*form_, "result_textbox"), Qt::Key_Delete);
        QTest::keyClick(find_field(*form_, "result_textbox"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(find_field(*form_, "result_textbox")->text(), QStringLiteral("42"));

        // Takes one character from position 1, so copying must put "2" on the clipboard. Read-only
        // bars changes but not selecting or copying.
        find_field(*form_, "result_textbox")->setSelection(1, 1);
        QTest::keyClick(find_field(*form_, "result_textbox"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2"));
    }

    void quit_closes_every_window_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Quit button") << "click";
        QTest::newRow("Alt+Q") << "Alt+Q";
        QTest::newRow("close box") << "close";
    }

    // A second, unrelated window stands open in each row, to show that leaving the calculator
    // closes the others with it and not just its own window.
    void quit_closes_every_window() {
        QFETCH(QString, how);
        QWidget other_window;
        other_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other_window));
        // Showing the other window may have taken the activation away, and the Alt+Q row needs a
        // focus widget to send its key to.
        QVERIFY(tallisk_test::activate(form_.get()));

        if (how == "click") {
            QTest::mouseClick(find_button(*form_, "quit_button"), Qt::LeftButton);
        } else if (how == "Alt+Q") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
        } else {
            form_->close();
        }
        // Polls because the access key's click comes late. By the time the form is hidden the
        // other window must be gone too, so the next check does not wait.
        QTRY_VERIFY(!form_->isVisible());
        QVERIFY(!other_window.isVisible());
    }

private:
    // Digits across several of the number check's marks.
    static QString long_number() {
        QString text;
        for (int i = 0; i < 3 * 4096 + 123; ++i) text += QChar(u'0' + i % 10);
        return text;
    }

    // "on" or "off" when the whole group agrees, else each control's state.
    QString state_of(const name_list& names) const {
        QStringList states;
        int enabled = 0;
        for (const char* name : names) {
            auto* widget = form_->findChild<QWidget*>(QLatin1String(name));
            // An unknown name is reported by name and not skipped, so a renamed control fails the
            // tests that list it instead of dropping out of them.
            if (widget == nullptr) return QStringLiteral("missing ") + name;
            enabled += widget->isEnabled() ? 1 : 0;
            states.append(QLatin1String(name) + (widget->isEnabled() ? ":on" : ":off"));
        }
        // Stands before the test for zero, so an empty group would count as "on".
        if (enabled == static_cast<int>(names.size())) return QStringLiteral("on");
        if (enabled == 0) return QStringLiteral("off");
        return states.join(' ');
    }

    // Declared before form_ because members are destroyed in reverse order: should a form still
    // exist at the end, it goes before the desktop it was built on.
    std::unique_ptr<tallisk_test::fake_desktop> desktop_;
    std::unique_ptr<tallisk::main_form> form_;
    tallisk_test::modal_watchdog watchdog_;
};

// Supplies main: it creates the application object, runs the slots of the class and returns the
// number of failures. The moc output is included below because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(main_form_behaviour_test)
#include "main_form_behaviour_test.moc"
