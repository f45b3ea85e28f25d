/*
 * Starts the program in a fixed order: identity and window system first, then the application
 * object, then the application-wide hooks, and last the main window. The desktop, the window and
 * the colour scheme live on main's stack, so they outlast the event loop.
 */
#include <memory>

#include <QApplication>

#include "accessibility/accessibility.h"
#include "calculator/main_form.h"
#include "linefield/line_field_accessibility.h"
#include "look/dark_palette.h"
#include "look/window_look.h"
#include "platform/alt_chords_stay_keys.h"
#include "platform/application_identity.h"
#include "platform/desktop_colour_scheme.h"
#include "platform/desktop_language.h"
#include "platform/display_failure.h"
#include "platform/keys_in_order.h"
#include "platform/system_desktop.h"
#include "platform/termination_request.h"
#include "platform/window_system.h"
#include "platform/x11_window_manager.h"

int main(int argc, char* argv[]) {
    tallisk::set_application_identity();

    // No options: only the name reaches Qt, so Qt's own (-reverse, -platform, ...) do nothing;
    // its environment variables still apply.
    static char fallback_name[] = "tallisk";
    // QApplication keeps a reference to this count, so it must outlive the application object.
    int qt_argc = 1;
    char* qt_argv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallback_name, nullptr};

    tallisk::choose_window_system();
    // Covers only the construction of QApplication; the reset right after ends it.
    auto guard = std::make_unique<tallisk::display_failure_guard>();
    QApplication application(qt_argc, qt_argv);
    guard.reset();
    tallisk::end_on_termination_request();
    tallisk::use_desktop_language();
    tallisk::use_window_style();
    // Asks the portal now; the answer is awaited only once the window is built.
    tallisk::desktop_colour_scheme colour_scheme;
    tallisk::install_accessibility();
    tallisk::install_line_field_accessibility();
    tallisk::keep_keys_in_order();
    tallisk::keep_alt_chords_as_keys();
    tallisk::name_desktop_entry_on_x11_windows();

    tallisk::system_desktop desktop;
    tallisk::main_form window(desktop);
    const auto follow = [](tallisk::colour_scheme scheme) {
        tallisk::use_dark_palette(scheme == tallisk::colour_scheme::dark);
    };
    // The signal is connected only afterwards, so the scheme already in force is applied by hand
    // once.
    follow(colour_scheme.current());
    QObject::connect(&colour_scheme, &tallisk::desktop_colour_scheme::changed, follow);
    window.Form_Load();
    return application.exec();
}
