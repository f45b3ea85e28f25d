#pragma once

#include <cstdint>

class QString;
class QWidget;

namespace tallisk {

class desktop;

// Shows the failure box for a run-time error number, titled with the operation caption, and
// returns when the user has closed it; the answer is dropped. Every number shows a box: a number
// without a row in the error table gets a message of its own (see message_for_failure).
void report_operation_failure(desktop& desktop, QWidget* parent, std::int32_t number,
                              const QString& caption);

}  // namespace tallisk
