#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "calculator/operand_side.h"
#include "linefield/line_field.h"

// One operand frame's controls, found in the window by the names the layout gives them.
inline tallisk::operand_side operand_side_of(const QWidget& window, QChar letter) {
    const QChar other = letter == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    const auto button = [&](const QString& name) {
        auto* found = window.findChild<QPushButton*>(letter + name);
        Q_ASSERT_X(found, "operand_side_of", qPrintable(letter + name));
        return found;
    };
    tallisk::operand_side side;
    side.textbox = window.findChild<tallisk::line_field*>(letter + QStringLiteral("_textbox"));
    side.result_checkbox = window.findChild<QCheckBox*>(letter + QStringLiteral("result_checkbox"));
    for (int digit = 0; digit < 10; ++digit) {
        side.digit_buttons[digit] = button(QString::number(digit) + QStringLiteral("_button"));
    }
    side.dot_button = button(QStringLiteral("dot_button"));
    side.pi_button = button(QStringLiteral("pi_button"));
    side.random_button = button(QStringLiteral("random_button"));
    side.copy_button = button(other + QStringLiteral("_button"));
    side.negpos_button = button(QStringLiteral("negpos_button"));
    side.root_button = button(QStringLiteral("root_button"));
    side.ptwo_button = button(QStringLiteral("ptwo_button"));
    side.pthree_button = button(QStringLiteral("pthree_button"));
    side.sine_button = button(QStringLiteral("sine_button"));
    side.cosine_button = button(QStringLiteral("cosine_button"));
    side.tangent_button = button(QStringLiteral("tangent_button"));
    return side;
}
