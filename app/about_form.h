#pragma once

#include <array>
#include <memory>

#include <QString>
#include <QWidget>

class QLabel;

namespace Ui {
class about_form;
}

namespace tallisk {

class desktop;

// The About window: product, maker, version, the legal notices and two links that are handed
// to the desktop's "open" action. It has no owner and is modeless; Close destroys it.
class about_form : public QWidget {
    Q_OBJECT

public:
    explicit about_form(desktop& desktop);
    ~about_form() override;

    // The maker's web address and support mail address, as the links show and open them.
    static QString web_address();
    static QString support_address();

    // Every control, under its own name.
    Ui::about_form& ui() { return *ui_; }

    // The load step: fills in the version and the notices, then shows the window centred on
    // the screen.
    void Form_Load();

    void close_button_Click();
    void website2_label_Click();
    void website2_label_MouseDown();
    void website2_label_MouseUp();
    void supportemail2_label_Click();
    void supportemail2_label_MouseDown();
    void supportemail2_label_MouseUp();

    // Runs the click handler of the link label `label`, as a click on it would; false when
    // `label` is not one of the window's links.
    bool click_link(const QObject* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A link label with its three handlers.
    struct link {
        QLabel* label;
        void (about_form::*click)();
        void (about_form::*mouse_down)();
        void (about_form::*mouse_up)();
    };

    void apply_fonts();
    void use_readable_text_colour();
    const link* link_of(const QObject* label) const;

    std::unique_ptr<Ui::about_form> ui_;
    desktop& desktop_;
    std::array<link, 2> links_{};
    QObject* pressed_link_ = nullptr;
};

}  // namespace tallisk
