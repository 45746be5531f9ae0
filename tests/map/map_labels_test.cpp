// The map's texts: target labels clear of each other, the grid's names, the range rings and the
// compass ring; the grid's names in the cells they name; labels as every format can carry them.
#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "core/locator.h"
#include "geo/grid.h"
#include "map/beam_map.h"
#include "tests/support/case_name.h"

namespace velmoro::map {
namespace {

using velmoro::test_support::PrintTo;

struct Place {
    const char32_t* locator;
    const char* label;
};

// Around Europe from Rome, where London, Paris, Berlin and Turin lie a few pixels apart on the
// world map.
const std::vector<Place> EUROPE{
    {U"IO91WM", "London"}, {U"JO62QM", "Berlin"},  {U"JN35TB", "Turin"},   {U"JN18EU", "Paris"},
    {U"JN45OL", "Milan"},  {U"JN58TD", "Munich"},  {U"JN88EF", "Vienna"},  {U"JN33AP", "Nice"},
    {U"JN54MM", "Venice"}, {U"JN63GW", "Ancona"},  {U"JM77GH", "Palermo"}, {U"KN04FR", "Sofia"},
    {U"JN95VA", "Zagreb"}, {U"JN76", "Ljubljana"}, {U"JO31", "Essen"},     {U"JO01", "Bruges"}};

// Round New York, from FN31PR, where the path to New York runs south-west.
const std::vector<Place> NORTH_EAST_US{{U"FN30AR", "New York"},     {U"FN42LI", "Boston"},
                                       {U"FM29JW", "Philadelphia"}, {U"FM18LV", "Washington"},
                                       {U"FN35EL", "Montreal"},     {U"FN32OQ", "Albany"},
                                       {U"FN41GT", "Providence"},   {U"FN20XR", "Trenton"}};

// Round the Tyrrhenian Sea from Rome, where the path to Cagliari runs south-west.
const std::vector<Place> TYRRHENIAN{
    {U"JM49NF", "Cagliari"}, {U"JN40OM", "Olbia"}, {U"JM78WD", "Palermo"}, {U"JN70EU", "Naples"},
    {U"JN53HT", "Florence"}, {U"JN44WK", "Genoa"}, {U"JN45OL", "Milan"}};

// Stations round Rome a few kilometres apart, as a VHF contest log holds them.
const std::vector<Place> AROUND_ROME{
    {U"JN61FV", "I0ABC"},  {U"JN61FW", "IK0DEF"},   {U"JN61EV", "IZ0GHI"}, {U"JN61GV", "IW0JKL"},
    {U"JN61FU", "I0MNO"},  {U"JN61GU", "IU0PQR/P"}, {U"JN61EW", "IK0STU"}, {U"JN62AA", "I0VWX"},
    {U"JN51WV", "IZ0YZA"}, {U"JN61HX", "IK0BCD"},   {U"JN61DT", "IZ0EFG"}, {U"JN61FV55", "IW0HIJ"}};

MapRequest requestFrom(const char32_t* home, std::optional<double> rangeKm, bool grid,
                       const std::vector<Place>& places) {
    MapRequest request;
    request.home = gridCentre(home);
    request.homeLocator = QString::fromStdU32String(home);
    request.rangeKm = rangeKm;
    request.grid = grid;
    for (const Place& place : places) {
        request.targets.push_back({gridCentre(place.locator), QString::fromUtf8(place.label)});
    }
    return request;
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

/// Whether a line crosses or touches a box: an end inside it, or a crossing with a side.
bool crosses(const QLineF& line, const QRectF& box) {
    if (box.contains(line.p1()) || box.contains(line.p2())) {
        return true;
    }
    const std::array<QLineF, 4> sides{
        QLineF(box.topLeft(), box.topRight()), QLineF(box.topRight(), box.bottomRight()),
        QLineF(box.bottomRight(), box.bottomLeft()), QLineF(box.bottomLeft(), box.topLeft())};
    return std::any_of(sides.begin(), sides.end(), [&](const QLineF& side) {
        return line.intersects(side, nullptr) == QLineF::BoundedIntersection;
    });
}

std::vector<QRectF> everyBox(const MapLabels& labels) {
    std::vector<QRectF> boxes;
    for (const auto* texts : {&labels.grid, &labels.rings, &labels.targets}) {
        for (const PlacedText& text : *texts) {
            boxes.push_back(text.box);
        }
    }
    return boxes;
}

struct Scene {
    const char* name;
    const char32_t* home;
    std::optional<double> rangeKm;
    bool grid;
    const std::vector<Place>* places;
};

class LabelLayout : public ::testing::TestWithParam<Scene> {};

// The fault: labels drawn at a fixed corner of their points pile on each other where targets lie
// close together, and run over the compass ring.
TEST_P(LabelLayout, NoTextOverlapsAnotherAPointOrTheCompassRing) {
    const MapRequest request =
        requestFrom(GetParam().home, GetParam().rangeKm, GetParam().grid, *GetParam().places);
    const MapGeometry geometry(request);
    const MapLabels labels = layOutLabels(request, geometry);
    const double unit = geometry.radius() / 400;

    const std::vector<QRectF> boxes = everyBox(labels);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
        }
        // The compass ring is stroked 2 units wide on the rim.
        for (const QPointF corner : {boxes[i].topLeft(), boxes[i].topRight(), boxes[i].bottomLeft(),
                                     boxes[i].bottomRight()}) {
            EXPECT_LT(distance(corner, geometry.centre()), geometry.radius() - unit) << i;
        }
    }

    // No label crosses a path: each runs straight from the centre to its target, or to the rim
    // on the way to one beyond the range.
    std::vector<QLineF> paths;
    for (const MapTarget& target : request.targets) {
        const QPointF point = geometry.toPicture(target.position);
        const double out = distance(point, geometry.centre());
        paths.emplace_back(
            geometry.centre(),
            out <= geometry.radius()
                ? point
                : geometry.centre() + (point - geometry.centre()) * (geometry.radius() / out));
    }
    for (const PlacedText& text : labels.targets) {
        for (const QLineF& path : paths) {
            EXPECT_FALSE(crosses(path, text.box)) << text.text.toStdString();
        }
    }

    // Every label in range is shown beside its own point, or tied to it by a leader line shorter
    // than 50 size units, or counted as left out; so is every label beyond the range, at the rim.
    for (const MapTarget& target : request.targets) {
        if (geometry.projection().distanceKm(target.position) > geometry.rangeKm()) {
            continue;
        }
        const QPointF point = geometry.toPicture(target.position);
        const double pointRadius = 2.6 * unit;
        for (const PlacedText& text : labels.targets) {
            const QPointF nearest(std::clamp(point.x(), text.box.left(), text.box.right()),
                                  std::clamp(point.y(), text.box.top(), text.box.bottom()));
            EXPECT_GE(distance(nearest, point), pointRadius) << text.text.toStdString();
        }
        const auto own =
            std::find_if(labels.targets.begin(), labels.targets.end(),
                         [&](const PlacedText& text) { return text.text == target.label; });
        if (own == labels.targets.end()) {
            continue;
        }
        const QPointF nearest(std::clamp(point.x(), own->box.left(), own->box.right()),
                              std::clamp(point.y(), own->box.top(), own->box.bottom()));
        if (distance(nearest, point) < 8 * unit) {
            continue;
        }
        const auto leader =
            std::find_if(labels.leaders.begin(), labels.leaders.end(), [&](const QLineF& line) {
                return distance(line.p2(), nearest) < 1e-6 && distance(line.p1(), point) < 3 * unit;
            });
        ASSERT_NE(leader, labels.leaders.end()) << own->text.toStdString();
        EXPECT_LT(leader->length(), 50 * unit) << own->text.toStdString();
    }
    EXPECT_EQ(labels.targets.size() + static_cast<std::size_t>(labels.targetsLeftOut),
              request.targets.size());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LabelLayout,
    ::testing::Values(Scene{"WorldFromRome", U"JN61FV", std::nullopt, false, &EUROPE},
                      Scene{"WorldFromRomeWithGrid", U"JN61FV", std::nullopt, true, &EUROPE},
                      Scene{"Range3000WithGrid", U"JN61FV", 3000.0, true, &EUROPE},
                      Scene{"Range800WithGrid", U"JN61FV", 800.0, true, &EUROPE},
                      Scene{"Range100WithGrid", U"JN61FV", 100.0, true, &AROUND_ROME},
                      Scene{"Range20WithGrid", U"JN61FV", 20.0, true, &AROUND_ROME},
                      Scene{"NearTheNorthPole", U"JQ09AA", 800.0, true, &EUROPE},
                      Scene{"TyrrhenianAt800", U"JN61FV", 800.0, false, &TYRRHENIAN},
                      Scene{"NewYorkFromFN31PR", U"FN31PR", 800.0, true, &NORTH_EAST_US},
                      Scene{"NewYorkOnTheWorldMap", U"FN31PR", std::nullopt, false,
                            &NORTH_EAST_US}),
    [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

TEST(LabelLayout, LondonBerlinAndTurinOnTheWorldMapEachGetALabel) {
    const MapRequest request =
        requestFrom(U"JN61FV", std::nullopt, false,
                    {{U"IO91WM", "London"}, {U"JO62QM", "Berlin"}, {U"JN35TB", "Turin"}});
    const MapGeometry geometry(request);
    const MapLabels labels = layOutLabels(request, geometry);
    ASSERT_EQ(labels.targets.size(), 3u);
    EXPECT_EQ(labels.targetsLeftOut, 0);

    // Drawn where laid out: each box holds the dark ink of its text.
    const QImage image = renderBeamMap(request);
    for (const PlacedText& text : labels.targets) {
        int ink = 0;
        const QRect box = text.box.toAlignedRect();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                ink += qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 120;
            }
        }
        EXPECT_GT(ink, 10) << text.text.toStdString();
    }
}

// Milan from Rome is 476 km at 328 degrees (velmoro-path's figures, within a kilometre of
// GeodSolve's 476.53 km at 327.76 degrees); on a 100 km map it lies beyond the rim.
TEST(LabelLayout, ATargetBeyondTheRangeIsLabelledWithItsDistanceAtTheRim) {
    MapRequest request = requestFrom(U"JN61FV", 100.0, false, {{U"JN45OL", "Milano"}});
    MapGeometry geometry(request);
    MapLabels labels = layOutLabels(request, geometry);
    ASSERT_EQ(labels.targets.size(), 1u);
    EXPECT_EQ(labels.targets.front().text, QStringLiteral("Milano 476 km"));
    const double bearing = 327.76 * std::numbers::pi / 180;
    const QPointF rim =
        geometry.centre() + QPointF(std::sin(bearing), -std::cos(bearing)) * geometry.radius();
    // Within the room it may stand back along its path, 120 size units, and its own size.
    EXPECT_LT(distance(labels.targets.front().box.center(), rim), 170 * geometry.sizeUnit());

    // In statute miles, 476.53 km is 296.1; without a label, the distance alone.
    request = requestFrom(U"JN61FV", 100.0, false, {{U"JN45OL", ""}});
    request.unit = DistanceUnit::StatuteMile;
    geometry = MapGeometry(request);
    labels = layOutLabels(request, geometry);
    ASSERT_EQ(labels.targets.size(), 1u);
    EXPECT_EQ(labels.targets.front().text, QStringLiteral("296 mi"));

    // In range, the label is the name alone.
    request = requestFrom(U"JN61FV", 800.0, false, {{U"JN45OL", "Milano"}});
    labels = layOutLabels(request, MapGeometry(request));
    ASSERT_EQ(labels.targets.size(), 1u);
    EXPECT_EQ(labels.targets.front().text, QStringLiteral("Milano"));
}

// The figures are velmoro-path's: Milan 476 km at 328 degrees (GeodSolve: 476.53 km, 327.76
// degrees, 257.3 nautical miles); the long path the rest of its sphere's 39940.6 km round,
// 39465 km, at 148 degrees.
TEST(LabelLayout, FiguresOnLabelsGiveDistanceAndBearing) {
    struct FiguresCase {
        std::optional<double> rangeKm;
        DistanceUnit unit;
        bool longPath;
        const char* expected;
    };
    const FiguresCase cases[] = {
        {std::nullopt, DistanceUnit::Kilometre, false, "Milano 476 km 328°"},
        {std::nullopt, DistanceUnit::NauticalMile, false, "Milano 257 nmi 328°"},
        {std::nullopt, DistanceUnit::Kilometre, true, "Milano 476 km 328°, LP 39465 km 148°"},
        {100.0, DistanceUnit::Kilometre, false, "Milano 476 km 328°"},
    };
    for (const FiguresCase& c : cases) {
        MapRequest request = requestFrom(U"JN61FV", c.rangeKm, false, {{U"JN45OL", "Milano"}});
        request.unit = c.unit;
        request.longPath = c.longPath;
        request.labelFigures = true;
        const MapLabels labels = layOutLabels(request, MapGeometry(request));
        ASSERT_EQ(labels.targets.size(), 1u) << c.expected;
        EXPECT_EQ(labels.targets.front().text, QString::fromUtf8(c.expected));
    }
}

TEST(LabelLayout, LabelsWithNoRoomAreCountedAndTheSameStationIsLabelledOnce) {
    std::vector<Place> crowd;
    static const std::vector<std::string> calls = [] {
        std::vector<std::string> made;
        for (int i = 0; i < 60; ++i) {
            made.push_back("STATION" + std::to_string(i));
        }
        return made;
    }();
    for (const std::string& call : calls) {
        crowd.push_back({U"JN45OL", call.c_str()});
    }
    // Twice more at the same place: a log with three contacts with one station.
    crowd.push_back({U"JN45OL", "STATION0"});
    crowd.push_back({U"JN45OL", "STATION0"});
    const MapRequest request = requestFrom(U"JN61FV", std::nullopt, false, crowd);
    const MapLabels labels = layOutLabels(request, MapGeometry(request));
    EXPECT_GT(labels.targetsLeftOut, 0);
    EXPECT_EQ(labels.targets.size() + static_cast<std::size_t>(labels.targetsLeftOut),
              calls.size());
}

struct GridCase {
    const char* name;
    const char32_t* home;
    std::optional<double> rangeKm;
    std::vector<const char*> expected;
};

class GridNames : public ::testing::TestWithParam<GridCase> {};

/// The locator of `length` characters at a point of the picture.
std::string locatorUnder(const MapGeometry& geometry, QPointF point, std::size_t length) {
    const GridPosition at =
        geometry.projection().inverse({(point.x() - geometry.centre().x()) / geometry.scale(),
                                       (geometry.centre().y() - point.y()) / geometry.scale()});
    const Text locator = locatorAt(at.latitude, at.longitude, length);
    return std::string(locator.begin(), locator.end());
}

// Each name stands inside the cell it names, all four corners of its box, and the cells a VHF
// user reads are named. A finer level named by its own two characters ("FV", "55") is told from
// a field by its font: the fields' names are bold where squares are drawn.
TEST_P(GridNames, NameTheCellsTheyStandIn) {
    const MapRequest request = requestFrom(GetParam().home, GetParam().rangeKm, true, {});
    const MapGeometry geometry(request);
    const MapLabels labels = layOutLabels(request, geometry);
    const GridLevels levels = gridLevels(geometry);
    std::set<std::string> names;
    for (const PlacedText& text : labels.grid) {
        const std::string name = text.text.toStdString();
        names.insert(name);
        const bool ownCharacters = name.size() == 2 && levels.drawn > 2 && !text.font.bold();
        for (const QPointF corner : {text.box.topLeft(), text.box.topRight(), text.box.bottomLeft(),
                                     text.box.bottomRight()}) {
            if (ownCharacters) {
                // The finest level named by its own characters.
                const std::size_t length = 2 * static_cast<std::size_t>(levels.drawn);
                EXPECT_EQ(name, locatorUnder(geometry, corner, length).substr(length - 2))
                    << "corner of " << name;
            } else if (name.size() >= 4) {
                EXPECT_EQ(name, locatorUnder(geometry, corner, name.size()))
                    << "corner of " << name;
            } else {
                EXPECT_EQ(name, locatorUnder(geometry, corner, 4).substr(0, 2))
                    << "corner of " << name;
            }
        }
    }
    for (const char* name : GetParam().expected) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, GridNames,
    ::testing::Values(
        GridCase{"World", U"JN61FV", std::nullopt, {"JN", "IO", "FN", "PM"}},
        GridCase{"Range800", U"JN61FV", 800.0, {"JN", "JN61", "JN45", "JN58", "JM77"}},
        GridCase{"Range100", U"JN61FV", 100.0, {"JN61", "JN62", "JN52", "JN51"}},
        GridCase{"Range20", U"JN61FV", 20.0, {"JN61GV", "JN61EV", "JN61FW", "JN61FU"}},
        GridCase{"Range10", U"JN61FV", 10.0, {"JN61", "JN61GV", "JN61FW"}},
        GridCase{"Range3", U"JN61FV", 3.0, {"JN61FV45", "JN61FV54", "JN61FV65"}},
        GridCase{"Range5", U"JN61FV", 5.0, {"JN61", "44", "45", "54", "55"}},
        GridCase{"Range5OnASquareCorner", U"JN62AA", 5.0, {"JN62", "JN52", "JN51", "JN61"}},
        GridCase{"Range20AcrossTheAntimeridian", U"RL90XM", 20.0, {"RL90XM", "AL00AM"}},
        GridCase{"Range100South", U"GF05", 100.0, {"GF05", "GF15", "GF04"}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

struct LevelCase {
    const char* name;
    const char32_t* home;
    std::optional<double> rangeKm;
    int size;
    int drawn;
    std::array<CellNames, 4> names;
};

class GridLevelsShown : public ::testing::TestWithParam<LevelCase> {};

// Worked by hand on the sphere of 6371 km, at 111.19 km a degree: from JN61FV (41.896° N) a
// subsquare is 6.90 km wide and 4.63 km high, an 8-character square a tenth of that; at 1000
// pixels the disc's radius is 410 pixels and a name's box, in DejaVu Sans of 8 pixels, about 11.4
// pixels high, 16 wide for two letters, 12 for two digits, 40 for six characters and 50 for eight;
// a finer level is drawn where its cell is a quarter larger than its own two characters, named
// whole where a quarter larger than the whole locator, and by its own two characters where twice
// their size each way (32 by 23 for letters, 24 by 23 for digits). At 100 km a subsquare is 28 by
// 19 pixels: drawn, too small to be named; at 20 km 141 by 95: "JN61FV", but an 8-character square
// 14 by 9.5 is not drawn; at 10 km 28 by 19: drawn, not named; at 5 km 57 by 38: "55"; at 3 km 94
// by 63: "JN61FV55". The texts grow with the picture, so its size changes nothing. At KP20
// (60.5° N) a subsquare at 100 km is 18.7 pixels wide: too narrow for "MM" and its room; at GF05
// (34.5° S) 31 by 19: drawn, not named.
TEST_P(GridLevelsShown, EachFinerLevelWhereItsCellsHoldTheirNames) {
    MapRequest request = requestFrom(GetParam().home, GetParam().rangeKm, true, {});
    request.size = GetParam().size;
    const GridLevels levels = gridLevels(MapGeometry(request));
    EXPECT_EQ(levels.drawn, GetParam().drawn);
    EXPECT_EQ(levels.names, GetParam().names);
}

constexpr CellNames NONE = CellNames::None;
constexpr CellNames OWN = CellNames::Own;
constexpr CellNames WHOLE = CellNames::Whole;

INSTANTIATE_TEST_SUITE_P(
    RangesAndSizes, GridLevelsShown,
    ::testing::Values(
        LevelCase{"World", U"JN61FV", std::nullopt, 1000, 1, {WHOLE, NONE, NONE, NONE}},
        LevelCase{"Range5000", U"JN61FV", 5000.0, 1000, 1, {WHOLE, NONE, NONE, NONE}},
        LevelCase{"Range3000", U"JN61FV", 3000.0, 1000, 2, {WHOLE, NONE, NONE, NONE}},
        LevelCase{"Range800", U"JN61FV", 800.0, 1000, 2, {WHOLE, WHOLE, NONE, NONE}},
        LevelCase{"Range100", U"JN61FV", 100.0, 1000, 3, {WHOLE, WHOLE, NONE, NONE}},
        LevelCase{"Range100Small", U"JN61FV", 100.0, 500, 3, {WHOLE, WHOLE, NONE, NONE}},
        LevelCase{"Range100Large", U"JN61FV", 100.0, 2000, 3, {WHOLE, WHOLE, NONE, NONE}},
        LevelCase{"Range20", U"JN61FV", 20.0, 1000, 3, {WHOLE, WHOLE, WHOLE, NONE}},
        LevelCase{"Range10", U"JN61FV", 10.0, 1000, 4, {WHOLE, WHOLE, WHOLE, NONE}},
        LevelCase{"Range5", U"JN61FV", 5.0, 1000, 4, {WHOLE, WHOLE, WHOLE, OWN}},
        LevelCase{"Range3", U"JN61FV", 3.0, 1000, 4, {WHOLE, WHOLE, WHOLE, WHOLE}},
        LevelCase{"Range100North", U"KP20", 100.0, 1000, 2, {WHOLE, WHOLE, NONE, NONE}},
        LevelCase{"Range100South", U"GF05", 100.0, 1000, 3, {WHOLE, WHOLE, NONE, NONE}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(ShownLabel, ControlCharactersShowAsTheirPictures) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Lon\x01"
                        "don"),
         QStringLiteral("Lon\u2401don")},
        {QStringLiteral("\x1b[31mRED"), QStringLiteral("\u241b[31mRED")},
        {QStringLiteral("tab\there\nline"), QStringLiteral("tab\u2409here\u240aline")},
        {QStringLiteral("DEL\x7f"), QStringLiteral("DEL\u2421")},
        {QString::fromUtf8("\xef\xbf\xbe\xef\xbf\xbf"), QStringLiteral("\ufffd\ufffd")},
        {QString(QChar(0xd800)) + QStringLiteral("x"), QStringLiteral("\ufffdx")},
        {QString::fromUtf8("Zürich 😀 <&>"), QString::fromUtf8("Zürich 😀 <&>")},
    };
    for (const auto& [label, shown] : cases) {
        EXPECT_EQ(shownLabel(label), shown) << label.toStdString();
    }
}

}  // namespace
}  // namespace velmoro::map
