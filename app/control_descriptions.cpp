#include "control_descriptions.h"

#include <QString>
#include <QWidget>

namespace tallisk {
namespace {

// A field whose controls share one pattern of names: `a` for A, `b` for B, `result` for the
// final result. The result has no other operand.
struct field_naming {
    const char* prefix;
    const char* words;
    const char* other_prefix;
    const char* other_words;
    bool operand;
};

constexpr field_naming operand_a{"a", "A", "b", "B", true};
constexpr field_naming operand_b{"b", "B", "a", "A", true};
constexpr field_naming final_result{"result", "the result", "", "", false};

// Which fields carry the control: both operands, or the result as well.
enum class scope { operands, operands_and_result };

// One control of every field. In the name %1 stands for the field's prefix and %2 for the
// other operand's; in the description %1 stands for the field and %2 for the other operand.
struct field_control {
    const char* name;
    const char* description;
    scope fields;
};

// clang-format off
constexpr field_control field_controls[] = {
    {"%1negpos_button",   "Change the sign of %1",                                scope::operands_and_result},
    {"%1root_button",     "Square root of %1",                                    scope::operands_and_result},
    {"%1ptwo_button",     "Square of %1",                                         scope::operands_and_result},
    {"%1pthree_button",   "Cube of %1",                                           scope::operands_and_result},
    {"%1sine_button",     "Sine of %1, in radians",                               scope::operands_and_result},
    {"%1cosine_button",   "Cosine of %1, in radians",                             scope::operands_and_result},
    {"%1tangent_button",  "Tangent of %1, in radians",                            scope::operands_and_result},
    {"%1pi_button",       "Put Pi into %1",                                       scope::operands},
    {"%1random_button",   "Put a random number from 0 to 1 into %1",              scope::operands},
    {"%1%2_button",       "Copy %2 into %1",                                      scope::operands},
    {"%1result_checkbox", "Functions of %1 write into the final result, not into %1", scope::operands},
};

// Controls that exist once, with a description of their own.
struct single_control {
    const char* name;
    const char* description;
};

constexpr single_control single_controls[] = {
    {"multiply_button",    "Multiply A by B"},
    {"divide_button",      "Divide A by B"},
    {"add_button",         "Add A and B"},
    {"subtract_button",    "Subtract B from A"},
    {"power_button",       "A to the power of B"},
    {"and_button",         "Bitwise AND of A and B, as whole numbers"},
    {"or_button",          "Bitwise OR of A and B, as whole numbers"},
    {"xor_button",         "Bitwise exclusive OR of A and B, as whole numbers"},
    {"resultseta_button",  "Copy the result into A"},
    {"resultsetb_button",  "Copy the result into B"},
    {"resultsetab_button", "Copy the result into A and B"},
};
// clang-format on

void describe(QWidget& window, const QString& name, const QString& description) {
    auto* control = window.findChild<QWidget*>(name);
    if (control == nullptr) qFatal("The window has no control %s", qPrintable(name));
    control->setAccessibleDescription(description);
    control->setToolTip(description);
}

void describe_field(QWidget& window, const field_naming& field) {
    for (const field_control& control : field_controls) {
        if (!field.operand && control.fields == scope::operands) continue;
        const QString name = QString::fromLatin1(control.name)
                                 .replace(QLatin1String("%1"), QLatin1String(field.prefix))
                                 .replace(QLatin1String("%2"), QLatin1String(field.other_prefix));
        const QString description =
            QString::fromLatin1(control.description)
                .replace(QLatin1String("%1"), QLatin1String(field.words))
                .replace(QLatin1String("%2"), QLatin1String(field.other_words));
        describe(window, name, description);
    }
}

}  // namespace

void describe_controls(QWidget& main_window) {
    for (const field_naming& field : {operand_a, operand_b, final_result}) {
        describe_field(main_window, field);
    }
    for (const single_control& control : single_controls) {
        describe(main_window, QLatin1String(control.name), QLatin1String(control.description));
    }
}

}  // namespace tallisk
