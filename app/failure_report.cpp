/*
 * Looks an error number up in the error table and has the desktop show that row's message and
 * buttons.
 */
#include "failure_report.h"

#include <QString>

#include "desktop.h"
#include "error_table.h"

namespace tallisk {

void report_operation_failure(desktop& desktop, QWidget* parent, std::int32_t number,
                              const QString& caption) {
    const error_row* row = find_error_row(number);
    // A number without a row shows nothing.
    if (row == nullptr) return;
    desktop.show_failure_box(
        parent, caption,
        QString::fromUtf8(row->message.data(), static_cast<qsizetype>(row->message.size())),
        row->buttons);
}

}  // namespace tallisk
