/*
 * Turns target text into map targets. locatorPosition reads a grid locator and fills the caller's
 * problem text when it can't, and readTarget splits the locator from its label by the given form
 * before passing the locator part to it.
 */
#include "cli/map/map_targets.h"

#include "cli/output.h"
#include "core/text.h"
#include "geo/locator_text.h"

namespace velmoro::cli {

std::optional<GridPosition> locatorPosition(std::string_view text, std::string& problem) {
    const LocatorReading locator = readGridLocator(text);
    if (locator.notUtf8) {
        problem = "not valid UTF-8";
    } else if (locator.problem) {
        problem = quoted(locator.text) + ": " +
                  describeLocatorProblem(*locator.problem, LocatorForm::Grid);
    }
    return locator.position;
}

std::optional<map::MapTarget> readTarget(std::string_view text, std::string& problem,
                                         TargetForm form) {
    // The locator ends at '=' or, on a line, at a blank too; what follows is the label.
    const std::size_t end = text.find_first_of(form == TargetForm::Line ? "= \t" : "=");
    const std::string_view locator = text.substr(0, end);
    const auto position = locatorPosition(locator, problem);
    if (!position) {
        return std::nullopt;
    }
    if (end == std::string_view::npos) {
        return map::MapTarget{
            *position,
            QString::fromUtf8(locator.data(), static_cast<qsizetype>(locator.size())).toUpper()};
    }
    // A line's label starts past the run of blanks after the locator. The line comes in trimmed,
    // so a non-blank always follows that run.
    const std::string_view label =
        text[end] == '=' ? text.substr(end + 1) : text.substr(text.find_first_not_of(" \t", end));
    return map::MapTarget{*position,
                          QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()))};
}

}  // namespace velmoro::cli
