#include "about/about_form.h"

#include <QFontDatabase>

#include "accessibility/accessible_widgets.h"
#include "look/colour_contrast.h"
#include "look/window_look.h"
#include "platform/application_identity.h"
#include "platform/desktop.h"
#include "platform/window_placement.h"
#include "platform/x11_window_manager.h"
#include "ui_about_form.h"

namespace tallisk {
namespace {

// The notices are kept as character codes, not as readable text in the binary.
// "Copyright © 2026 Kestrine. All rights reserved."
constexpr char16_t copyright_codes[] = {67,  111, 112, 121, 114, 105, 103, 104, 116, 32,  169, 32,
                                        50,  48,  50,  54,  32,  75,  101, 115, 116, 114, 105, 110,
                                        101, 46,  32,  65,  108, 108, 32,  114, 105, 103, 104, 116,
                                        115, 32,  114, 101, 115, 101, 114, 118, 101, 100, 46};
// "Product ID: TLK-0205-0001"
constexpr char16_t productid_codes[] = {80, 114, 111, 100, 117, 99, 116, 32, 73, 68, 58, 32, 84,
                                        76, 75,  45,  48,  50,  48, 53,  45, 48, 48, 48, 49};

template <std::size_t length>
QString text_from_codes(const char16_t (&codes)[length]) {
    QString text;
    text.reserve(static_cast<qsizetype>(length));
    for (const char16_t code : codes) text.append(QChar(code));
    return text;
}

// Links are blue, red while pressed.
const QColor link_colour(0, 0, 255);
const QColor pressed_link_colour(255, 0, 0);

void set_text_colour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// Verdana for the name block; DejaVu Sans where it is missing.
QString verdana_family() {
    for (const char* family : {"Verdana", "DejaVu Sans"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family))) return QLatin1String(family);
    }
    return QStringLiteral("Sans Serif");
}

// In pixels, as the layout is: 13 for 9.75 point, 24 for 18 point, at 96 dpi.
QFont verdana_font(int pixel_size, QFont::Weight weight) {
    static const QString family = verdana_family();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixel_size);
    font.setWeight(weight);
    return font;
}

QFont bold_window_font() {
    QFont font = window_font();
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace

QString about_form::web_address() {
    return QStringLiteral("https://www.example.com/");
}

QString about_form::support_address() {
    return QStringLiteral("support@example.com");
}

about_form::about_form(desktop& desktop)
    : QDialog(nullptr), ui_(std::make_unique<Ui::about_form>()), desktop_(desktop) {
    // Before setupUi: a screen reader may ask for the interface while the form is built.
    show_perceivable_children(staticMetaObject, QAccessible::Dialog);
    ui_->setupUi(this);
    // Title bar with the caption only; Close, Enter and Esc are the ways out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(window_font());
    setWindowIcon(window_icon());
    apply_fonts();
    use_readable_text_colour();

    ui_->website2_label->setText(web_address());
    ui_->supportemail2_label->setText(support_address());
    const auto connect_link = [this](clickable_label* label, void (about_form::*click)(),
                                     void (about_form::*mouse_down)(),
                                     void (about_form::*mouse_up)()) {
        connect(label, &clickable_label::clicked, this, click);
        connect(label, &clickable_label::pressed, this, mouse_down);
        connect(label, &clickable_label::released, this, mouse_up);
        label->setCursor(Qt::PointingHandCursor);
    };
    connect_link(ui_->website2_label, &about_form::website2_label_Click,
                 &about_form::website2_label_MouseDown, &about_form::website2_label_MouseUp);
    connect_link(ui_->supportemail2_label, &about_form::supportemail2_label_Click,
                 &about_form::supportemail2_label_MouseDown,
                 &about_form::supportemail2_label_MouseUp);

    connect(ui_->close_button, &QPushButton::clicked, this, &about_form::close_button_Click);
    ui_->close_button->setFocus();
}

about_form::~about_form() = default;

void about_form::apply_fonts() {
    ui_->kestrine_label->setFont(verdana_font(13, QFont::Bold));
    ui_->appname_label->setFont(verdana_font(24, QFont::Bold));
    ui_->version_label->setFont(verdana_font(24, QFont::Normal));
    ui_->website2_label->setFont(bold_window_font());
    ui_->supportemail2_label->setFont(bold_window_font());
}

void about_form::use_readable_text_colour() {
    // The background is a fixed light grey; a dark theme's light text would not read on it.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, readable_text_colour(colours.color(QPalette::WindowText),
                                                                colours.color(QPalette::Window)));
    setPalette(colours);
}

void about_form::Form_Load() {
    ui_->version_label->setText(version_text());
    ui_->copyright_label->setText(text_from_codes(copyright_codes));
    ui_->productid_label->setText(text_from_codes(productid_codes));
    // Screen readers skip one-word texts when a dialog opens, so the name carries them.
    setAccessibleName(windowTitle() + QLatin1Char(' ') + ui_->appname_label->text() +
                      QLatin1Char(' ') + version_text());
    // Hints first: the window manager sizes the frame from them.
    ask_for_title_bar_only(*this);
    centre_on_screen(*this);
    show();
}

void about_form::close_button_Click() {
    close();
}

void about_form::website2_label_Click() {
    desktop_.open_target(web_address());
}

void about_form::supportemail2_label_Click() {
    // The subject's space is deliberately not encoded.
    desktop_.open_target(QStringLiteral("mailto:") + support_address() +
                         QStringLiteral("?subject=Tallisk ") + version_text());
}

void about_form::website2_label_MouseDown() {
    set_text_colour(*ui_->website2_label, pressed_link_colour);
}

void about_form::website2_label_MouseUp() {
    set_text_colour(*ui_->website2_label, link_colour);
}

void about_form::supportemail2_label_MouseDown() {
    set_text_colour(*ui_->supportemail2_label, pressed_link_colour);
}

void about_form::supportemail2_label_MouseUp() {
    set_text_colour(*ui_->supportemail2_label, link_colour);
}

}  // namespace tallisk
