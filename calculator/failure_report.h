#pragma once

#include <cstdint>

class QString;
class QWidget;

namespace tallisk {

class desktop;

// Shows the modal failure box titled with the operation caption; the answer is dropped.
// Every number shows a box (see message_for_failure).
void report_operation_failure(desktop& desktop, QWidget* parent, std::int32_t number,
                              const QString& caption);

}  // namespace tallisk
