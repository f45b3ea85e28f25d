#include "button_enabling.h"

#include <string_view>

#include <QAbstractButton>
#include <QPushButton>
#include <QString>

#include "field_numbers.h"
#include "operand_side.h"
#include "linefield/line_field.h"

namespace tallisk {
namespace {

std::u16string_view view_of(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

}  // namespace

std::array<QAbstractButton*, 8> operand_group(const operand_side& side, const operand_side& other) {
    return {other.copy_button, side.root_button,   side.ptwo_button,    side.pthree_button,
            side.sine_button,  side.cosine_button, side.tangent_button, side.negpos_button};
}

void set_group_enabled(std::span<QAbstractButton* const> group, bool enabled) {
    for (QAbstractButton* button : group) button->setEnabled(enabled);
}

void operand_enabling::apply(const line_field& changed, const QString& separator) {
    const bool both = !checked_ || separator != separator_;
    if (both || &changed == &a_) a_numeric_ = numeric(a_, a_text_, separator, both);
    if (both || &changed == &b_) b_numeric_ = numeric(b_, b_text_, separator, both);
    checked_ = true;
    separator_ = separator;

    set_group_enabled(groups_.a_group, a_numeric_);
    set_group_enabled(groups_.b_group, b_numeric_);
    set_group_enabled(groups_.pair_group, a_numeric_ && b_numeric_);
}

bool operand_enabling::numeric(const line_field& field, followed_text& followed,
                               const QString& separator, bool whole) {
    const text_edit edit = field.last_edit();
    const QString text = field.text();
    const std::uint64_t seen = followed.seen_edit;
    followed.seen_edit = edit.number;
    if (whole || edit.number != seen + 1) {
        if (!whole && edit.number == seen) return followed.checker.numeric();
        return followed.checker.check(view_of(text), view_of(separator));
    }
    return followed.checker.update(view_of(text), static_cast<std::size_t>(edit.position),
                                   static_cast<std::size_t>(edit.removed),
                                   static_cast<std::size_t>(edit.inserted));
}

void apply_result_enabling(const enabling_groups& groups, const QString& result_text) {
    set_group_enabled(groups.result_group, !result_text.isEmpty());
}

}  // namespace tallisk
