#include "cli/map/map_targets.h"

#include "cli/output.h"
#include "core/text.h"

namespace velmoro::cli {

std::optional<GridPosition> locatorPosition(std::string_view text, std::string& problem) {
    const auto decoded = decodeUtf8(text);
    if (!decoded) {
        problem = "not valid UTF-8";
        return std::nullopt;
    }
    if (const auto found = findGridLocatorProblem(*decoded)) {
        problem = quoted(*decoded) + ": " + describeLocatorProblem(*found, LocatorForm::Grid);
        return std::nullopt;
    }
    return gridCentre(*decoded);
}

std::optional<map::MapTarget> readTarget(std::string_view text, std::string& problem) {
    const std::size_t equals = text.find('=');
    const std::string_view locator = text.substr(0, equals);
    const auto position = locatorPosition(locator, problem);
    if (!position) {
        return std::nullopt;
    }
    const std::string_view label =
        equals == std::string_view::npos ? locator : text.substr(equals + 1);
    QString shown = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    if (equals == std::string_view::npos) {
        shown = shown.toUpper();
    }
    return map::MapTarget{*position, shown};
}

}  // namespace velmoro::cli
