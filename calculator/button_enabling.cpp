#include "button_enabling.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QString>

#include "field_numbers.h"
#include "operand_side.h"

namespace tallisk {
std::array<QAbstractButton*, 8> operand_group(const operand_side& side, const operand_side& other) {
    return {other.copy_button, side.root_button,   side.ptwo_button,    side.pthree_button,
            side.sine_button,  side.cosine_button, side.tangent_button, side.negpos_button};
}

void set_group_enabled(std::span<QAbstractButton* const> group, bool enabled) {
    for (QAbstractButton* button : group) button->setEnabled(enabled);
}

void apply_operand_enabling(const enabling_groups& groups, const QString& a_text,
                            const QString& b_text, const QString& separator) {
    const bool a_numeric = is_numeric_field_text(a_text, separator);
    set_group_enabled(groups.a_group, a_numeric);

    const bool b_numeric = is_numeric_field_text(b_text, separator);
    set_group_enabled(groups.b_group, b_numeric);

    set_group_enabled(groups.pair_group, a_numeric && b_numeric);
}

void apply_result_enabling(const enabling_groups& groups, const QString& result_text) {
    set_group_enabled(groups.result_group, !result_text.isEmpty());
}

}  // namespace tallisk
