#include "button_enabling.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QString>

#include "field_numbers.h"
#include "operand_side.h"
#include "linefield/line_field.h"

namespace tallisk {
std::array<QAbstractButton*, 8> operand_group(const operand_side& side, const operand_side& other) {
    return {other.copy_button, side.root_button,   side.ptwo_button,    side.pthree_button,
            side.sine_button,  side.cosine_button, side.tangent_button, side.negpos_button};
}

void set_group_enabled(std::span<QAbstractButton* const> group, bool enabled) {
    for (QAbstractButton* button : group) button->setEnabled(enabled);
}

void operand_enabling::apply(const line_field& changed, const QString& separator) {
    const bool both = !checked_ || separator != separator_;
    if (both || &changed == &a_) a_numeric_ = is_numeric_field_text(a_.text(), separator);
    if (both || &changed == &b_) b_numeric_ = is_numeric_field_text(b_.text(), separator);
    checked_ = true;
    separator_ = separator;

    set_group_enabled(groups_.a_group, a_numeric_);
    set_group_enabled(groups_.b_group, b_numeric_);
    set_group_enabled(groups_.pair_group, a_numeric_ && b_numeric_);
}

void apply_result_enabling(const enabling_groups& groups, const QString& result_text) {
    set_group_enabled(groups.result_group, !result_text.isEmpty());
}

}  // namespace tallisk
