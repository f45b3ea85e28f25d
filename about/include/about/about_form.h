#pragma once

#include <memory>

#include <QDialog>
#include <QString>

namespace Ui {
class about_form;
}

namespace tallisk {

class desktop;

// The About window: product, version, notices and two links. Ownerless and modeless; Close,
// Esc and Enter destroy it.
class about_form : public QDialog {
    Q_OBJECT

public:
    explicit about_form(desktop& desktop);
    ~about_form() override;

    static QString web_address();
    static QString support_address();

    // Fills in the version and notices, then shows the window centred.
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
