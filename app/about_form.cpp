#include "about_form.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QShortcut>

#include "application_identity.h"
#include "colour_contrast.h"
#include "desktop.h"
#include "ui_about_form.h"
#include "window_look.h"
#include "window_placement.h"
#include "x11_window_manager.h"

namespace tallisk {
namespace {

// The two notices are kept as character codes, one character per code, rather than as
// readable text in the program file.
// "Copyright (C) 2026 Kestrine. All rights reserved.", with the copyright sign.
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

// A link is blue, and red while a mouse button is held down on it.
const QColor link_colour(0, 0, 255);
const QColor pressed_link_colour(255, 0, 0);

void set_text_colour(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// Verdana for the name block; DejaVu Sans, drawn after it, where Verdana is missing.
QString verdana_family() {
    for (const char* family : {"Verdana", "DejaVu Sans"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family))) return QLatin1String(family);
    }
    return QStringLiteral("Sans Serif");
}

// `pixel_size` at 96 dots per inch: 13 pixels for 9.75 point, 24 for 18 point. The layout is
// fixed in pixels, so the fonts are too.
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
    : QWidget(nullptr), ui_(std::make_unique<Ui::about_form>()), desktop_(desktop) {
    ui_->setupUi(this);
    // A title bar with the caption and nothing else: no system menu, no close box, no
    // minimise or maximise box. Close, Enter and Esc are the ways out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(window_font());
    setWindowIcon(window_icon());
    apply_fonts();
    use_readable_text_colour();

    ui_->website2_label->setText(web_address());
    ui_->supportemail2_label->setText(support_address());
    links_ = {
        {{ui_->website2_label, &about_form::website2_label_Click,
          &about_form::website2_label_MouseDown, &about_form::website2_label_MouseUp},
         {ui_->supportemail2_label, &about_form::supportemail2_label_Click,
          &about_form::supportemail2_label_MouseDown, &about_form::supportemail2_label_MouseUp}}};
    for (const link& each : links_) {
        each.label->installEventFilter(this);
        each.label->setCursor(Qt::PointingHandCursor);
    }

    connect(ui_->close_button, &QPushButton::clicked, this, &about_form::close_button_Click);
    // Close has both roles: Enter and Esc click it wherever the focus is. Its caption gives
    // it Alt+C.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, ui_->close_button, &QPushButton::click);
    }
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
    // The background is a fixed light grey, whatever the desktop's theme. The labels without a
    // colour of their own keep the theme's text colour where it reads on that grey; a dark
    // theme's light text does not, and they turn black.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, readable_text_colour(colours.color(QPalette::WindowText),
                                                                colours.color(QPalette::Window)));
    setPalette(colours);
}

void about_form::Form_Load() {
    ui_->version_label->setText(version_text());
    ui_->copyright_label->setText(text_from_codes(copyright_codes));
    ui_->productid_label->setText(text_from_codes(productid_codes));
    // The window manager sizes the frame from the hints, so they go first.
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
    // Handed over as it stands: the space of the subject is not encoded.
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

bool about_form::click_link(const QObject* label) {
    const link* target = link_of(label);
    if (target == nullptr) return false;
    (this->*(target->click))();
    return true;
}

const about_form::link* about_form::link_of(const QObject* label) const {
    for (const link& each : links_) {
        if (each.label == label) return &each;
    }
    return nullptr;
}

bool about_form::eventFilter(QObject* watched, QEvent* event) {
    const link* target = link_of(watched);
    if (target == nullptr) return QWidget::eventFilter(watched, event);

    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Any button turns the link red. Only a left press that is not the second half
            // of a double click counts towards a click: a double click opens the link once.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                pressed_link_ = event->type() == QEvent::MouseButtonPress ? watched : nullptr;
            }
            (this->*(target->mouse_down))();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            (this->*(target->mouse_up))();
            if (mouse->button() != Qt::LeftButton) return true;
            // The click comes after the release, and only when it happens over the link.
            const bool clicked = pressed_link_ == watched &&
                                 target->label->rect().contains(mouse->position().toPoint());
            pressed_link_ = nullptr;
            if (clicked) (this->*(target->click))();
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

}  // namespace tallisk
