#pragma once

#include <cstddef>
#include <functional>

class QPushButton;
class QWidget;

namespace tallisk {

class desktop;
class line_field;
struct operand_side;

// The result field and the operation buttons outside the operand frames (those are in
// operand_side), under the window's names.
struct operation_controls {
    line_field* result_textbox = nullptr;

    QPushButton* multiply_button = nullptr;
    QPushButton* divide_button = nullptr;
    QPushButton* add_button = nullptr;
    QPushButton* subtract_button = nullptr;
    QPushButton* power_button = nullptr;
    QPushButton* and_button = nullptr;
    QPushButton* or_button = nullptr;
    QPushButton* xor_button = nullptr;

    QPushButton* resultnegpos_button = nullptr;
    QPushButton* resultroot_button = nullptr;
    QPushButton* resultptwo_button = nullptr;
    QPushButton* resultpthree_button = nullptr;
    QPushButton* resultsine_button = nullptr;
    QPushButton* resultcosine_button = nullptr;
    QPushButton* resulttangent_button = nullptr;
};

// The main window's 29 operation handlers: read, convert, compute and write the target last,
// reporting a run-time error instead; then the same focus step either way.
class operation_handlers {
public:
    // Connects every button; the result field's focus handler runs if it is already focused.
    operation_handlers(QWidget& window, const operation_controls& controls,
                       const operand_side& side_a, const operand_side& side_b, desktop& desktop,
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
    void run(std::size_t entry_index);

    QWidget& window_;
    operation_controls controls_;
    const operand_side& side_a_;
    const operand_side& side_b_;
    desktop& desktop_;
    std::function<void()> result_textbox_GotFocus_;
};

}  // namespace tallisk
