#include "logs/adif.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/log_tool.h"
#include "geo/geodesic.h"
#include "logs/adif_distance.h"
#include "tests/support/adif_insertions.h"

namespace velmoro::adif {
namespace {

struct UnitCase {
    const char* name;
    const char* bytes;
    bool header;
    std::vector<std::string> fields;  // names in order
    bool ended;                       // by its end tag
    std::size_t malformed;
};

class ReadUnit : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ReadUnit, FollowsTheLengthsNotTheText) {
    const auto& param = GetParam();
    Unit unit;
    ASSERT_TRUE(readUnit(param.bytes, param.header, true, unit));
    std::vector<std::string> names;
    for (const Field& field : unit.fields) {
        names.emplace_back(field.name);
    }
    EXPECT_EQ(names, param.fields);
    EXPECT_EQ(unit.endTag.has_value(), param.ended);
    EXPECT_EQ(unit.malformed.size(), param.malformed);
}

INSTANTIATE_TEST_SUITE_P(
    Units, ReadUnit,
    ::testing::Values(
        UnitCase{"Record", "<CALL:4>G4XX <BAND:3>20m <EOR>", false, {"CALL", "BAND"}, true, 0},
        UnitCase{"TypeAndLowerCase", "<call:4:s>G4XX<qso_date:8:d>20260101<eor>", false,
                 {"call", "qso_date"}, true, 0},
        UnitCase{"EndTagInsideData", "<COMMENT:5><EOR><CALL:4>G4XX<EOR>", false,
                 {"COMMENT", "CALL"}, true, 0},
        UnitCase{"Header", "exported <ADIF_VER:5>3.1.4 <EOH>", true, {"ADIF_VER"}, true, 0},
        UnitCase{"UnreadableSpecifier", "<CALL:x>G4XX <BAND:3>20m <EOR>", false, {"BAND"}, true, 1},
        UnitCase{"LengthPastTheEnd", "<CALL:4>G4XX <NOTES:50>cut", false, {"CALL"}, false, 1},
        UnitCase{"EndOfHeaderInARecord", "<CALL:4>G4XX <EOH><EOR>", false, {"CALL"}, true, 1},
        UnitCase{"OnlyText", "\r\n", false, {}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadUnit, WaitsForMoreInputUntilTheUnitEnds) {
    Unit unit;
    EXPECT_FALSE(readUnit("<CALL:4>G4", false, false, unit));
    EXPECT_FALSE(readUnit("<CALL:4>G4XX <EO", false, false, unit));
    EXPECT_TRUE(readUnit("<CALL:4>G4XX <EOR> <CALL:", false, false, unit));
    EXPECT_EQ(unit.length, std::string_view("<CALL:4>G4XX <EOR>").size());
    // Within a field's data, what is still to come is known.
    const Progress progress = readProgress("<CALL:4>G4XX <NOTES:10>abc");
    EXPECT_EQ(progress.resumeAt, std::string_view("<CALL:4>G4XX ").size());
    EXPECT_EQ(progress.dataLeft, 7u);
}

struct CoordinateCase {
    const char* name;
    const char* text;
    bool latitude;
    std::optional<double> degrees;
};

class ReadAdifCoordinate : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(ReadAdifCoordinate, TakesOnlyTheXdddMmMmmForm) {
    const auto& param = GetParam();
    const auto read = readAdifCoordinate(param.text, param.latitude);
    ASSERT_EQ(read.has_value(), param.degrees.has_value());
    if (read) {
        EXPECT_NEAR(*read, *param.degrees, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadAdifCoordinate,
    ::testing::Values(CoordinateCase{"North", "N045 28.750", true, 45 + 28.75 / 60},
                      CoordinateCase{"South", "S033 52.128", true, -(33 + 52.128 / 60)},
                      CoordinateCase{"West", "w074 00.360", false, -(74 + 0.36 / 60)},
                      CoordinateCase{"Antimeridian", "E180 00.000", false, 180},
                      CoordinateCase{"LatitudePastThePole", "N090 00.001", true, std::nullopt},
                      CoordinateCase{"SixtyMinutes", "N045 60.000", true, std::nullopt},
                      CoordinateCase{"EastForALatitude", "E045 28.750", true, std::nullopt},
                      CoordinateCase{"TwoDigitDegrees", "N45 28.750", true, std::nullopt},
                      CoordinateCase{"DecimalComma", "N045 28,750", true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

Unit unitOf(std::string_view bytes) {
    Unit unit;
    readUnit(bytes, false, true, unit);
    return unit;
}

struct PlanCase {
    const char* name;
    const char* record;
    DistancePlan::Outcome outcome;
    const char* problem;  // the start of it, for records that cannot be measured
};

class PlanDistance : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanDistance, MeasuresWhatHasTwoPositions) {
    const auto& param = GetParam();
    const DistancePlan plan = planDistance(unitOf(param.record), {});
    EXPECT_EQ(plan.outcome, param.outcome);
    EXPECT_TRUE(plan.problem.starts_with(param.problem)) << plan.problem;
}

using Outcome = DistancePlan::Outcome;
INSTANTIATE_TEST_SUITE_P(
    Records, PlanDistance,
    ::testing::Values(
        PlanCase{"Grids", "<MY_GRIDSQUARE:6>JN61FV<GRIDSQUARE:6>JN45OL<EOR>", Outcome::Written, ""},
        PlanCase{"KeepsADistance", "<MY_GRIDSQUARE:4>JN61<GRIDSQUARE:4>JN45<DISTANCE:3>476<EOR>",
                 Outcome::Kept, ""},
        PlanCase{"NoOwnPosition", "<GRIDSQUARE:6>JN45OL<EOR>", Outcome::NotMeasurable,
                 "own position: no MY_LAT/MY_LON and no MY_GRIDSQUARE"},
        PlanCase{"Ft8Message", "<MY_GRIDSQUARE:6>JN61FV<GRIDSQUARE:4>RR73<EOR>",
                 Outcome::NotMeasurable, "contacted station: GRIDSQUARE 'RR73' is the FT8"},
        PlanCase{"ThreeCharacters", "<MY_GRIDSQUARE:6>JN61FV<GRIDSQUARE:3>JN4<EOR>",
                 Outcome::NotMeasurable, "contacted station: GRIDSQUARE 'JN4' is not a locator"},
        PlanCase{"LatitudeOutOfRangeWithoutGrid",
                 "<MY_GRIDSQUARE:6>JN61FV<LAT:11>N091 00.000<LON:11>E012 00.000<EOR>",
                 Outcome::NotMeasurable, "contacted station: no LAT/LON and no GRIDSQUARE"},
        PlanCase{"BadLatitudeFallsBackToTheGrid",
                 "<MY_GRIDSQUARE:6>JN61FV<LAT:3>bad<LON:11>E012 00.000<GRIDSQUARE:6>JN45OL<EOR>",
                 Outcome::Written, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanDistance, TakesTheEllipsoidTheLongPathAndTheOwnPositionsInTurn) {
    const GridPosition rome = gridCentre(U"JN61FV");
    const GridPosition tokyo = gridCentre(U"PM95TQ12AX");
    const DistanceOptions home{rome, false, true};

    const DistancePlan grids =
        planDistance(unitOf("<GRIDSQUARE:8>PM95TQ12<GRIDSQUARE_EXT:2>AX<EOR>"), home);
    EXPECT_EQ(grids.distanceKm, wgs84Geodesic(rome, tokyo).km);
    EXPECT_TRUE(grids.antennaAzimuthDeg.has_value());

    const DistancePlan longPath =
        planDistance(unitOf("<GRIDSQUARE:10>PM95TQ12AX<ANT_PATH:1>L<EOR>"), home);
    EXPECT_EQ(longPath.distanceKm, longPathKm(rome, tokyo));
    EXPECT_EQ(*longPath.antennaAzimuthDeg, (*grids.antennaAzimuthDeg + 180) % 360);

    // The record's own position comes before the home.
    const DistancePlan own = planDistance(
        unitOf("<MY_LAT:11>N045 28.750<MY_LON:11>E008 57.500<GRIDSQUARE:6>JN61FV<EOR>"), home);
    EXPECT_EQ(own.distanceKm, wgs84Geodesic({45 + 28.75 / 60, 8 + 57.5 / 60}, rome).km);
}

TEST(WriteRecord, WritesOverInPlaceOrAddsBeforeTheEndTag) {
    const std::string bytes = "<CALL:4>G4XX <distance:3:N>999 <GRIDSQUARE:6>IO91WM <EOR>";
    const Unit unit = unitOf(bytes);
    const DistanceOptions recompute{gridCentre(U"JN61FV"), true, true};
    std::string out;
    writeRecord(bytes, unit, planDistance(unit, recompute), out);
    EXPECT_EQ(out, "<CALL:4>G4XX <distance:6:N>1435.0 <GRIDSQUARE:6>IO91WM <ANT_AZ:3>322<EOR>");
}

std::string contents(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Removing the fields it wrote gives back the log exactly: header, unknown fields, case, text
// between fields and line endings.
TEST(FilledLog, IsTheInputWithOnlyTheWrittenFieldsAdded) {
    for (const char* log : {LOG_DATA "/station.adi", LOG_DATA "/station_lf.adi"}) {
        const std::string input = contents(log);
        std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
        char* output = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&output, &size);
        std::FILE* err = std::fopen("/dev/null", "w");
        const std::vector<std::string_view> args{"adif", "--home", "JN45OL", "--antenna-azimuth"};
        EXPECT_EQ(cli::runLogTool(args, in, out, err), 0);
        std::fclose(in);
        std::fclose(out);
        std::fclose(err);
        const std::string written(output, size);
        std::free(output);
        EXPECT_NE(written, input) << log;
        EXPECT_TRUE(testing::onlyFieldsAdded(input, written)) << log;
        std::string changed = written;
        changed[changed.find("Testlog")] = 't';
        EXPECT_FALSE(testing::onlyFieldsAdded(input, changed)) << log;
    }
}

}  // namespace
}  // namespace velmoro::adif
