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

// The main window: the two operand frames, the result frame and the buttons below them.
// The layout comes from main_form.ui, whose generated controls stay inside the window; this
// class wires the window's own handlers and those of the operand fields, and hands the
// controls to the handlers of the operations, the keypads and the About button, which live in
// files of their own.
class main_form : public QWidget {
    Q_OBJECT

public:
    explicit main_form(desktop& desktop, QWidget* parent = nullptr);
    ~main_form() override;

    // The window's load step: shows it, focuses A and sets every button from the empty texts.
    void Form_Load();
    // Ends the program, closing every window of it.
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
    // A frame with the text field that its click and its access key give the focus to.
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
    // The operand sides, the enabling groups and the handlers, all built from the form.
    struct parts;
    std::unique_ptr<parts> parts_;
    std::array<frame_target, 3> frames_{};
    about_opener about_opener_{desktop_};
};

}  // namespace tallisk
