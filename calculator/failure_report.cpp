#include "failure_report.h"

#include <QString>

#include "calculator/failure_message.h"
#include "platform/desktop.h"

namespace tallisk {

void report_operation_failure(desktop& desktop, QWidget* parent, std::int32_t number,
                              const QString& caption) {
    const failure_message message = message_for_failure(number);
    desktop.show_failure_box(parent, caption, QString::fromStdString(message.text),
                             message.buttons);
}

}  // namespace tallisk
