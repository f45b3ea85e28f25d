#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <QString>

#include "compute/number_text_checker.h"

class QAbstractButton;

namespace tallisk {

class line_field;
struct operand_side;

// The buttons whose enabled state follows the field texts, each group in setting order.
// No other control is ever disabled.
struct enabling_groups {
    std::array<QAbstractButton*, 8> a_group{};        // need a numeric A
    std::array<QAbstractButton*, 8> b_group{};        // need a numeric B
    std::array<QAbstractButton*, 9> pair_group{};     // need both operands numeric
    std::array<QAbstractButton*, 10> result_group{};  // need a result text
};

// The other frame's copy button (which copies this operand), then the side's seven functions.
std::array<QAbstractButton*, 8> operand_group(const operand_side& side, const operand_side& other);

void set_group_enabled(std::span<QAbstractButton* const> group, bool enabled);

// Sets the A, B and pair groups. Each text is checked only when it changes (so a key costs the
// same whatever the other field holds), and both again when the decimal separator changes.
class operand_enabling {
public:
    operand_enabling(const enabling_groups& groups, const line_field& a, const line_field& b)
        : groups_(groups), a_(a), b_(b) {}

    // `changed` is the operand field whose text changed; the first call checks both.
    void apply(const line_field& changed, const QString& separator);

private:
    // Rechecked around each edit, as long as no edit was missed.
    struct followed_text {
        number_text_checker checker;
        std::uint64_t seen_edit = 0;
    };
    static bool numeric(const line_field& field, followed_text& followed, const QString& separator,
                        bool whole);

    const enabling_groups& groups_;
    const line_field& a_;
    const line_field& b_;
    bool checked_ = false;
    QString separator_;
    followed_text a_text_;
    followed_text b_text_;
    bool a_numeric_ = false;
    bool b_numeric_ = false;
};

// Any non-empty result text enables the group, spaces included.
void apply_result_enabling(const enabling_groups& groups, const QString& result_text);

}  // namespace tallisk
