#include "keypad.h"

#include <utility>

#include <QPushButton>
#include <QString>

#include "decimal_key.h"
#include "field_numbers.h"
#include "field_transfer.h"
#include "linefield/line_field.h"

namespace tallisk {
namespace {

// The Pi keys write this 15-digit constant, not the full-precision value of pi.
constexpr double pi_key_value = 3.14159265358979;

}  // namespace

keypad_handlers::keypad_handlers(const operand_side& side_a, const operand_side& side_b,
                                 const line_field& testnumber_textbox, clock_and_locale& desktop,
                                 QObject* parent)
    : QObject(parent),
      side_a_(side_a),
      side_b_(side_b),
      testnumber_textbox_(testnumber_textbox),
      desktop_(desktop) {
    static constexpr side_handlers a_handlers{
        {&keypad_handlers::a0_button_Click, &keypad_handlers::a1_button_Click,
         &keypad_handlers::a2_button_Click, &keypad_handlers::a3_button_Click,
         &keypad_handlers::a4_button_Click, &keypad_handlers::a5_button_Click,
         &keypad_handlers::a6_button_Click, &keypad_handlers::a7_button_Click,
         &keypad_handlers::a8_button_Click, &keypad_handlers::a9_button_Click},
        &keypad_handlers::adot_button_Click,
        &keypad_handlers::api_button_Click,
        &keypad_handlers::arandom_button_Click};
    static constexpr side_handlers b_handlers{
        {&keypad_handlers::b0_button_Click, &keypad_handlers::b1_button_Click,
         &keypad_handlers::b2_button_Click, &keypad_handlers::b3_button_Click,
         &keypad_handlers::b4_button_Click, &keypad_handlers::b5_button_Click,
         &keypad_handlers::b6_button_Click, &keypad_handlers::b7_button_Click,
         &keypad_handlers::b8_button_Click, &keypad_handlers::b9_button_Click},
        &keypad_handlers::bdot_button_Click,
        &keypad_handlers::bpi_button_Click,
        &keypad_handlers::brandom_button_Click};
    connect_side(side_a_, a_handlers);
    connect_side(side_b_, b_handlers);
}

void keypad_handlers::connect_side(const operand_side& side, const side_handlers& handlers) {
    for (std::size_t digit = 0; digit < handlers.digits.size(); ++digit) {
        connect(side.digit_buttons[digit], &QPushButton::clicked, this, handlers.digits[digit]);
    }
    connect(side.dot_button, &QPushButton::clicked, this, handlers.dot);
    connect(side.pi_button, &QPushButton::clicked, this, handlers.pi);
    connect(side.random_button, &QPushButton::clicked, this, handlers.random);
}

void keypad_handlers::type_character(const operand_side& side, const QString& character) {
    // As if typed: replaces the selection the field kept while the key had focus.
    side.textbox->insert(character);
    side.textbox->setFocus();
}

void keypad_handlers::digit_key(const operand_side& side, int digit) {
    type_character(side, QString(QChar(u'0' + digit)));
}

void keypad_handlers::dot_key(const operand_side& side) {
    type_character(side, decimal_key_text(testnumber_textbox_, desktop_));
}

void keypad_handlers::pi_key(const operand_side& side) {
    side.textbox->set_text_and_signal(field_text_of(
        number_value(std::in_place_type<double>, pi_key_value), desktop_.decimal_separator()));
    select_all_and_focus(*side.textbox);
}

void keypad_handlers::random_key(const operand_side& side) {
    generator_.reseed(static_cast<float>(desktop_.seconds_since_midnight()));
    const float drawn = generator_.next_unit();
    side.textbox->set_text_and_signal(field_text_of(number_value(std::in_place_type<float>, drawn),
                                                    desktop_.decimal_separator()));
    select_all_and_focus(*side.textbox);
}

void keypad_handlers::a0_button_Click() {
    digit_key(side_a_, 0);
}
void keypad_handlers::a1_button_Click() {
    digit_key(side_a_, 1);
}
void keypad_handlers::a2_button_Click() {
    digit_key(side_a_, 2);
}
void keypad_handlers::a3_button_Click() {
    digit_key(side_a_, 3);
}
void keypad_handlers::a4_button_Click() {
    digit_key(side_a_, 4);
}
void keypad_handlers::a5_button_Click() {
    digit_key(side_a_, 5);
}
void keypad_handlers::a6_button_Click() {
    digit_key(side_a_, 6);
}
void keypad_handlers::a7_button_Click() {
    digit_key(side_a_, 7);
}
void keypad_handlers::a8_button_Click() {
    digit_key(side_a_, 8);
}
void keypad_handlers::a9_button_Click() {
    digit_key(side_a_, 9);
}
void keypad_handlers::adot_button_Click() {
    dot_key(side_a_);
}
void keypad_handlers::api_button_Click() {
    pi_key(side_a_);
}
void keypad_handlers::arandom_button_Click() {
    random_key(side_a_);
}

void keypad_handlers::b0_button_Click() {
    digit_key(side_b_, 0);
}
void keypad_handlers::b1_button_Click() {
    digit_key(side_b_, 1);
}
void keypad_handlers::b2_button_Click() {
    digit_key(side_b_, 2);
}
void keypad_handlers::b3_button_Click() {
    digit_key(side_b_, 3);
}
void keypad_handlers::b4_button_Click() {
    digit_key(side_b_, 4);
}
void keypad_handlers::b5_button_Click() {
    digit_key(side_b_, 5);
}
void keypad_handlers::b6_button_Click() {
    digit_key(side_b_, 6);
}
void keypad_handlers::b7_button_Click() {
    digit_key(side_b_, 7);
}
void keypad_handlers::b8_button_Click() {
    digit_key(side_b_, 8);
}
void keypad_handlers::b9_button_Click() {
    digit_key(side_b_, 9);
}
void keypad_handlers::bdot_button_Click() {
    dot_key(side_b_);
}
void keypad_handlers::bpi_button_Click() {
    pi_key(side_b_);
}
void keypad_handlers::brandom_button_Click() {
    random_key(side_b_);
}

}  // namespace tallisk
