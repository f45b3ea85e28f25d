#pragma once

namespace tallisk {

// The buttons of a failure box: OK alone, or Retry and Cancel with Retry the default.
enum class failure_buttons { ok, retry_cancel };

}  // namespace tallisk
