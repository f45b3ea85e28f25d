#pragma once

#include <array>

class QCheckBox;
class QPushButton;

namespace tallisk {

class line_field;

// The controls of operand frame A or B, named alike but for the first letter (`a7_button`).
struct operand_side {
    line_field* textbox = nullptr;
    QCheckBox* result_checkbox = nullptr;  // "Display as final result"

    std::array<QPushButton*, 10> digit_buttons{};  // indexed by the digit
    QPushButton* dot_button = nullptr;
    QPushButton* pi_button = nullptr;
    QPushButton* random_button = nullptr;

    // "=B" in frame A, "=A" in frame B: copies the other operand here.
    QPushButton* copy_button = nullptr;

    QPushButton* negpos_button = nullptr;
    QPushButton* root_button = nullptr;
    QPushButton* ptwo_button = nullptr;
    QPushButton* pthree_button = nullptr;
    QPushButton* sine_button = nullptr;
    QPushButton* cosine_button = nullptr;
    QPushButton* tangent_button = nullptr;
};

}  // namespace tallisk
