#include <QApplication>

#include "main_form.h"
#include "system_desktop.h"
#include "termination_request.h"
#include "window_look.h"
#include "window_system.h"

int main(int argc, char* argv[]) {
    tallisk::prefer_x11_window_system();
    QApplication application(argc, argv);
    tallisk::end_on_termination_request();
    tallisk::use_window_style();

    tallisk::system_desktop desktop;
    tallisk::main_form window(desktop);
    window.Form_Load();
    return application.exec();
}
