// Core texts written as UTF-8 literals in tests.
#pragma once

#include "core/text.h"

namespace velmoro {

inline Text t(const char* utf8) {
    return decodeUtf8(utf8).value();
}

}  // namespace velmoro
