/*
 * Works out one record's result columns for velmoro-path. compute picks the method for the
 * options' mode. That method checks its locators or coordinates and either pushes one message per
 * bad input and returns false without appending, or appends its tab-separated columns to out.
 * After a failure, appendInvalidColumns fills the usual number of columns with INVALID_RESULT. The
 * sun table exists only in Sun mode; the constructor builds it once from the options' date.
 */
#include "cli/path/calculator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <variant>

#include "cli/output.h"
#include "cli/path/columns.h"
#include "core/calculation_run.h"
#include "core/locator.h"
#include "geo/contest.h"
#include "geo/geodesic.h"
#include "geo/grid.h"
#include "geo/sun.h"

namespace velmoro::cli {

namespace {

constexpr double FULL_TURN_DEG = 360;
constexpr int LATITUDE_LIMIT = 90;
constexpr int LONGITUDE_LIMIT = 180;
constexpr int LATLON_DECIMALS = 6;           // about 0.1 m
constexpr int WGS84_DECIMALS = 1;            // 100 m and a tenth of a degree
constexpr double WGS84_STEPS_PER_UNIT = 10;  // one decimal
constexpr long HUNDREDTHS = 100;             // contest distances have two decimals

// A number of 0 leaves it out: "locator 'X': …" instead of "locator 2 'X': …".
std::string locatorMessage(int number, std::u32string_view locator, const LocatorProblem& problem,
                           LocatorForm form) {
    std::string message = "locator ";
    if (number > 0) {
        message += std::to_string(number) + " ";
    }
    return message + quoted(locator) + ": " + describeLocatorProblem(problem, form);
}

}  // namespace

// sun() dereferences sun_, so it relies on compute calling it only in Sun mode.
Calculator::Calculator(const Options& options) : options_(options) {
    if (options_.mode == Options::Mode::Sun) {
        sun_ = std::make_shared<const SunTable>(options_.date);
    }
}

// BatchProcessor has already matched the field count to options_.fieldCount(), and fields[1]
// relies on that check.
bool Calculator::compute(std::span<const std::u32string_view> fields, std::string& out,
                         std::vector<std::string>& problems) const {
    switch (options_.mode) {
        case Options::Mode::Window:
            return windowFigures(fields[0], fields[1], out, problems);
        case Options::Mode::Contest:
        case Options::Mode::Wgs84:
            return pointPair(fields[0], fields[1], out, problems);
        case Options::Mode::ToLatLon:
            return toLatLon(fields[0], out, problems);
        case Options::Mode::ToLocator:
            return toLocator(fields[0], fields[1], out, problems);
        case Options::Mode::Sun:
            return sun(fields[0], fields[1], out, problems);
    }
    return false;
}

// Checked in this order: Sun gives 5 columns; otherwise longPath gives 4, ToLocator gives 1, and
// anything else gives 2.
void Calculator::appendInvalidColumns(std::string& out) const {
    std::size_t columns = 2;
    if (options_.mode == Options::Mode::Sun) {
        columns = 5;
    } else if (options_.longPath) {
        columns = 4;
    } else if (options_.mode == Options::Mode::ToLocator) {
        columns = 1;
    }
    for (std::size_t i = 0; i < columns; ++i) {
        if (i > 0) {
            out += '\t';
        }
        appendUtf8(out, INVALID_RESULT);
    }
}

bool Calculator::windowFigures(std::u32string_view locator1, std::u32string_view locator2,
                               std::string& out, std::vector<std::string>& problems) const {
    const RunFigures figures = runFigures(locator1, locator2);
    if (!figures.valid()) {
        // Both locators are reported when both are wrong.
        if (figures.problem1) {
            problems.push_back(
                locatorMessage(1, locator1, *figures.problem1, LocatorForm::Subsquare));
        }
        if (figures.problem2) {
            problems.push_back(
                locatorMessage(2, locator2, *figures.problem2, LocatorForm::Subsquare));
        }
        return false;
    }

    if (options_.rotctl) {
        // With rotctl the output is a single "P AZIMUTH 0" command, with no distance.
        double azimuth = options_.longPath ? longPath(figures).azimuthDeg : figures.shownAzimuthDeg;
        if (!std::isfinite(azimuth)) {
            problems.emplace_back("no bearing for this pair");
            return false;
        }
        // A rotator takes 0 to 359; the window's 360 is north too.
        if (azimuth == FULL_TURN_DEG) {
            azimuth = 0;
        }
        out += "P ";
        appendFigure(out, azimuth);
        out += " 0";
        return true;
    }
    // Distance, then azimuth, then the long path's two columns, giving the 4 columns
    // appendInvalidColumns uses with longPath.
    appendFigure(out, wholeDistance(figures, options_.units));
    out += '\t';
    appendFigure(out, figures.shownAzimuthDeg);
    if (options_.longPath) {
        const LongPath away = longPath(figures, options_.units);
        out += '\t';
        appendFigure(out, away.distance);
        out += '\t';
        appendFigure(out, away.azimuthDeg);
    }
    return true;
}

bool Calculator::pointPair(std::u32string_view locator1, std::u32string_view locator2,
                           std::string& out, std::vector<std::string>& problems) const {
    constexpr LocatorForm form = LocatorForm::Grid;
    // Both are checked before returning, so one record can name two bad locators.
    const auto problem1 = findGridLocatorProblem(locator1);
    const auto problem2 = findGridLocatorProblem(locator2);
    if (problem1) {
        problems.push_back(locatorMessage(1, locator1, *problem1, form));
    }
    if (problem2) {
        problems.push_back(locatorMessage(2, locator2, *problem2, form));
    }
    if (problem1 || problem2) {
        return false;
    }
    const GridPosition from = gridCentre(locator1);
    const GridPosition to = gridCentre(locator2);

    if (options_.mode == Options::Mode::Contest) {
        const ContestScore score = contestScore(from, to);
        // hundredthsKm is split into kilometres and hundredths: 12345 gives "123.45", and 1207
        // gives "12" and ".0" followed by "7".
        appendWhole(out, score.hundredthsKm / HUNDREDTHS);
        const long cents = score.hundredthsKm % HUNDREDTHS;
        out += cents < 10 ? ".0" : ".";
        appendWhole(out, cents);
        out += '\t';
        appendWhole(out, score.points);
        return true;
    }

    const Geodesic geodesic = wgs84Geodesic(from, to);
    // Shown from 0.0 up to, but not reaching, 360.0: a bearing that rounds to 360.0 is north.
    double azimuth = geodesic.azimuthDeg;
    // 359.96 becomes 3599.6, which rounds to 3600, so 0.0 is shown instead of "360.0"; 359.94
    // rounds to 3599 and stays.
    if (std::round(azimuth * WGS84_STEPS_PER_UNIT) >= FULL_TURN_DEG * WGS84_STEPS_PER_UNIT) {
        azimuth = 0;
    }
    appendFixed(out, inUnit(geodesic.km, options_.units), WGS84_DECIMALS);
    out += '\t';
    appendFixed(out, azimuth, WGS84_DECIMALS);
    return true;
}

bool Calculator::sun(std::u32string_view locator1, std::u32string_view locator2, std::string& out,
                     std::vector<std::string>& problems) const {
    const auto problem1 = findGridLocatorProblem(locator1);
    const auto problem2 = findGridLocatorProblem(locator2);
    if (problem1) {
        problems.push_back(locatorMessage(1, locator1, *problem1, LocatorForm::Grid));
    }
    if (problem2) {
        problems.push_back(locatorMessage(2, locator2, *problem2, LocatorForm::Grid));
    }
    if (problem1 || problem2) {
        return false;
    }
    const GridPosition from = gridCentre(locator1);
    const GridPosition to = gridCentre(locator2);
    // Columns: the day at each end, then the greyline spans as "first-last" joined by commas, or
    // "none" when there are none.
    appendSunDay(out, sun_->day(from));
    out += '\t';
    appendSunDay(out, sun_->day(to));
    out += '\t';
    const std::vector<MinuteSpan> spans = sun_->greyline(from, to);
    if (spans.empty()) {
        out += "none";
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendClock(out, spans[i].first);
        out += '-';
        appendClock(out, spans[i].last);
    }
    return true;
}

bool Calculator::toLatLon(std::u32string_view locator, std::string& out,
                          std::vector<std::string>& problems) const {
    if (const auto problem = findGridLocatorProblem(locator)) {
        problems.push_back(locatorMessage(0, locator, *problem, LocatorForm::Grid));
        return false;
    }
    const GridPosition centre = gridCentre(locator);
    appendFixed(out, centre.latitude, LATLON_DECIMALS);
    out += '\t';
    appendFixed(out, centre.longitude, LATLON_DECIMALS);
    return true;
}

bool Calculator::toLocator(std::u32string_view latitudeText, std::u32string_view longitudeText,
                           std::string& out, std::vector<std::string>& problems) const {
    // The field name and limit it has to meet travel with each coordinate, so both can share one
    // loop and one message form.
    struct Coordinate {
        const char* name;
        std::u32string_view text;
        int limit;
        DecimalDegrees degrees{};
    };
    Coordinate coordinates[] = {{"latitude", latitudeText, LATITUDE_LIMIT},
                                {"longitude", longitudeText, LONGITUDE_LIMIT}};
    bool good = true;
    std::string utf8[2];
    for (std::size_t i = 0; i < 2; ++i) {
        Coordinate& coordinate = coordinates[i];
        utf8[i] = encodeUtf8(coordinate.text);
        // The limit is 90 for latitude and 180 for longitude, passed so out-of-range values are
        // told apart from unreadable ones.
        const auto read = readDecimalDegrees(utf8[i], coordinate.limit);
        if (const auto* degrees = std::get_if<DecimalDegrees>(&read)) {
            coordinate.degrees = *degrees;
            continue;
        }
        // The loop goes on after a bad first coordinate so the second is judged too, e.g.
        // "latitude '95': out of range, -90 to 90".
        good = false;
        std::string message = std::string(coordinate.name) + " " + quoted(coordinate.text) + ": ";
        if (std::get<DegreesProblem>(read) == DegreesProblem::OutOfRange) {
            const std::string limit = std::to_string(coordinate.limit);
            message += "out of range, -" + limit + " to " + limit;
        } else {
            message += "not a decimal number";
        }
        problems.push_back(std::move(message));
    }
    if (good) {
        // Appended only when both coordinates were read; the locator's length follows
        // options_.precision.
        appendUtf8(out,
                   locatorAt(coordinates[0].degrees, coordinates[1].degrees, options_.precision));
    }
    return good;
}

}  // namespace velmoro::cli
