#include "calculator/main_form.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QShortcut>

#include "accessibility/accessible_widgets.h"
#include "button_enabling.h"
#include "field_transfer.h"
#include "keypad.h"
#include "main_window_keys.h"
#include "operand_side.h"
#include "operation_handlers.h"
#include "linefield/line_field.h"
#include "look/separator_lines.h"
#include "look/window_look.h"
#include "platform/desktop.h"
#include "platform/window_placement.h"
#include "ui_main_form.h"

namespace tallisk {
namespace {

using ui = Ui::main_form;

// One operand side's controls as members of the generated form, so the compiler checks them.
struct operand_side_controls {
    line_field* ui::*textbox;
    QCheckBox* ui::*result_checkbox;
    std::array<QPushButton * ui::*, 10> digit_buttons;
    QPushButton* ui::*dot_button;
    QPushButton* ui::*pi_button;
    QPushButton* ui::*random_button;
    QPushButton* ui::*copy_button;
    QPushButton* ui::*negpos_button;
    QPushButton* ui::*root_button;
    QPushButton* ui::*ptwo_button;
    QPushButton* ui::*pthree_button;
    QPushButton* ui::*sine_button;
    QPushButton* ui::*cosine_button;
    QPushButton* ui::*tangent_button;
};

// clang-format off
constexpr operand_side_controls side_a_controls{
    &ui::a_textbox, &ui::aresult_checkbox,
    {&ui::a0_button, &ui::a1_button, &ui::a2_button, &ui::a3_button, &ui::a4_button,
     &ui::a5_button, &ui::a6_button, &ui::a7_button, &ui::a8_button, &ui::a9_button},
    &ui::adot_button, &ui::api_button, &ui::arandom_button, &ui::ab_button,
    &ui::anegpos_button, &ui::aroot_button, &ui::aptwo_button, &ui::apthree_button,
    &ui::asine_button, &ui::acosine_button, &ui::atangent_button};
constexpr operand_side_controls side_b_controls{
    &ui::b_textbox, &ui::bresult_checkbox,
    {&ui::b0_button, &ui::b1_button, &ui::b2_button, &ui::b3_button, &ui::b4_button,
     &ui::b5_button, &ui::b6_button, &ui::b7_button, &ui::b8_button, &ui::b9_button},
    &ui::bdot_button, &ui::bpi_button, &ui::brandom_button, &ui::ba_button,
    &ui::bnegpos_button, &ui::broot_button, &ui::bptwo_button, &ui::bpthree_button,
    &ui::bsine_button, &ui::bcosine_button, &ui::btangent_button};
// clang-format on

operand_side side_of(ui& controls, const operand_side_controls& at) {
    operand_side side;
    side.textbox = controls.*at.textbox;
    side.result_checkbox = controls.*at.result_checkbox;
    for (std::size_t digit = 0; digit < at.digit_buttons.size(); ++digit) {
        side.digit_buttons[digit] = controls.*at.digit_buttons[digit];
    }
    side.dot_button = controls.*at.dot_button;
    side.pi_button = controls.*at.pi_button;
    side.random_button = controls.*at.random_button;
    side.copy_button = controls.*at.copy_button;
    side.negpos_button = controls.*at.negpos_button;
    side.root_button = controls.*at.root_button;
    side.ptwo_button = controls.*at.ptwo_button;
    side.pthree_button = controls.*at.pthree_button;
    side.sine_button = controls.*at.sine_button;
    side.cosine_button = controls.*at.cosine_button;
    side.tangent_button = controls.*at.tangent_button;
    return side;
}

operation_controls operation_controls_of(ui& controls) {
    return {
        .result_textbox = controls.result_textbox,
        .multiply_button = controls.multiply_button,
        .divide_button = controls.divide_button,
        .add_button = controls.add_button,
        .subtract_button = controls.subtract_button,
        .power_button = controls.power_button,
        .and_button = controls.and_button,
        .or_button = controls.or_button,
        .xor_button = controls.xor_button,
        .resultnegpos_button = controls.resultnegpos_button,
        .resultroot_button = controls.resultroot_button,
        .resultptwo_button = controls.resultptwo_button,
        .resultpthree_button = controls.resultpthree_button,
        .resultsine_button = controls.resultsine_button,
        .resultcosine_button = controls.resultcosine_button,
        .resulttangent_button = controls.resulttangent_button,
    };
}

}  // namespace

struct main_form::parts {
    operand_side side_a;
    operand_side side_b;
    enabling_groups groups;
    std::optional<operand_enabling> enabling;
    std::unique_ptr<operation_handlers> operations;
    std::unique_ptr<keypad_handlers> keypads;
};

main_form::main_form(desktop& desktop, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::main_form>()),
      desktop_(desktop),
      parts_(std::make_unique<parts>()) {
    // Before setupUi: a running screen reader asks for the window's interface when the title
    // is set, and Qt keeps the first one made.
    show_perceivable_children(staticMetaObject, QAccessible::Window);
    // Before setupUi: each control then takes the font as it is made, and no text is laid out
    // first in the default font, which would load a second face and lay everything out again.
    setFont(window_font());
    ui_->setupUi(this);
    // Fixed dialog frame: no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(window_icon());
    keep_separator_lines_faint(*this);

    parts_->side_a = side_of(*ui_, side_a_controls);
    parts_->side_b = side_of(*ui_, side_b_controls);
    parts_->groups.a_group = operand_group(parts_->side_a, parts_->side_b);
    parts_->groups.b_group = operand_group(parts_->side_b, parts_->side_a);
    parts_->groups.pair_group = {ui_->swap_button, ui_->multiply_button, ui_->divide_button,
                                 ui_->add_button,  ui_->subtract_button, ui_->power_button,
                                 ui_->and_button,  ui_->or_button,       ui_->xor_button};
    parts_->groups.result_group = {ui_->resultseta_button,    ui_->resultsetb_button,
                                   ui_->resultsetab_button,   ui_->resultroot_button,
                                   ui_->resultptwo_button,    ui_->resultpthree_button,
                                   ui_->resultsine_button,    ui_->resultcosine_button,
                                   ui_->resulttangent_button, ui_->resultnegpos_button};
    parts_->enabling.emplace(parts_->groups, *ui_->a_textbox, *ui_->b_textbox);
    frames_ = {{{ui_->a_frame, ui_->a_textbox, &main_form::a_frame_Click, {}},
                {ui_->b_frame, ui_->b_textbox, &main_form::b_frame_Click, {}},
                {ui_->result_frame, ui_->result_textbox, &main_form::result_frame_Click, {}}}};

    connect_handlers();
    parts_->operations = std::make_unique<operation_handlers>(
        *this, operation_controls_of(*ui_), parts_->side_a, parts_->side_b, desktop_,
        [this] { result_textbox_GotFocus(); });
    parts_->keypads = std::make_unique<keypad_handlers>(parts_->side_a, parts_->side_b,
                                                        *ui_->testnumber_textbox, desktop_);
}

main_form::~main_form() = default;

void main_form::connect_handlers() {
    connect(ui_->a_textbox, &line_field::changed, this, &main_form::a_textbox_Change);
    connect(ui_->b_textbox, &line_field::changed, this, &main_form::b_textbox_Change);
    connect(ui_->result_textbox, &line_field::changed, this, &main_form::result_textbox_Change);
    connect(ui_->result_textbox, &line_field::focus_arrived, this,
            &main_form::result_textbox_GotFocus);
    connect(ui_->a_textbox, &line_field::clicked, this, &main_form::a_textbox_Click);
    connect(ui_->b_textbox, &line_field::clicked, this, &main_form::b_textbox_Click);

    connect(ui_->swap_button, &QPushButton::clicked, this, &main_form::swap_button_Click);
    connect(ui_->ab_button, &QPushButton::clicked, this, &main_form::ab_button_Click);
    connect(ui_->ba_button, &QPushButton::clicked, this, &main_form::ba_button_Click);
    connect(ui_->resultseta_button, &QPushButton::clicked, this,
            &main_form::resultseta_button_Click);
    connect(ui_->resultsetb_button, &QPushButton::clicked, this,
            &main_form::resultsetb_button_Click);
    connect(ui_->resultsetab_button, &QPushButton::clicked, this,
            &main_form::resultsetab_button_Click);
    connect(ui_->reset_button, &QPushButton::clicked, this, &main_form::reset_button_Click);
    connect(ui_->quit_button, &QPushButton::clicked, this, &main_form::quit_button_Click);
    connect(ui_->about_button, &QPushButton::clicked, this,
            [this] { about_opener_.about_button_Click(); });

    // Esc clicks Reset from anywhere and leaves the focus where it is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, ui_->reset_button, &QPushButton::click);

    for (const frame_target& target : frames_) target.frame->installEventFilter(this);
    new main_window_keys(*this, *ui_->testnumber_textbox, desktop_);
}

void main_form::Form_Load() {
    centre_on_screen(*this);
    show();
    ui_->a_textbox->setFocus();
    a_textbox_Change();
    result_textbox_Change();
}

void main_form::Form_Unload() {
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void main_form::closeEvent(QCloseEvent* event) {
    // Closing always ends the program, without asking.
    event->accept();
    Form_Unload();
}

void main_form::quit_button_Click() {
    close();
}

void main_form::reset_button_Click() {
    ui_->a_textbox->set_text_and_signal(QString());
    ui_->b_textbox->set_text_and_signal(QString());
    ui_->result_textbox->set_text_and_signal(QString());
}

void main_form::a_frame_Click() {
    ui_->a_textbox->setFocus();
}

void main_form::b_frame_Click() {
    ui_->b_textbox->setFocus();
}

void main_form::result_frame_Click() {
    ui_->result_textbox->setFocus();
}

main_form::frame_target* main_form::target_of(QObject* frame) {
    for (frame_target& target : frames_) {
        if (target.frame == frame) return &target;
    }
    return nullptr;
}

bool main_form::eventFilter(QObject* watched, QEvent* event) {
    frame_target* target = target_of(watched);
    if (target == nullptr) return QWidget::eventFilter(watched, event);

    switch (event->type()) {
        case QEvent::Shortcut:
            // Always to the frame's field, not QGroupBox's last-focused child.
            target->field->setFocus(Qt::ShortcutFocusReason);
            return true;
        // Only presses on the caption or empty area, or passed on by a disabled button or a line.
        case QEvent::MouseButtonPress:
            target->clicks.press(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonDblClick:
            target->clicks.double_click(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            if (target->clicks.release(*static_cast<QMouseEvent*>(event), target->frame->rect())) {
                (this->*(target->click))();
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void main_form::a_textbox_Change() {
    parts_->enabling->apply(*ui_->a_textbox, desktop_.decimal_separator());
}

void main_form::b_textbox_Change() {
    parts_->enabling->apply(*ui_->b_textbox, desktop_.decimal_separator());
}

void main_form::result_textbox_Change() {
    apply_result_enabling(parts_->groups, ui_->result_textbox->text());
}

void main_form::result_textbox_GotFocus() {
    ui_->result_textbox->setSelection(0, ui_->result_textbox->text().size());
}

void main_form::a_textbox_Click() {
    select_all_and_focus(*ui_->a_textbox);
}

void main_form::b_textbox_Click() {
    select_all_and_focus(*ui_->b_textbox);
}

void main_form::swap_button_Click() {
    const QString a_text = ui_->a_textbox->text();
    const QString b_text = ui_->b_textbox->text();
    ui_->a_textbox->set_text_and_signal(b_text);
    ui_->b_textbox->set_text_and_signal(a_text);
}

void main_form::ab_button_Click() {
    copy_operand(parts_->side_b, parts_->side_a);
}

void main_form::ba_button_Click() {
    copy_operand(parts_->side_a, parts_->side_b);
}

void main_form::resultseta_button_Click() {
    set_operand_from_result(*ui_->result_textbox, parts_->side_a);
}

void main_form::resultsetb_button_Click() {
    set_operand_from_result(*ui_->result_textbox, parts_->side_b);
}

void main_form::resultsetab_button_Click() {
    ui_->a_textbox->set_text_and_signal(trim_spaces(ui_->result_textbox->text()));
    ui_->b_textbox->set_text_and_signal(trim_spaces(ui_->result_textbox->text()));
    // The field's focus handler selects its text.
    ui_->result_textbox->setFocus();
}

}  // namespace tallisk
