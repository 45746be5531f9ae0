/*
 * Drives the ADIF side end to end on hand-made bytes. readUnit splits one header or record into
 * fields by their declared lengths and counts malformed places. AdifReader pulls bytes through a
 * callback and hands out Pieces of each kind, whose bytes rejoin into the input.
 * readAdifCoordinate parses the XDDD MM.MMM form. planDistance decides from a record's positions
 * whether its distance is written, kept or not measurable, and writeRecord rewrites the record
 * from that plan. Results are compared with expected names, kinds, offsets, exact text and
 * GeographicLib distances.
 */
#include "logs/adif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "geo/geodesic.h"
#include "logs/adif_distance.h"
#include "logs/adif_reader.h"
#include "tests/support/case_name.h"

namespace velmoro::adif {
namespace {

using velmoro::test_support::PrintTo;

// One unit's bytes and what readUnit must find in them; header says whether to read it as a
// header, malformed how many places it must count.
struct UnitCase {
    const char* name;
    const char* bytes;
    bool header;
    std::vector<std::string> fields;  // names in order
    bool ended;                       // by its end tag
    std::size_t malformed;
};

class ReadUnit : public ::testing::TestWithParam<UnitCase> {};

// Declared lengths, not tag-like text, decide where each field's data ends, so the names taken
// from unit.fields are what gets compared.
TEST_P(ReadUnit, FollowsTheLengthsNotTheText) {
    const auto& param = GetParam();
    Unit unit;
    readUnit(param.bytes, param.header, unit);
    std::vector<std::string> names;
    for (const Field& field : unit.fields) {
        names.emplace_back(field.name);
    }
    EXPECT_EQ(names, param.fields);
    EXPECT_EQ(unit.endTag.has_value(), param.ended);
    EXPECT_EQ(unit.malformed.count, param.malformed);
}

// COMMENT:5 takes the first <EOR> as its data. CALL:x counts one malformed place and loses its
// field while BAND is still read. NOTES:50 runs past the end, leaving no end tag. <EOH> inside a
// record is malformed. A unit read as a header but ended by <EOR> still yields its CALL field.
INSTANTIATE_TEST_SUITE_P(
    Units, ReadUnit,
    ::testing::Values(
        UnitCase{"Record", "<CALL:4>G4XX <BAND:3>20m <EOR>", false, {"CALL", "BAND"}, true, 0},
        UnitCase{"TypeAndLowerCase",
                 "<call:4:s>G4XX<qso_date:8:d>20260101<eor>",
                 false,
                 {"call", "qso_date"},
                 true,
                 0},
        UnitCase{"EndTagInsideData",
                 "<COMMENT:5><EOR><CALL:4>G4XX<EOR>",
                 false,
                 {"COMMENT", "CALL"},
                 true,
                 0},
        UnitCase{"Header", "exported <ADIF_VER:5>3.1.4 <EOH>", true, {"ADIF_VER"}, true, 0},
        UnitCase{"UnreadableSpecifier", "<CALL:x>G4XX <BAND:3>20m <EOR>", false, {"BAND"}, true, 1},
        UnitCase{"LengthPastTheEnd", "<CALL:4>G4XX <NOTES:50>cut", false, {"CALL"}, false, 1},
        UnitCase{"EndOfHeaderInARecord", "<CALL:4>G4XX <EOH><EOR>", false, {"CALL"}, true, 1},
        UnitCase{"OnlyText", "\r\n", false, {}, false, 0},
        // A logger's note before the first record is no header when <EOR> comes first.
        UnitCase{"RecordWhereAHeaderSeemedToBe",
                 "exported\n<CALL:4>G4XX <EOR>",
                 true,
                 {"CALL"},
                 true,
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

/// A log as the streaming reader hands it out: each piece's kind, its bytes and its malformed
/// places counted, read in blocks of `block` bytes, holding units up to `largestUnit`.
struct ReadPiece {
    Piece::Kind kind;
    std::string bytes;
    // The unit's whole count of malformed places, not only those it keeps.
    std::uint64_t malformed;
    // Whether the unit reached its end tag.
    bool ended;
};

std::vector<ReadPiece> readPieces(std::string_view log, std::size_t block,
                                  std::size_t largestUnit = MAX_UNIT_BYTES) {
    std::size_t given = 0;
    AdifReader reader(
        [&](char* buffer, std::size_t room) {
            const std::size_t count = std::min({room, block, log.size() - given});
            std::copy_n(log.data() + given, count, buffer);
            given += count;
            return count;
        },
        {}, largestUnit);
    std::vector<ReadPiece> pieces;
    // Each piece's bytes are copied into a std::string, so every ReadPiece owns its text apart
    // from the reader.
    while (const Piece* piece = reader.next()) {
        pieces.push_back({piece->kind, std::string(piece->bytes), piece->unit.malformed.count,
                          piece->unit.endTag.has_value()});
    }
    return pieces;
}

// Keeps only the kinds, in order, so whole sequences compare with one EXPECT_EQ.
std::vector<Piece::Kind> kindsOf(const std::vector<ReadPiece>& pieces) {
    std::vector<Piece::Kind> kinds;
    for (const ReadPiece& piece : pieces) {
        kinds.push_back(piece.kind);
    }
    return kinds;
}

using Kind = Piece::Kind;

struct StreamCase {
    const char* name;
    const char* log;
    std::vector<Kind> kinds;
    // Prefixes are checked only for as many leading pieces as are listed; an empty list checks
    // none.
    std::vector<std::string> firstBytes;  // how each piece starts
};

class AdifReaderOf : public ::testing::TestWithParam<StreamCase> {};

// However the blocks fall, the same pieces come out, and together they are the log.
TEST_P(AdifReaderOf, HandsOutTheSamePiecesWhateverTheBlockSize) {
    const auto& param = GetParam();
    // Block sizes: one byte at a time, 7 to split tags at varied places, and 65536, which takes
    // each log here in a single block.
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
        const auto pieces = readPieces(param.log, block);
        EXPECT_EQ(kindsOf(pieces), param.kinds) << "block " << block;
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            joined += pieces[i].bytes;
            if (i < param.firstBytes.size()) {
                EXPECT_TRUE(pieces[i].bytes.starts_with(param.firstBytes[i])) << pieces[i].bytes;
            }
        }
        // Rejoined, the pieces must give back the log byte for byte, so nothing is dropped or
        // repeated at a block edge.
        EXPECT_EQ(joined, param.log);
    }
}

// Text before the first field goes into the first piece: with an <EOH> it is the header, otherwise
// the first record takes it, as it takes a byte-order mark and blank lines. Text after the last
// <EOR> is a Text piece. Text with no field at all is a Header. An empty log yields no pieces.
INSTANTIATE_TEST_SUITE_P(
    Logs, AdifReaderOf,
    ::testing::Values(
        StreamCase{"HeaderAndRecords",
                   "Log\n<ADIF_VER:5>3.1.4<EOH>\n<CALL:4>G4XX<EOR>\n",
                   {Kind::Header, Kind::Record, Kind::Text},
                   {"Log", "\n<CALL", "\n"}},
        StreamCase{"ByteOrderMarkAndBlankLinesBeforeTheFirstField",
                   "\xEF\xBB\xBF\r\n  \r\n<CALL:4>G4XX<EOR><CALL:5>F5XYZ<EOR>",
                   {Kind::Record, Kind::Record},
                   {"\xEF\xBB\xBF\r\n", "<CALL:5>"}},
        StreamCase{"ByteOrderMarkBeforeAHeader",
                   "\xEF\xBB\xBFLog <EOH><CALL:4>G4XX<EOR>",
                   {Kind::Header, Kind::Record},
                   {"\xEF\xBB\xBFLog"}},
        StreamCase{"HeaderTextWithoutEndOfHeader",
                   "Exported\n<CALL:4>G4XX<EOR>\n<CALL:2>K1<EOR>",
                   {Kind::Record, Kind::Record},
                   {"Exported\n<CALL:4>", "\n<CALL:2>"}},
        StreamCase{"HeaderTextEndingTheInput",
                   "Exported <CALL:4>G4XX",
                   {Kind::Record},
                   {"Exported <CALL"}},
        StreamCase{"OnlyText", "no fields here\n", {Kind::Header}, {"no fields"}},
        StreamCase{"CarriageReturnsOnly",
                   "Log\r<EOH>\r<CALL:4>G4XX<EOR>\r",
                   {Kind::Header, Kind::Record, Kind::Text},
                   {"Log\r"}},
        StreamCase{"HeaderStartingWithAField",
                   "<ADIF_VER:5>3.1.0 <PROGRAMID:4>Test <EOH>\n<CALL:4>G4XX<EOR>\n",
                   {Kind::Header, Kind::Record, Kind::Text},
                   {"<ADIF_VER:5>", "\n<CALL", "\n"}},
        StreamCase{"BareEndOfHeader",
                   "<EOH>\r\n<CALL:4>G4XX<EOR>",
                   {Kind::Header, Kind::Record},
                   {"<EOH>", "\r\n<CALL"}},
        StreamCase{"EndTagInsideData", "<NOTES:5><EOR><CALL:4>G4XX<EOR>", {Kind::Record}, {}},
        StreamCase{"Empty", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A header that starts with a field is the header, its fields kept; an <EOH> after the first
// unit is malformed, in a record where a field or <EOR> belongs.
TEST(AdifReaderOf, TakesAFirstUnitEndingAtEndOfHeaderForTheHeader) {
    const std::string log = "<ADIF_VER:5>3.1.0 <PROGRAMID:4>Test <EOH>\n<CALL:4>G4XX <EOH><EOR>";
    // Hands over the whole log on the first call and zero on every call after, so block edges play
    // no part here.
    AdifReader reader([&, given = false](char* buffer, std::size_t room) mutable {
        const std::size_t count = given ? 0 : std::min(room, log.size());
        std::copy_n(log.data(), count, buffer);
        given = true;
        return count;
    });
    const Piece* header = reader.next();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->kind, Kind::Header);
    ASSERT_EQ(header->unit.fields.size(), 2u);
    EXPECT_EQ(header->unit.fields[0].name, "ADIF_VER");
    EXPECT_EQ(header->unit.fields[1].data, "Test");
    EXPECT_EQ(header->unit.malformed.count, 0u);
    const Piece* record = reader.next();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, Kind::Record);
    ASSERT_EQ(record->unit.malformed.count, 1u);
    EXPECT_EQ(describe(record->unit.malformed.first[0]),
              "a tag <EOH> where a field or <EOR> belongs");
    // The second <EOH> starts at byte 55 of the log, after 12 + 6 + 13 + 5 + 5 + 1 + 8 + 5 bytes,
    // so offsets count from the start of the input, not of the record.
    EXPECT_EQ(record->unit.malformed.first[0].offset, 55u);
}

// Found by the fuzzer: a '>' at the end of a specifier's reach was read or not as the blocks
// fell. 128 bytes after its '<' it ends the specifier; 129 bytes after, the specifier cannot be
// read; whatever the block size.
TEST(AdifReaderOf, ReadsTheLongestSpecifierWhateverTheBlockSize) {
    const std::string head = "<NOTES:0:";
    for (const std::size_t reach : {std::size_t{128}, std::size_t{129}}) {
        // The 9-byte head plus reach - 9 x's puts the '>' exactly reach bytes after the '<': reach
        // 128 is accepted, and 129, one byte further, is not.
        const std::string log = head + std::string(reach - head.size(), 'x') + "><EOR>";
        // Every block size from 1 to 140 puts a block edge at each place around the '>', including
        // just before and just after it.
        for (std::size_t block = 1; block <= 140; ++block) {
            const auto pieces = readPieces(log, block);
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(pieces[0].malformed, reach == 128 ? 0u : 1u) << reach << " " << block;
        }
    }
}

// A unit longer than is held goes out in parts as it comes; the field lengths still decide where
// it ends, and the record after it is read whole.
TEST(AdifReaderOf, PassesAUnitTooLongToHoldThroughInParts) {
    const std::string notes(300, 'x');
    // NOTES:310 covers the 300 x's, the first <EOR> and 12345 (300 + 5 + 5), so only the second
    // <EOR> ends the unit.
    const std::string log =
        "<CALL:4>G4XX <NOTES:310>" + notes + "<EOR>12345<EOR>\n<CALL:4>G4YY <EOR>";
    // Blocks of 64 and units held up to 100 bytes, so the first unit, over 300 bytes, cannot be
    // held whole.
    const auto pieces = readPieces(log, 64, 100);
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces.front().kind, Kind::Oversized);
    std::string passed;
    std::size_t i = 0;
    // Every piece before the first Record belongs to the too-long unit, the Oversized piece first
    // and its passed-through parts after.
    for (; i < pieces.size() && pieces[i].kind != Kind::Record; ++i) {
        passed += pieces[i].bytes;
    }
    EXPECT_EQ(passed, "<CALL:4>G4XX <NOTES:310>" + notes + "<EOR>12345<EOR>");
    // The following record must be the last piece, whole with its leading newline, and ended by
    // its tag.
    ASSERT_EQ(i + 1, pieces.size());
    EXPECT_EQ(pieces[i].bytes, "\n<CALL:4>G4YY <EOR>");
    EXPECT_TRUE(pieces[i].ended);
}

// A header over the limit is passed through as the header, not taken for a record.
TEST(AdifReaderOf, PassesALongHeaderThroughAsTheHeader) {
    // More than 500 bytes of header text against a 100-byte limit.
    const std::string log = "Log " + std::string(500, '-') + " <EOH><CALL:4>G4XX<EOR>";
    std::size_t given = 0;
    AdifReader reader(
        [&](char* buffer, std::size_t room) {
            const std::size_t count = std::min({room, std::size_t{64}, log.size() - given});
            std::copy_n(log.data() + given, count, buffer);
            given += count;
            return count;
        },
        {}, 100);
    const Piece* piece = reader.next();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->kind, Kind::Oversized);
    // The header flag marks the oversized piece as the header, though it is too long to be read as
    // one.
    EXPECT_TRUE(piece->header);
    // Skips the header's passed-through parts to reach the first record.
    do {
        piece = reader.next();
    } while (piece != nullptr && piece->kind == Kind::PassThrough);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->kind, Kind::Record);
    // <EOH> is followed straight by the record, so the record's piece starts at its first field.
    EXPECT_EQ(piece->bytes, "<CALL:4>G4XX<EOR>");
}

// A unit of nothing but '<' keeps its first places and counts every one, held whole or passed
// through.
TEST(AdifReaderOf, CountsEveryMalformedPlaceAndKeepsTheFirstFew) {
    // Every '<' opens a specifier that cannot be read, so one unit holds 100000 malformed places.
    const std::string log(100'000, '<');
    // The default limit holds the unit whole, while 1000 forces it through in parts; either way
    // the counts over all pieces must add up to 100000.
    for (const std::size_t largestUnit : {MAX_UNIT_BYTES, std::size_t{1000}}) {
        const auto pieces = readPieces(log, 4096, largestUnit);
        std::uint64_t count = 0;
        for (const ReadPiece& piece : pieces) {
            count += piece.malformed;
        }
        EXPECT_EQ(count, log.size()) << largestUnit;
    }
    Unit unit;
    readUnit(log, false, unit);
    // Only MalformedPlaces::KEPT places are kept, each at its own byte offset, so the fourth one
    // sits at offset 3.
    EXPECT_EQ(unit.malformed.kept, MalformedPlaces::KEPT);
    EXPECT_EQ(unit.malformed.first[3].offset, 3u);
    EXPECT_EQ(describe(unit.malformed.first[3]), "a field specifier that cannot be read");
}

struct CoordinateCase {
    const char* name;
    const char* text;
    // True for a latitude, which takes N or S; a longitude takes E or W.
    bool latitude;
    // Degrees with south and west negative, or nothing when the text must be refused.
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

// N045 28.750 is 45 + 28.75/60, about 45.4792, and E180 00.000 is allowed as 180. Refused are N090
// 00.001, which passes the pole, 60 minutes, two-digit degrees, a decimal comma and E for a
// latitude.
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

// Reads the bytes as a record, not as a header.
Unit unitOf(std::string_view bytes) {
    Unit unit;
    readUnit(bytes, false, unit);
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
    // Default options give no home position, so a record must carry its own, as the NoOwnPosition
    // case shows.
    const DistancePlan plan = planDistance(unitOf(param.record), {});
    EXPECT_EQ(plan.outcome, param.outcome);
    // An empty expected problem is a prefix of any text, so for measured records the problem is
    // not checked.
    EXPECT_TRUE(plan.problem.starts_with(param.problem)) << plan.problem;
}

using Outcome = DistancePlan::Outcome;
// Two positions and no DISTANCE give Written, and a DISTANCE gives Kept; an empty DISTANCE counts
// as missing. RR73 and a three-character square are refused as locators. An unreadable LAT gives
// way to GRIDSQUARE, while a bad or lone LAT or LON with no GRIDSQUARE leaves the record not
// measurable.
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
                 Outcome::NotMeasurable,
                 "contacted station: LAT 'N091 00.000' is beyond 90 degrees, and no GRIDSQUARE"},
        PlanCase{
            "LongitudeNotInTheAdifForm",
            "<MY_GRIDSQUARE:6>JN61FV<LAT:11>N041 00.000<LON:5>12.50<EOR>", Outcome::NotMeasurable,
            "contacted station: LON '12.50' is not of the form E009 57.500, and no GRIDSQUARE"},
        PlanCase{"LatitudeWithoutLongitude", "<MY_GRIDSQUARE:6>JN61FV<LAT:11>N041 00.000<EOR>",
                 Outcome::NotMeasurable, "contacted station: LAT without LON, and no GRIDSQUARE"},
        PlanCase{"EmptyDistanceIsMissing",
                 "<MY_GRIDSQUARE:4>JN61<GRIDSQUARE:4>JN45<DISTANCE:0><EOR>", Outcome::Written, ""},
        PlanCase{"BadLatitudeFallsBackToTheGrid",
                 "<MY_GRIDSQUARE:6>JN61FV<LAT:3>bad<LON:11>E012 00.000<GRIDSQUARE:6>JN45OL<EOR>",
                 Outcome::Written, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The geodesics from GeographicLib's GeodSolve (metres, azimuths in degrees), at the centres of
// JN61FV (41d53'45" 12d27'30"), PM95TQ12AX (35d40'44.6875" 139d35'30.625") and PM95TQ12
// (35d40'37.5" 139d35'45"):
//   echo "41d53'45\" 12d27'30\" 35d40'44.6875\" 139d35'30.625\"" | GeodSolve -i -p 9
//     40.33335925283642 143.60754734323473 9874339.127686722
//   echo "45d28'45\" 8d57'30\" 41d53'45\" 12d27'30\"" | GeodSolve -i -p 9
//     143.44911815241585 145.86823408443593 487883.724845110
//   echo "41d53'45\" 12d27'30\" 35d40'37.5\" 139d35'45\"" | GeodSolve -i -p 9
//     40.33192721943313 143.60984230032048 9874731.916920206
constexpr double GEODSOLVE_TOLERANCE_KM = 1e-6;

TEST(PlanDistance, TakesTheEllipsoidTheLongPathAndTheOwnPositionsInTurn) {
    const GridPosition rome = gridCentre(U"JN61FV");
    const GridPosition tokyo = gridCentre(U"PM95TQ12AX");
    const DistanceOptions home{rome, false, true};

    // GRIDSQUARE and GRIDSQUARE_EXT together make PM95TQ12AX. The distance matches GeodSolve's
    // first line on the ellipsoid, and its 40.33-degree azimuth comes out as 40.
    const DistancePlan grids =
        planDistance(unitOf("<GRIDSQUARE:8>PM95TQ12<GRIDSQUARE_EXT:2>AX<EOR>"), home);
    EXPECT_NEAR(grids.distanceKm, 9874.339127686722, GEODSOLVE_TOLERANCE_KM);
    EXPECT_EQ(grids.antennaAzimuthDeg, 40);

    // ANT_PATH L turns the path round: the azimuth becomes 40 + 180 = 220 and the distance is
    // longPathKm's.
    const DistancePlan longPath =
        planDistance(unitOf("<GRIDSQUARE:10>PM95TQ12AX<ANT_PATH:1>L<EOR>"), home);
    EXPECT_EQ(longPath.distanceKm, longPathKm(rome, tokyo));
    EXPECT_EQ(longPath.antennaAzimuthDeg, 220);

    // The record's own position comes before the home.
    const DistancePlan own = planDistance(
        unitOf("<MY_LAT:11>N045 28.750<MY_LON:11>E008 57.500<GRIDSQUARE:6>JN61FV<EOR>"), home);
    // MY_LAT and MY_LON, 45 28.750 N and 8 57.500 E, replace the home at Rome, giving GeodSolve's
    // second line, 487.88 km to JN61FV.
    EXPECT_NEAR(own.distanceKm, 487.883724845110, GEODSOLVE_TOLERANCE_KM);
}

// An eight-character square with an _EXT that is no pair of letters is measured at its eight
// characters, and says so.
TEST(PlanDistance, MeasuresABadExtensionAtTheEightCharacters) {
    const DistanceOptions home{gridCentre(U"JN61FV"), false, false};
    // ZZ lies outside A to X, so the extension is dropped.
    const DistancePlan plan =
        planDistance(unitOf("<GRIDSQUARE:8>PM95TQ12<GRIDSQUARE_EXT:2>ZZ<EOR>"), home);
    EXPECT_EQ(plan.outcome, Outcome::Written);
    // The distance is therefore GeodSolve's third line, to the centre of PM95TQ12.
    EXPECT_NEAR(plan.distanceKm, 9874.731916920206, GEODSOLVE_TOLERANCE_KM);
    EXPECT_EQ(plan.note,
              "GRIDSQUARE_EXT 'ZZ' is no pair of letters A to X: measured at the 8 "
              "characters of GRIDSQUARE");
}

struct DistanceNoteCase {
    const char* name;
    const char* distance;
    const char* note;
};

class KeptDistance : public ::testing::TestWithParam<DistanceNoteCase> {};

// A DISTANCE that is no number of kilometres is kept as it is, and said.
TEST_P(KeptDistance, IsNotedWhenItIsNoDistance) {
    const auto& param = GetParam();
    // The DISTANCE length is taken from the text itself, so the field always holds exactly the
    // value under test.
    const std::string record = "<MY_GRIDSQUARE:6>JN61FV<GRIDSQUARE:6>IO91WM<DISTANCE:" +
                               std::to_string(std::strlen(param.distance)) + ">" + param.distance +
                               "<EOR>";
    const DistancePlan plan = planDistance(unitOf(record), {});
    // Whatever DISTANCE holds, the record is Kept. Only text that is no non-negative number earns
    // a note, and blanks around a number are allowed.
    EXPECT_EQ(plan.outcome, Outcome::Kept);
    EXPECT_EQ(plan.note, param.note);
}

INSTANTIATE_TEST_SUITE_P(
    Values, KeptDistance,
    ::testing::Values(DistanceNoteCase{"Kilometres", "1435", ""},
                      DistanceNoteCase{"Decimals", "1435.0", ""},
                      DistanceNoteCase{"BlanksAround", " 1435.0 ", ""},
                      DistanceNoteCase{"Letters", "abc", "DISTANCE 'abc' is not a distance; kept"},
                      DistanceNoteCase{"Negative", "-5", "DISTANCE '-5' is not a distance; kept"},
                      DistanceNoteCase{"OnlyAPoint", ".", "DISTANCE '.' is not a distance; kept"},
                      DistanceNoteCase{"DecimalComma", "1435,0",
                                       "DISTANCE '1435,0' is not a distance; kept"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    const char* record;
    bool recompute;
    const char* written;
};

class WriteRecordOf : public ::testing::TestWithParam<WriteCase> {};

// From JN61FV to IO91WM: 1435.0 km at 322 degrees. Fields are written over where they stand,
// type and case kept, or added before the end tag.
TEST_P(WriteRecordOf, WritesInPlaceOrBeforeTheEndTag) {
    const auto& param = GetParam();
    const Unit unit = unitOf(param.record);
    // Home is Rome, and whether to recompute comes from the case.
    const DistanceOptions options{gridCentre(U"JN61FV"), param.recompute, true};
    std::string out;
    // writeRecord rebuilds the record into out from its own bytes, the unit read from them and the
    // plan.
    writeRecord(param.record, unit, planDistance(unit, options), out);
    EXPECT_EQ(out, param.written);
}

// Recompute rewrites distance:3:N 999 as distance:6:N 1435.0, keeping the name's case and the
// type. A field of length 0, of length written 00, or of only blanks counts as missing and is
// filled where it stands. A new field goes straight before <EOR>. Without recompute, a DISTANCE of
// 9 or abc stays, and an empty type keeps its ':'.
INSTANTIATE_TEST_SUITE_P(
    Records, WriteRecordOf,
    ::testing::Values(
        WriteCase{"Recompute", "<CALL:4>G4XX <distance:3:N>999 <GRIDSQUARE:6>IO91WM <EOR>", true,
                  "<CALL:4>G4XX <distance:6:N>1435.0 <GRIDSQUARE:6>IO91WM <ANT_AZ:3>322<EOR>"},
        WriteCase{"EmptyFieldsAreMissing",
                  "<CALL:4>G4XX <ant_az:0:N> <DISTANCE:0> <GRIDSQUARE:6>IO91WM <EOR>", false,
                  "<CALL:4>G4XX <ant_az:3:N>322 <DISTANCE:6>1435.0 <GRIDSQUARE:6>IO91WM <EOR>"},
        WriteCase{"KeptDistanceEmptyAzimuth",
                  "<DISTANCE:4>1435<ANT_AZ:00><GRIDSQUARE:6>IO91WM<EOR>", false,
                  "<DISTANCE:4>1435<ANT_AZ:3>322<GRIDSQUARE:6>IO91WM<EOR>"},
        WriteCase{"BlankFieldsAreMissing", "<DISTANCE:2>  <ANT_AZ:1> <GRIDSQUARE:6>IO91WM<EOR>",
                  false, "<DISTANCE:6>1435.0<ANT_AZ:3>322<GRIDSQUARE:6>IO91WM<EOR>"},
        WriteCase{"BlanksAroundTheGrid", "<GRIDSQUARE:8> IO91WM <EOR>", false,
                  "<GRIDSQUARE:8> IO91WM <DISTANCE:6>1435.0<ANT_AZ:3>322<EOR>"},
        WriteCase{"NotADistanceKept", "<DISTANCE:3>abc<GRIDSQUARE:6>IO91WM<EOR>", false,
                  "<DISTANCE:3>abc<GRIDSQUARE:6>IO91WM<ANT_AZ:3>322<EOR>"},
        // Found by the fuzzer: an empty type after a second ':' is kept, ':' and all.
        WriteCase{"EmptyTypeKept", "<ANT_AZ:0:><DISTANCE:1>9<GRIDSQUARE:6>IO91WM<EOR>", false,
                  "<ANT_AZ:3:>322<DISTANCE:1>9<GRIDSQUARE:6>IO91WM<EOR>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro::adif
