// A row of a parameterised test prints as its name, so gtest's listing and CTest's test names stay
// the same from run to run; gtest's default prints the row's bytes, and with them its pointers.
#pragma once

#include <ostream>
#include <string_view>

namespace velmoro::test_support {

/// Found for a test file's rows once it says `using velmoro::test_support::PrintTo;` in their
/// namespace.
template <typename Row>
requires requires(const Row& row) {
    std::string_view(row.name);
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace velmoro::test_support
