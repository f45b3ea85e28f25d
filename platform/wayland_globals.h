#pragma once

namespace tallisk {

// Whether this session's compositor offers the global interface; false where none answers.
bool compositor_offers(const char* interface);

}  // namespace tallisk
