// The targets of velmoro-map: grid locators, with the label each is shown with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/locator.h"
#include "map/beam_map.h"

namespace velmoro::cli {

/// A grid locator of 4, 6, 8 or 10 characters at the centre of its cell, or what is wrong.
std::optional<GridPosition> locatorPosition(std::string_view text, std::string& problem);

/// Where a target is written: an argument holds LOCATOR or LOCATOR=LABEL, a line of standard
/// input (trimmed) LOCATOR LABEL too.
enum class TargetForm { Argument, Line };

/// A target, its label the locator upper-cased when none is given.
std::optional<map::MapTarget> readTarget(std::string_view text, std::string& problem,
                                         TargetForm form);

}  // namespace velmoro::cli
