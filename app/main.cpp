#include <QApplication>

#include "accessibility.h"
#include "main_form.h"
#include "system_desktop.h"
#include "window_look.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tallisk::use_window_style();
    tallisk::install_accessibility();

    tallisk::system_desktop desktop;
    tallisk::main_form window(desktop);
    window.Form_Load();
    return application.exec();
}
