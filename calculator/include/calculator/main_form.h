#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "about/about_opener.h"
#include "widgets/click_rule.h"

class QGroupBox;

namespace Ui {
class main_form;
}

namespace tallisk {

class desktop;
class line_field;

// The main window (layout in main_form.ui): wires its own and the operand fields' handlers and
// hands controls to the operation, keypad and About handlers in their own files.
class main_form : public QWidget {
    Q_OBJECT

public:
    explicit main_form(desktop& desktop, QWidget* parent = nullptr);
    ~main_form() override;

    // Shows the window, focuses A and enables buttons for the empty texts.
    void Form_Load();
    // Closes every window and ends the program.
    void Form_Unload();

    void quit_button_Click();
    void reset_button_Click();
    void a_frame_Click();
    void b_frame_Click();
    void result_frame_Click();

    void a_textbox_Change();
    void b_textbox_Change();
    void result_textbox_Change();
    void result_textbox_GotFocus();
    void a_textbox_Click();
    void b_textbox_Click();

    void swap_button_Click();
    void ab_button_Click();
    void ba_button_Click();
    void resultseta_button_Click();
    void resultsetb_button_Click();
    void resultsetab_button_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A frame and the field its click and access key focus.
    struct frame_target {
        QGroupBox* frame;
        line_field* field;
        void (main_form::*click)();
        click_rule clicks;
    };

    void connect_handlers();
    frame_target* target_of(QObject* frame);

    std::unique_ptr<Ui::main_form> ui_;
    desktop& desktop_;
    // Operand sides, enabling groups and handlers, built from the form.
    struct parts;
    std::unique_ptr<parts> parts_;
    std::array<frame_target, 3> frames_{};
    about_opener about_opener_{desktop_};
};

}  // namespace tallisk
