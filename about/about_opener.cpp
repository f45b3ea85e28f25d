#include "about/about_opener.h"

#include "about/about_form.h"

namespace tallisk {

about_opener::~about_opener() {
    delete window_.data();
}

bool about_opener::loaded() const {
    // A closed window is hidden at once but deleted later; it counts as unloaded on close.
    return window_ != nullptr && !window_->isHidden();
}

void about_opener::about_button_Click() {
    if (loaded()) return;
    window_ = new about_form(desktop_);
    window_->Form_Load();
}

}  // namespace tallisk
