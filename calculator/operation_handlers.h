#pragma once

#include <cstddef>
#include <functional>

class QWidget;

namespace Ui {
class main_form;
}

namespace tallisk {

class desktop;
struct operand_side;

// The 29 operation handlers of the main window. Every handler runs the same frame: read,
// convert, compute, write the target field as the last action, all under a trap that
// reports a run-time error instead; then the closing focus step, the same after a failure.
class operation_handlers {
public:
    // Connects every operation button among the window's controls to its handler. The result
    // field's focus handler is run where the focus step finds the result field focused already.
    operation_handlers(QWidget& window, Ui::main_form& controls, const operand_side& side_a,
                       const operand_side& side_b, desktop& desktop,
                       std::function<void()> result_textbox_GotFocus);

    void multiply_button_Click();
    void divide_button_Click();
    void add_button_Click();
    void subtract_button_Click();
    void power_button_Click();
    void and_button_Click();
    void or_button_Click();
    void xor_button_Click();

    void anegpos_button_Click();
    void aroot_button_Click();
    void aptwo_button_Click();
    void apthree_button_Click();
    void asine_button_Click();
    void acosine_button_Click();
    void atangent_button_Click();

    void bnegpos_button_Click();
    void broot_button_Click();
    void bptwo_button_Click();
    void bpthree_button_Click();
    void bsine_button_Click();
    void bcosine_button_Click();
    void btangent_button_Click();

    void resultnegpos_button_Click();
    void resultroot_button_Click();
    void resultptwo_button_Click();
    void resultpthree_button_Click();
    void resultsine_button_Click();
    void resultcosine_button_Click();
    void resulttangent_button_Click();

private:
    // Runs the operation of the table entry at this index.
    void run(std::size_t entry_index);

    QWidget& window_;
    Ui::main_form& controls_;
    const operand_side& side_a_;
    const operand_side& side_b_;
    desktop& desktop_;
    std::function<void()> result_textbox_GotFocus_;
};

}  // namespace tallisk
