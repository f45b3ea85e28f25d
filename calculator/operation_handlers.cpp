#include "operation_handlers.h"

#include <array>
#include <string>
#include <utility>
#include <variant>

#include <QCheckBox>
#include <QPushButton>

#include "failure_report.h"
#include "field_numbers.h"
#include "field_transfer.h"
#include "operand_side.h"
#include "compute/operations.h"
#include "compute/run_time_error.h"
#include "linefield/line_field.h"
#include "platform/desktop.h"

namespace tallisk {
namespace {

using ui = operation_controls;
using side = operand_side;

// Which field(s) an operation reads.
enum class operation_input { a_and_b, a, b, result };

// An operation button: among the window's controls, or in the operand frame it reads.
struct button_place {
    QPushButton* ui::*window_button = nullptr;
    QPushButton* operand_side::*side_button = nullptr;

    constexpr button_place(QPushButton* ui::*button) : window_button(button) {}
    constexpr button_place(QPushButton* operand_side::*button) : side_button(button) {}
    constexpr bool operator==(const button_place&) const = default;
};

// One operation button: its computation, input, failure-box caption, and whether the side's
// "Display as final result" box decides where the outcome goes.
struct operation_entry {
    button_place button;
    void (operation_handlers::*handler)();
    const char* caption;
    operation_input input;
    std::variant<binary_operation, unary_function> computation;
    bool follows_result_checkbox;
};

using enum operation_input;
using enum binary_operation;
using enum unary_function;

// clang-format off
constexpr std::array<operation_entry, 29> operation_table{{
    {&ui::multiply_button, &operation_handlers::multiply_button_Click,"Multiply",                  a_and_b, multiply,            false},
    {&ui::divide_button, &operation_handlers::divide_button_Click,"Divide",                    a_and_b, divide,              false},
    {&ui::add_button, &operation_handlers::add_button_Click,"Add",                       a_and_b, add,                 false},
    {&ui::subtract_button, &operation_handlers::subtract_button_Click,"Subtract",                  a_and_b, subtract,            false},
    {&ui::power_button, &operation_handlers::power_button_Click,"Power",                     a_and_b, power,               false},
    {&ui::and_button, &operation_handlers::and_button_Click,"AND",                       a_and_b, bit_and,             false},
    {&ui::or_button, &operation_handlers::or_button_Click,"OR",                        a_and_b, bit_or,              false},
    {&ui::xor_button, &operation_handlers::xor_button_Click,"XOR",                       a_and_b, bit_xor,             false},

    {&side::negpos_button, &operation_handlers::anegpos_button_Click,"A: Negative/Positive",      a,       change_sign,         false},
    {&side::root_button, &operation_handlers::aroot_button_Click,"Root of A",                 a,       square_root,         true},
    {&side::ptwo_button, &operation_handlers::aptwo_button_Click,"A^2",                       a,       square,              true},
    {&side::pthree_button, &operation_handlers::apthree_button_Click,"A^3",                       a,       cube,                true},
    {&side::sine_button, &operation_handlers::asine_button_Click,"Sine A",                    a,       sine,                true},
    {&side::cosine_button, &operation_handlers::acosine_button_Click,"Cosine A",                  a,       cosine,              true},
    {&side::tangent_button, &operation_handlers::atangent_button_Click,"Tangent A",                 a,       tangent,             true},

    {&side::negpos_button, &operation_handlers::bnegpos_button_Click,"B: Negative/Positive",      b,       change_sign,         false},
    {&side::root_button, &operation_handlers::broot_button_Click,"Root of B",                 b,       square_root,         true},
    {&side::ptwo_button, &operation_handlers::bptwo_button_Click,"B^2",                       b,       square,              true},
    {&side::pthree_button, &operation_handlers::bpthree_button_Click,"B^3",                       b,       cube,                true},
    {&side::sine_button, &operation_handlers::bsine_button_Click,"Sine B",                    b,       sine,                true},
    {&side::cosine_button, &operation_handlers::bcosine_button_Click,"Cosine B",                  b,       cosine,              true},
    {&side::tangent_button, &operation_handlers::btangent_button_Click,"Tangent B",                 b,       tangent,             true},

    {&ui::resultnegpos_button, &operation_handlers::resultnegpos_button_Click,"Result: Negative/Positive", result,  change_sign,         false},
    {&ui::resultroot_button, &operation_handlers::resultroot_button_Click,"Root of the result",        result,  decimal_square_root, false},
    {&ui::resultptwo_button, &operation_handlers::resultptwo_button_Click,"Result^2",                  result,  square,              false},
    {&ui::resultpthree_button, &operation_handlers::resultpthree_button_Click,"Result^3",                  result,  cube,                false},
    {&ui::resultsine_button, &operation_handlers::resultsine_button_Click,"Sine Result",               result,  sine,                false},
    {&ui::resultcosine_button, &operation_handlers::resultcosine_button_Click,"Cosine Result",             result,  cosine,              false},
    {&ui::resulttangent_button, &operation_handlers::resulttangent_button_Click,"Tangent Result",            result,  tangent,             false},
}};
// clang-format on

// Compile-time lookup, so a handler for a button without an entry does not build.
consteval std::size_t entry_index(button_place button, operation_input input = a_and_b) {
    for (std::size_t index = 0; index < operation_table.size(); ++index) {
        const operation_entry& entry = operation_table[index];
        if (entry.button == button && (button.side_button == nullptr || entry.input == input))
            return index;
    }
    throw "the button has no entry in the operation table";
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

operation_handlers::operation_handlers(QWidget& window, const operation_controls& controls,
                                       const operand_side& side_a, const operand_side& side_b,
                                       desktop& desktop,
                                       std::function<void()> result_textbox_GotFocus)
    : window_(window),
      controls_(controls),
      side_a_(side_a),
      side_b_(side_b),
      desktop_(desktop),
      result_textbox_GotFocus_(std::move(result_textbox_GotFocus)) {
    for (const operation_entry& entry : operation_table) {
        QPushButton* button = entry.button.window_button
                                  ? controls.*entry.button.window_button
                                  : (entry.input == a ? side_a : side_b).*entry.button.side_button;
        QObject::connect(button, &QPushButton::clicked, &window,
                         [this, handler = entry.handler] { (this->*handler)(); });
    }
}

void operation_handlers::run(std::size_t entry_index) {
    const operation_entry& entry = operation_table[entry_index];
    const operand_side* side = entry.input == a ? &side_a_ : entry.input == b ? &side_b_ : nullptr;
    // Read twice (outcome and focus); the modal failure box means it cannot change between.
    const auto outcome_field = [&]() -> line_field* {
        if (side == nullptr) return controls_.result_textbox;
        if (entry.follows_result_checkbox && side->result_checkbox->isChecked())
            return controls_.result_textbox;
        return side->textbox;
    };

    try {
        line_field* target = outcome_field();
        const QString separator_text = desktop_.decimal_separator();
        const std::string separator = utf8(separator_text);
        const number_value outcome = std::visit(
            [&](auto computation) -> number_value {
                if constexpr (std::is_same_v<decltype(computation), binary_operation>) {
                    return apply_binary_operation(computation, utf8(side_a_.textbox->text()),
                                                  utf8(side_b_.textbox->text()), separator);
                } else {
                    const line_field* input = side ? side->textbox : controls_.result_textbox;
                    return apply_unary_function(computation, utf8(input->text()), separator);
                }
            },
            entry.computation);
        target->set_text_and_signal(field_text_of(outcome, separator_text));  // the last action
    } catch (const run_time_error& error) {
        report_operation_failure(desktop_, &window_, error.number(),
                                 QString::fromUtf8(entry.caption));
    }

    line_field* focus_field = outcome_field();
    if (focus_field == controls_.result_textbox) {
        // Already focused (e.g. via an access key): run the focus handler to select all.
        if (focus_field->hasFocus()) {
            result_textbox_GotFocus_();
        } else {
            focus_field->setFocus();
        }
    } else {
        select_all_and_focus(*focus_field);
    }
}

void operation_handlers::multiply_button_Click() {
    run(entry_index(&ui::multiply_button));
}
void operation_handlers::divide_button_Click() {
    run(entry_index(&ui::divide_button));
}
void operation_handlers::add_button_Click() {
    run(entry_index(&ui::add_button));
}
void operation_handlers::subtract_button_Click() {
    run(entry_index(&ui::subtract_button));
}
void operation_handlers::power_button_Click() {
    run(entry_index(&ui::power_button));
}
void operation_handlers::and_button_Click() {
    run(entry_index(&ui::and_button));
}
void operation_handlers::or_button_Click() {
    run(entry_index(&ui::or_button));
}
void operation_handlers::xor_button_Click() {
    run(entry_index(&ui::xor_button));
}
void operation_handlers::anegpos_button_Click() {
    run(entry_index(&side::negpos_button, a));
}
void operation_handlers::aroot_button_Click() {
    run(entry_index(&side::root_button, a));
}
void operation_handlers::aptwo_button_Click() {
    run(entry_index(&side::ptwo_button, a));
}
void operation_handlers::apthree_button_Click() {
    run(entry_index(&side::pthree_button, a));
}
void operation_handlers::asine_button_Click() {
    run(entry_index(&side::sine_button, a));
}
void operation_handlers::acosine_button_Click() {
    run(entry_index(&side::cosine_button, a));
}
void operation_handlers::atangent_button_Click() {
    run(entry_index(&side::tangent_button, a));
}
void operation_handlers::bnegpos_button_Click() {
    run(entry_index(&side::negpos_button, b));
}
void operation_handlers::broot_button_Click() {
    run(entry_index(&side::root_button, b));
}
void operation_handlers::bptwo_button_Click() {
    run(entry_index(&side::ptwo_button, b));
}
void operation_handlers::bpthree_button_Click() {
    run(entry_index(&side::pthree_button, b));
}
void operation_handlers::bsine_button_Click() {
    run(entry_index(&side::sine_button, b));
}
void operation_handlers::bcosine_button_Click() {
    run(entry_index(&side::cosine_button, b));
}
void operation_handlers::btangent_button_Click() {
    run(entry_index(&side::tangent_button, b));
}
void operation_handlers::resultnegpos_button_Click() {
    run(entry_index(&ui::resultnegpos_button));
}
void operation_handlers::resultroot_button_Click() {
    run(entry_index(&ui::resultroot_button));
}
void operation_handlers::resultptwo_button_Click() {
    run(entry_index(&ui::resultptwo_button));
}
void operation_handlers::resultpthree_button_Click() {
    run(entry_index(&ui::resultpthree_button));
}
void operation_handlers::resultsine_button_Click() {
    run(entry_index(&ui::resultsine_button));
}
void operation_handlers::resultcosine_button_Click() {
    run(entry_index(&ui::resultcosine_button));
}
void operation_handlers::resulttangent_button_Click() {
    run(entry_index(&ui::resulttangent_button));
}

}  // namespace tallisk
