#pragma once

#include <QPointer>

namespace tallisk {

class about_form;
class desktop;

// The About button of the main window. It loads the About window only while none is loaded;
// the window has no owner, so the opener keeps track of it and takes it down with the main
// window.
class about_opener {
public:
    explicit about_opener(desktop& desktop) : desktop_(desktop) {}
    ~about_opener();
    about_opener(const about_opener&) = delete;
    about_opener& operator=(const about_opener&) = delete;

    // Opens the About window when it is not loaded; otherwise changes nothing, and in
    // particular does not bring it to the front.
    void about_button_Click();

private:
    bool loaded() const;

    desktop& desktop_;
    QPointer<about_form> window_;
};

}  // namespace tallisk
