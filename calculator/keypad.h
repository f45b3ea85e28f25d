#pragma once

#include <array>

#include <QObject>

#include "operand_side.h"
#include "random_draw.h"
#include "platform/clock_and_locale.h"

namespace tallisk {

// Both operand keypads (digits, ".", Pi, Random). Each key types into its own side's field
// and focuses it; the named handlers only pick the side and key.
class keypad_handlers : public QObject {
    Q_OBJECT

public:
    // `testnumber_textbox`: the hidden "1.1" field from which "." learns the separator.
    keypad_handlers(const operand_side& side_a, const operand_side& side_b,
                    const line_field& testnumber_textbox, clock_and_locale& desktop,
                    QObject* parent = nullptr);

    void a0_button_Click();
    void a1_button_Click();
    void a2_button_Click();
    void a3_button_Click();
    void a4_button_Click();
    void a5_button_Click();
    void a6_button_Click();
    void a7_button_Click();
    void a8_button_Click();
    void a9_button_Click();
    void adot_button_Click();
    void api_button_Click();
    void arandom_button_Click();

    void b0_button_Click();
    void b1_button_Click();
    void b2_button_Click();
    void b3_button_Click();
    void b4_button_Click();
    void b5_button_Click();
    void b6_button_Click();
    void b7_button_Click();
    void b8_button_Click();
    void b9_button_Click();
    void bdot_button_Click();
    void bpi_button_Click();
    void brandom_button_Click();

private:
    void type_character(const operand_side& side, const QString& character);
    void digit_key(const operand_side& side, int digit);
    void dot_key(const operand_side& side);
    void pi_key(const operand_side& side);
    void random_key(const operand_side& side);

    // One side's named handlers; digits indexed by digit.
    using handler = void (keypad_handlers::*)();
    struct side_handlers {
        std::array<handler, 10> digits;
        handler dot;
        handler pi;
        handler random;
    };
    void connect_side(const operand_side& side, const side_handlers& handlers);

    operand_side side_a_;
    operand_side side_b_;
    const line_field& testnumber_textbox_;
    clock_and_locale& desktop_;
    // Shared by both keypads, as the platform has one.
    random_draw generator_;
};

}  // namespace tallisk
