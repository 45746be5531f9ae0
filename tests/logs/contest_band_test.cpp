/*
 * Tests the band lookup for VHF and up. findBand takes text as people and logs write a band: a
 * frequency with or without MHz or GHz, with a point or comma decimal, or an ADIF name in any case
 * with blanks. It returns a pointer into the contestBands table, or null. recordBand reads one
 * ADIF record parsed by adif::readUnit and gives a band, a problem text, or neither.
 */
#include "logs/contest_band.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace velmoro::convert {
namespace {

using velmoro::test_support::PrintTo;

// One table row: name becomes the test suffix, text goes to findBand and adifName is the band
// expected back.
struct BandCase {
    const char* name;
    const char* text;
    const char* adifName;  // "" when no contest band
};

class FindBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(FindBand, ReadsTheBandAsPeopleAndLogsWriteIt) {
    const ContestBand* band = findBand(GetParam().text);
    // A null result becomes an empty string, so cases with no contest band compare equal to "".
    EXPECT_EQ(band ? std::string(band->adifName) : std::string(), GetParam().adifName);
}

// Edges from ADIF's band table; each the way a user types --band or a log writes PBand.
INSTANTIATE_TEST_SUITE_P(
    Texts, FindBand,
    ::testing::Values(
        BandCase{"SixMetres", "50", "6m"}, BandCase{"FourMetres", "70 MHz", "4m"},
        BandCase{"TwoMetresOption", "144", "2m"}, BandCase{"TwoMetresPBand", "145 MHz", "2m"},
        BandCase{"TwoMetresBlanksAround", "  144 MHz ", "2m"},
        BandCase{"TwoMetresUpperEdge", "148", "2m"},
        BandCase{"JustAboveTwoMetres", "148.0000001", ""},
        BandCase{"JustBelowTwoMetres", "143.999", ""},
        BandCase{"SeventyCentimetres", "432", "70cm"},
        BandCase{"SeventyCentimetresPBand", "435 MHz", "70cm"},
        BandCase{"TwentyThreeOption", "1.3G", "23cm"},
        BandCase{"TwentyThreePBand", "1,3 GHz", "23cm"},
        BandCase{"TwentyThreeInMegahertz", "1296", "23cm"},
        BandCase{"TwentyThreeOldName", "1,2 GHz", "23cm"}, BandCase{"Thirteen", "2.3G", "13cm"},
        BandCase{"Nine", "3,4 GHz", "9cm"}, BandCase{"Six", "5.7G", "6cm"},
        BandCase{"ThreeOption", "10G", "3cm"}, BandCase{"ThreePBand", "10 GHz", "3cm"},
        BandCase{"TwentyFour", "24G", "1.25cm"}, BandCase{"FortySeven", "47G", "6mm"},
        BandCase{"SeventySix", "76 GHz", "4mm"}, BandCase{"OneTwentyTwo", "122G", "2.5mm"},
        BandCase{"OneThirtyFour", "134 GHz", "2mm"}, BandCase{"TwoFortyOne", "241G", "1mm"},
        BandCase{"AdifName", "2m", "2m"}, BandCase{"AdifNameUpperCase", "23CM", "23cm"},
        BandCase{"AdifNameWithBlank", "2 m", "2m"},
        BandCase{"AdifNameWithBlanks", "70  CM", "70cm"},
        BandCase{"AdifNameWithBlankUpperCase", "2 M", "2m"}, BandCase{"TenMegahertzIsHf", "10", ""},
        BandCase{"OnePointThreeMegahertz", "1.3", ""}, BandCase{"HfBandName", "20m", ""},
        BandCase{"Kilohertz", "144 kHz", ""}, BandCase{"TrailingLetters", "1.3 GHzz", ""},
        BandCase{"Empty", "", ""}, BandCase{"Word", "abc", ""},
        BandCase{"HugeNumber", "99999999999999999999", ""},
        // 0 Hz matched 6 m's "no other name" mark: --band 0 and PBand=0 were taken for 50 MHz.
        BandCase{"ZeroIsNoBandNotSixMetres", "0", ""},
        BandCase{"ZeroMegahertzIsNoBandNotSixMetres", "0 MHz", ""},
        BandCase{"ZeroGigahertzIsNoBandNotSixMetres", "0,000 GHz", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Round trip over the whole table. The band's own PBand text and its ADIF name must each lead back
// to that very entry, compared by address. An entry whose texts fall into an earlier row's range
// fails here.
TEST(ContestBands, EachPBandTextNamesItsOwnBand) {
    for (const ContestBand& band : contestBands()) {
        EXPECT_EQ(findBand(band.pband), &band) << band.pband;
        EXPECT_EQ(findBand(band.adifName), &band) << band.adifName;
    }
}

// record is raw ADIF text ending in EOR; problem is "" when recordBand reports none.
struct RecordCase {
    const char* name;
    const char* record;
    const char* adifName;
    const char* problem;
};

class RecordBandOf : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordBandOf, TakesBandThenFrequency) {
    adif::Unit unit;
    adif::readUnit(GetParam().record, false, unit);
    // Stops the case when the record was not read up to its EOR tag, so a broken fixture cannot
    // pass as a missing band.
    ASSERT_TRUE(unit.endTag);
    const RecordBand band = recordBand(unit);
    EXPECT_EQ(band.band ? std::string(band.band->adifName) : std::string(), GetParam().adifName);
    EXPECT_EQ(band.problem, GetParam().problem);
}

// A nonempty BAND decides even when FREQ disagrees. An empty BAND counts as absent, so FREQ
// decides, as a bare number in MHz: 432.200 gives 70cm. An HF band or frequency gives no band and
// no problem. A FREQ with a unit, or a FREQ of zero, gives a problem text.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordBandOf,
    ::testing::Values(
        RecordCase{"BandAnyCase", "<BAND:2>2M<EOR>", "2m", ""},
        RecordCase{"BandWinsOverFrequency", "<BAND:4>70cm<FREQ:7>144.300<EOR>", "70cm", ""},
        RecordCase{"FrequencyWithoutBand", "<FREQ:7>432.200<EOR>", "70cm", ""},
        RecordCase{"EmptyBandCountsAsMissing", "<BAND:0><FREQ:5>144.3<EOR>", "2m", ""},
        RecordCase{"HfBand", "<BAND:3>20m<EOR>", "", ""},
        RecordCase{"HfFrequency", "<FREQ:6>14.074<EOR>", "", ""},
        RecordCase{"Neither", "<CALL:5>DL1AA<EOR>", "", "no BAND and no FREQ"},
        RecordCase{"FrequencyNoNumber", "<FREQ:7>144 MHz<EOR>", "",
                   "FREQ '144 MHz' is no frequency in MHz"},
        // Loggers without rig control write FREQ 0; it was taken for the 50 MHz band.
        RecordCase{"FrequencyZeroIsNoBandNotSixMetres", "<FREQ:1>0<EOR>", "",
                   "no BAND, and FREQ '0' gives no frequency"},
        RecordCase{"FrequencyZeroWithDecimalsIsNoBand", "<FREQ:8>0.000000<EOR>", "",
                   "no BAND, and FREQ '0.000000' gives no frequency"},
        RecordCase{"BandWinsOverFrequencyZero", "<BAND:2>6m<FREQ:1>0<EOR>", "6m", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro::convert
