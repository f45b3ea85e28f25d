/*
 * Collects the controls of one operand's side of the window into an `operand_side`, finding them
 * by object names built from a one-letter prefix. The lookups go through `required_child`, so a
 * missing control ends the program at once and the returned pointers are not null.
 */
#include "operand_side.h"

#include <QCheckBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "entry_field.h"

namespace tallisk {
namespace {

// The child must match both the name and the type: a control of another class under the right name
// counts as missing. `findChild` also searches nested children, so frames between window and
// control do not matter.
template <typename control>
control* required_child(QWidget& window, const QString& name) {
    auto* found = window.findChild<control*>(name);
    if (found == nullptr) qFatal("The window has no control %s", qPrintable(name));
    return found;
}

}  // namespace

operand_side find_operand_side(QWidget& window, QChar prefix) {
    const auto name = [prefix](const char* rest) { return prefix + QLatin1String(rest); };
    // The copy button's name joins the two sides: `ab_button` in the A frame, `ba_button` in B.
    const QChar other = prefix == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');

    operand_side side;
    side.textbox = required_child<entry_field>(window, name("_textbox"));
    side.result_checkbox = required_child<QCheckBox>(window, name("result_checkbox"));
    // The index is the digit itself: with prefix `a`, entry 7 is `a7_button`.
    for (int digit = 0; digit < 10; ++digit) {
        side.digit_buttons[digit] = required_child<QPushButton>(
            window, prefix + QString::number(digit) + QLatin1String("_button"));
    }
    side.dot_button = required_child<QPushButton>(window, name("dot_button"));
    side.pi_button = required_child<QPushButton>(window, name("pi_button"));
    side.random_button = required_child<QPushButton>(window, name("random_button"));
    // Prefix `a` gives `ab_button`, and `b` gives `ba_button`.
    side.copy_button =
        required_child<QPushButton>(window, QString(prefix) + other + QLatin1String("_button"));
    side.negpos_button = required_child<QPushButton>(window, name("negpos_button"));
    side.root_button = required_child<QPushButton>(window, name("root_button"));
    side.ptwo_button = required_child<QPushButton>(window, name("ptwo_button"));
    side.pthree_button = required_child<QPushButton>(window, name("pthree_button"));
    side.sine_button = required_child<QPushButton>(window, name("sine_button"));
    side.cosine_button = required_child<QPushButton>(window, name("cosine_button"));
    side.tangent_button = required_child<QPushButton>(window, name("tangent_button"));
    return side;
}

}  // namespace tallisk
