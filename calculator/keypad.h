#pragma once

#include <array>

#include <QObject>

#include "operand_side.h"
#include "random_draw.h"
#include "platform/clock_and_locale.h"

class QLineEdit;

namespace tallisk {

// The keypads of the two operand frames: ten digit keys, ".", Pi and Random on each side.
// Every key writes only into the field of its own side and leaves that field with the focus.
// Both sides run the same routines; the named handlers only pick the side and the key.
class keypad_handlers : public QObject {
    Q_OBJECT

public:
    // Connects the keys of both sides to their handlers. `testnumber_textbox` is the main
    // window's hidden field holding "1.1", from which the "." keys learn the separator.
    keypad_handlers(const operand_side& side_a, const operand_side& side_b,
                    const QLineEdit& testnumber_textbox, clock_and_locale& desktop,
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
    // The routines shared by both sides.
    void type_character(const operand_side& side, const QString& character);
    void digit_key(const operand_side& side, int digit);
    void dot_key(const operand_side& side);
    void pi_key(const operand_side& side);
    void random_key(const operand_side& side);

    // The named handlers of one side's keys, the digits indexed by the digit.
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
    const QLineEdit& testnumber_textbox_;
    clock_and_locale& desktop_;
    // One generator for both keypads, as the platform has one.
    random_draw generator_;
};

}  // namespace tallisk
