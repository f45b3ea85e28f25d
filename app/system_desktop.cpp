/*
 * Carries out the program's requests to the system: failure boxes, opening a target, the time of
 * day and the decimal separator.
 */
#include "system_desktop.h"

#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QTime>

namespace tallisk {

void system_desktop::show_failure_box(QWidget* parent, const QString& title, const QString& message,
                                      tallisk::failure_buttons buttons) {
    const bool retry_cancel = buttons == tallisk::failure_buttons::retry_cancel;
    QMessageBox box(QMessageBox::Critical, title, message,
                    retry_cancel ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::Ok,
                    parent);
    box.setDefaultButton(retry_cancel ? QMessageBox::Retry : QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Blocks until the box is closed; the button chosen is not passed on.
    box.exec();
}

void system_desktop::open_target(const QString& target) {
    // No shell in between: the target is handed over as one argument, unchanged.
    QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

double system_desktop::seconds_since_midnight() {
    // Milliseconds survive as the fraction: 00:01:30.250 is 90250 ms and gives 90.25.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

QString system_desktop::decimal_separator() {
    // The system locale is asked directly, so QLocale::setDefault has no effect here.
    return QLocale::system().decimalPoint();
}

}  // namespace tallisk
