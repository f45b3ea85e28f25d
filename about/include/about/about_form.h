#pragma once

#include <memory>

#include <QDialog>
#include <QString>

namespace Ui {
class about_form;
}

namespace tallisk {

class desktop;

// The About window: product, maker, version, the legal notices and two links that are handed
// to the desktop's "open" action. It has no owner and is modeless; Close destroys it, and so do
// Esc and Enter, as in any dialog.
class about_form : public QDialog {
    Q_OBJECT

public:
    explicit about_form(desktop& desktop);
    ~about_form() override;

    // The maker's web address and support mail address, as the links show and open them.
    static QString web_address();
    static QString support_address();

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

private:
    void apply_fonts();
    void use_readable_text_colour();

    std::unique_ptr<Ui::about_form> ui_;
    desktop& desktop_;
};

}  // namespace tallisk
