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

// The buttons whose enabled state follows the field texts, each group in the order in which
// it is set. No other control of the window is ever disabled.
struct enabling_groups {
    std::array<QAbstractButton*, 8> a_group{};        // need a numeric A
    std::array<QAbstractButton*, 8> b_group{};        // need a numeric B
    std::array<QAbstractButton*, 9> pair_group{};     // need both operands numeric
    std::array<QAbstractButton*, 10> result_group{};  // need a result text
};

// The buttons that work on the operand of `side`: first the copy button of the other frame,
// which copies this operand, then the side's seven functions.
std::array<QAbstractButton*, 8> operand_group(const operand_side& side, const operand_side& other);

// Enables or disables every button of the group, in order.
void set_group_enabled(std::span<QAbstractButton* const> group, bool enabled);

// Sets the A, B and pair groups from the operand texts. Each text is checked when it changes,
// and only then: a key in one field costs the same whatever the other holds. Both are checked
// again when the locale's decimal separator is no longer the one they were checked under.
class operand_enabling {
public:
    operand_enabling(const enabling_groups& groups, const line_field& a, const line_field& b)
        : groups_(groups), a_(a), b_(b) {}

    // `changed` is the operand field whose text changed; the first call checks both.
    void apply(const line_field& changed, const QString& separator);

private:
    // A field's text checked around each edit, while no edit goes unseen.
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

// Sets the result group: any text but the empty one enables it, spaces included.
void apply_result_enabling(const enabling_groups& groups, const QString& result_text);

}  // namespace tallisk
