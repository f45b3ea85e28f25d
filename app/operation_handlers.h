#pragma once

class QPushButton;

namespace Ui {
class main_form;
}

namespace tallisk {

class main_form;

// The 29 operation handlers of the main window. Every handler runs the same frame: read,
// convert, compute, write the target field as the last action, all under a trap that
// reports a run-time error instead; then the closing focus step, the same after a failure.
class operation_handlers {
public:
    // Connects every operation button of the window to its handler.
    explicit operation_handlers(main_form& form);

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
    // Runs the operation of the table entry for the given button.
    void run(QPushButton* Ui::main_form::*button);

    main_form& form_;
};

}  // namespace tallisk
