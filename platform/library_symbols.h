#pragma once

#include <dlfcn.h>

namespace tallisk {

// `found` becomes `name` from a library opened with dlopen, typed as the declaration it stands
// for (decltype of the library's own header); false where the library lacks it.
template <typename pointer>
bool find_symbol(void* library, const char* name, pointer& found) {
    found = reinterpret_cast<pointer>(dlsym(library, name));
    return found != nullptr;
}

}  // namespace tallisk
