#include "logs/edi.h"

#include <gtest/gtest.h>

#include <string>

namespace velmoro::edi {
namespace {

struct ScoreCase {
    const char* name;
    const char* own;  // "" for none
    const char* wwl;
    bool duplicate;
    long hundredthsKm;
    long points;
    const char* note;
};

class ScoreContact : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreContact, ScoresByTheRegionOneRule) {
    const auto& param = GetParam();
    std::optional<GridPosition> own;
    if (*param.own != '\0') {
        own = gridCentre(std::u32string(param.own, param.own + 6));
    }
    const Score score = scoreContact(own, param.wwl, param.duplicate);
    EXPECT_EQ(score.hundredthsKm, param.hundredthsKm);
    EXPECT_EQ(score.points, param.points);
    EXPECT_EQ(score.note, param.note);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, ScoreContact,
    ::testing::Values(ScoreCase{"PublishedExample", "JO55WW", "JO65FR", false, 4317, 44, ""},
                      ScoreCase{"SameSquare", "JO55WW", "jo55ww", false, 0, 1, ""},
                      ScoreCase{"Duplicate", "JO55WW", "JO65FR", true, 0, 0, "duplicate"},
                      ScoreCase{"FourCharacters", "JO55WW", "JO65", false, 0, 0,
                                "no valid six-character locator"},
                      ScoreCase{"Empty", "JO55WW", "", false, 0, 0,
                                "no valid six-character locator"},
                      ScoreCase{"NoOwnLocator", "", "JO65FR", false, 0, 0,
                                "no valid own locator (PWWLo)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, KeepsTheTotalsAndFixesOnlyTheFiguresItComputes) {
    const std::string log[] = {"[REG1TEST;1]",   "PWWLo=JO55WW",
                               "CQSOP=60",       "CToSc=60",
                               "CODXC=X;Y;1",    "[Remarks]",
                               "Grüße",          "[QSORecords;9]",
                               "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;45;;N;;",
                               "260101;1410;DL0XX;1;59;003;59;014;;JO65FR;44;;;;D",
                               "260101;1410;DL0XX;1;59;003;59;014;;JO65FR;44;;",
                               "[END;OK1ABC]"};
    Reader reader;
    std::vector<Line> lines;
    for (const std::string& line : log) {
        lines.push_back(reader.read(line));
    }
    EXPECT_EQ(lines[10].kind, Line::Kind::Malformed);  // 13 fields
    EXPECT_EQ(reader.contacts(), 2u);
    EXPECT_EQ(reader.claimedSum(), 89);
    EXPECT_EQ(reader.computedSum(), 44);
    EXPECT_EQ(bestDxText(reader.bestDx()), "DL0XX;JO65FR;43");

    EXPECT_EQ(fixedLine(log[2], lines[2], reader), "CQSOP=44");
    EXPECT_EQ(fixedLine(log[3], lines[3], reader), "CToSc=44");
    EXPECT_EQ(fixedLine(log[4], lines[4], reader), "CODXC=DL0XX;JO65FR;43");
    EXPECT_EQ(fixedLine(log[6], lines[6], reader), "Grüße");
    EXPECT_EQ(fixedLine(log[7], lines[7], reader), "[QSORecords;2]");
    EXPECT_EQ(fixedLine(log[8], lines[8], reader),
              "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44;;N;;");
    EXPECT_EQ(fixedLine(log[9], lines[9], reader),
              "260101;1410;DL0XX;1;59;003;59;014;;JO65FR;0;;;;D");
}

}  // namespace
}  // namespace velmoro::edi
