#pragma once

#include <QPointer>

namespace tallisk {

class about_form;
class desktop;

// The main window's About button; it tracks the ownerless About window and deletes it with
// the main window.
class about_opener {
public:
    explicit about_opener(desktop& desktop) : desktop_(desktop) {}
    ~about_opener();
    about_opener(const about_opener&) = delete;
    about_opener& operator=(const about_opener&) = delete;

    // Opens the About window unless loaded; does not raise a loaded one.
    void about_button_Click();

private:
    bool loaded() const;

    desktop& desktop_;
    QPointer<about_form> window_;
};

}  // namespace tallisk
