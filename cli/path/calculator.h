// What velmoro-path computes for one record: a pair of locators, one locator, or a point. The
// figures come from the core; this only formats them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/path/options.h"

namespace velmoro::cli {

class Calculator {
public:
    explicit Calculator(const Options& options);

    /// Appends the result columns of one record, from exactly options.fieldCount() fields as the
    /// window's fields would hold them (locators upper-cased, as typing leaves them), to `out` and
    /// returns true; or appends what is wrong to `problems` and returns false. Allocates nothing
    /// for a good record of the window's figures.
    bool compute(std::span<const std::u32string_view> fields, std::string& out,
                 std::vector<std::string>& problems) const;
    /// "??????" in every result column, for a record whose input is invalid.
    void appendInvalidColumns(std::string& out) const;

private:
    bool windowFigures(std::u32string_view locator1, std::u32string_view locator2, std::string& out,
                       std::vector<std::string>& problems) const;
    bool pointPair(std::u32string_view locator1, std::u32string_view locator2, std::string& out,
                   std::vector<std::string>& problems) const;
    bool toLatLon(std::u32string_view locator, std::string& out,
                  std::vector<std::string>& problems) const;
    bool sun(std::u32string_view locator1, std::u32string_view locator2, std::string& out,
             std::vector<std::string>& problems) const;
    bool toLocator(std::u32string_view latitude, std::u32string_view longitude, std::string& out,
                   std::vector<std::string>& problems) const;

    Options options_;
    std::shared_ptr<const SunTable> sun_;  ///< the date's sun, for --sun: the same for every record
};

}  // namespace velmoro::cli
