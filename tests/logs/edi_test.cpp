/*
 * Tests for contest-log handling: scoring one contact from two locators, splitting a log's bytes
 * into lines from a string or a block-reading callback, recognising a log by its first line, and
 * the Reader, which takes lines in order, keeps the own locator, counts and sums, and gives what
 * fixedLine writes for each line. Most tests give a Reader a header, a [QSORecords] section and
 * contact lines, then compare its totals, notes and refusals with figures worked by hand. One
 * distance recurs: 43.17 km from JO55WW to JO65FR, worth 44 points. Fixed lines are asked for only
 * once every line has been read, because the totals depend on the whole log.
 */
#include "logs/edi.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmoro::edi {
namespace {

using velmoro::test_support::PrintTo;

// One scoreContact case: the own locator, the other station's locator and the duplicate flag go
// in; distance, points and note are what must come out.
struct ScoreCase {
    const char* name;
    const char* own;  // "" for none
    const char* wwl;
    bool duplicate;
    // Distance in hundredths of a kilometre, so 4317 means 43.17 km.
    long hundredthsKm;
    long points;
    const char* note;
};

class ScoreContact : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreContact, ScoresByTheRegionOneRule) {
    const auto& param = GetParam();
    std::optional<GridPosition> own;
    // Only the first character is tested, so an empty own string means no own locator at all.
    if (*param.own != '\0') {
        // Each of the six ASCII characters widens to one char32_t; every non-empty own value in
        // the cases is exactly six characters long.
        own = gridCentre(std::u32string(param.own, param.own + 6));
    }
    // The cases expect 43.17 km to give 44 points and 0 km, the same square in lower case, to give
    // 1 point; a duplicate, a four-character or empty locator, or no own locator gives 0 points
    // and a note instead.
    const Score score = scoreContact(own, param.wwl, param.duplicate);
    EXPECT_EQ(score.hundredthsKm, param.hundredthsKm);
    EXPECT_EQ(score.points, param.points);
    EXPECT_EQ(score.note, param.note);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, ScoreContact,
    ::testing::Values(
        ScoreCase{"PublishedExample", "JO55WW", "JO65FR", false, 4317, 44, ""},
        ScoreCase{"SameSquare", "JO55WW", "jo55ww", false, 0, 1, ""},
        ScoreCase{"Duplicate", "JO55WW", "JO65FR", true, 0, 0, "duplicate"},
        ScoreCase{"FourCharacters", "JO55WW", "JO65", false, 0, 0,
                  "no valid six-character locator"},
        ScoreCase{"Empty", "JO55WW", "", false, 0, 0, "no valid six-character locator"},
        ScoreCase{"NoOwnLocator", "", "JO65FR", false, 0, 0, "no valid own locator (PWWLo)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, KeepsTheTotalsAndFixesOnlyTheFiguresItComputes) {
    // Claimed figures: 45 points on the first contact, 44 on the duplicate, and a third contact
    // line with 13 fields; the header totals and CODXC are deliberately wrong.
    const std::string log[] = {"[REG1TEST;1]",
                               "PWWLo=JO55WW",
                               "CQSOP=60",
                               "CToSc=60",
                               "CODXC=X;Y;1",
                               "[Remarks]",
                               "Grüße",
                               "[QSORecords;9]",
                               "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;45;;N;;",
                               "260101;1410;DL0XX;1;59;003;59;014;;JO65FR;44;;;;D",
                               "260101;1410;DL0XX;1;59;003;59;014;;JO65FR;44;;",
                               "[END;OK1ABC]"};
    // Every line is read before any is fixed, so the totals below cover the whole log.
    Reader reader;
    std::vector<Line> lines;
    for (const std::string& line : log) {
        lines.push_back(reader.read(line));
    }
    EXPECT_EQ(lines[10].kind, Line::Kind::Malformed);  // 13 fields
    // Only the two contacts that could be read count here, while all three lines inside the
    // section count as contact lines.
    EXPECT_EQ(reader.contacts(), 2u);
    EXPECT_EQ(reader.contactLines(), 3u);
    // 45 plus 44 as claimed; the computed sum is 44, because the duplicate scores 0.
    EXPECT_EQ(reader.claimedSum(), 89);
    EXPECT_EQ(reader.computedSum(), 44);
    EXPECT_EQ(bestDxText(reader.bestDx()), "DL0XX;JO65FR;44");

    EXPECT_EQ(fixedLine(log[2], lines[2], reader), "CQSOP=44");
    EXPECT_EQ(fixedLine(log[3], lines[3], reader), "CToSc=44");
    EXPECT_EQ(fixedLine(log[4], lines[4], reader), "CODXC=DL0XX;JO65FR;44");
    // A line the Reader has no figure for, here a remark with non-ASCII text, comes back byte for
    // byte.
    EXPECT_EQ(fixedLine(log[6], lines[6], reader), "Grüße");
    // Every contact line counts, the one that could not be read too.
    EXPECT_EQ(fixedLine(log[7], lines[7], reader), "[QSORecords;3]");
    EXPECT_EQ(fixedLine(log[8], lines[8], reader),
              "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44;;N;;");
    // The duplicate's claimed 44 is rewritten to 0, the points a duplicate scores.
    EXPECT_EQ(fixedLine(log[9], lines[9], reader),
              "260101;1410;DL0XX;1;59;003;59;014;;JO65FR;0;;;;D");
}

// One splitting case: the raw log, the texts expected without their endings, and the lead expected
// on the first line.
struct LinesCase {
    const char* name;
    std::string_view log;
    std::vector<std::string> texts;
    std::string_view lead;
};

class LinesOf : public ::testing::TestWithParam<LinesCase> {};

// Lines end at LF, CR LF or a CR alone; a byte-order mark is set apart; every byte stays.
TEST_P(LinesOf, EndAtEveryLineEndingAndKeepEveryByte) {
    const auto& param = GetParam();
    // Lines works over the string_view it is given; the texts, leads and endings handed out are
    // views into it.
    Lines lines(param.log);
    LogLine line;
    std::vector<std::string> texts;
    std::string joined;
    std::string_view lead;
    while (lines.next(line)) {
        // Only the first line can carry a byte-order mark, so only its lead is compared.
        if (line.number == 1) {
            lead = line.lead;
        }
        texts.emplace_back(line.text);
        // Putting lead, text and ending back together must rebuild the input exactly, which shows
        // that no byte is dropped or added.
        joined += std::string(line.lead) + std::string(line.text) + std::string(line.ending);
    }
    EXPECT_EQ(texts, param.texts);
    EXPECT_EQ(lead, param.lead);
    EXPECT_EQ(joined, param.log);
}

// CarriageReturnLineFeeds shows that CR LF is one ending, not two, so it yields one empty line
// between a and b; Mixed shows that a last line with no ending still comes out.
INSTANTIATE_TEST_SUITE_P(
    Logs, LinesOf,
    ::testing::Values(LinesCase{"LineFeeds", "a\nb\n", {"a", "b"}, ""},
                      LinesCase{"CarriageReturnLineFeeds", "a\r\n\r\nb", {"a", "", "b"}, ""},
                      LinesCase{"CarriageReturnsOnly",
                                "[REG1TEST;1]\rPWWLo=JO55WW\r",
                                {"[REG1TEST;1]", "PWWLo=JO55WW"},
                                ""},
                      LinesCase{"Mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}, ""},
                      LinesCase{"ByteOrderMark",
                                "\xEF\xBB\xBF[REG1TEST;1]\r\n",
                                {"[REG1TEST;1]"},
                                "\xEF\xBB\xBF"},
                      LinesCase{"Empty", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Read from a stream in blocks of any size, a log splits into the same lines, every byte kept.
TEST_P(LinesOf, AreTheSameReadInBlocksOfAnySize) {
    const auto& param = GetParam();
    for (const std::size_t block :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1} << 16}) {
        std::size_t given = 0;
        LineReader lines([&](char* buffer, std::size_t room) {
            // The callback gives no more than the reader has room for, the block size, or what is
            // left, so it returns 0 once the log is used up.
            const std::size_t count = std::min({room, block, param.log.size() - given});
            std::copy_n(param.log.data() + given, count, buffer);
            given += count;
            return count;
        });
        LogLine line;
        std::vector<std::string> texts;
        std::string joined;
        while (lines.next(line)) {
            EXPECT_FALSE(line.tooLong);
            texts.emplace_back(line.text);
            joined += std::string(line.lead) + std::string(line.text) + std::string(line.ending);
        }
        EXPECT_EQ(texts, param.texts) << "block " << block;
        EXPECT_EQ(joined, param.log) << "block " << block;
    }
}

// A line longer than is held comes out without its text, and the lines after it as they are.
TEST(LineReader, HandsOutALineTooLongToHoldWithoutItsText) {
    const std::string log =
        "\xEF\xBB\xBF[REG1TEST;1]\r\nPAdr1=far too long a line\r\nPWWLo=JO55WW\r";
    for (const std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 16}) {
        std::size_t given = 0;
        // With 12 as the third argument, the 12-character lines [REG1TEST;1] and PWWLo=JO55WW come
        // out whole, even though the first also carries a 3-byte lead, while the 25-character
        // address line is tooLong; its ending is still handed out.
        LineReader lines(
            [&](char* buffer, std::size_t room) {
                const std::size_t count = std::min({room, block, log.size() - given});
                std::copy_n(log.data() + given, count, buffer);
                given += count;
                return count;
            },
            {}, 12);
        std::vector<std::string> seen;
        LogLine line;
        while (lines.next(line)) {
            seen.push_back(std::string(line.lead) +
                           (line.tooLong ? "<too long>" : std::string(line.text)) +
                           std::string(line.ending));
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"\xEF\xBB\xBF[REG1TEST;1]\r\n", "<too long>\r\n",
                                                  "PWWLo=JO55WW\r"}))
            << "block " << block;
    }
}

TEST(IsEdiLog, LooksPastAByteOrderMarkAndBlankLines) {
    EXPECT_TRUE(isEdiLog("[REG1TEST;1]\r\n"));
    // Case does not matter, and a byte-order mark, a blank line and a leading blank are skipped
    // before the first line is looked at.
    EXPECT_TRUE(isEdiLog("\xEF\xBB\xBF\r\n [reg1test;1]"));
    EXPECT_FALSE(isEdiLog("<CALL:4>G4XX<EOR>"));
    EXPECT_FALSE(isEdiLog(""));
}

/// A log's lines read in turn, and the lines --fix writes for them.
std::vector<std::string> fixedLog(const std::vector<std::string>& log, Reader& reader) {
    // All lines go through read first, because the header totals and the section count that
    // fixedLine writes depend on contacts that come later.
    std::vector<Line> lines;
    for (const std::string& line : log) {
        lines.push_back(reader.read(line));
    }
    std::vector<std::string> fixed;
    for (std::size_t i = 0; i < log.size(); ++i) {
        fixed.push_back(fixedLine(log[i], lines[i], reader));
    }
    return fixed;
}

// Logs as programs write them: blanks around header values, a 16th field, a trailing ';'.
TEST(Reader, ReadsTheVariantsLoggersWrite) {
    // CQSOP claims 45: 44 for JO65FR plus 1 for OK2BB in the own square JO55WW. PWWLo and CQSOP
    // are read with the blanks around their values trimmed.
    const std::vector<std::string> log = {
        "[REG1TEST;1]",
        "PWWLo= JO55WW ",
        "CQSOP = 45 ",
        "CODXC=DL0XX;JO65FR;44",
        "[QSORecords;2]",
        "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44;;N;;;",
        "260101;1405;OK2BB;1;59;002;59;013;;JO55WW;1;;N;;;extra;fields",
        "[END;OK1ABC]"};
    Reader reader;
    const auto fixed = fixedLog(log, reader);
    ASSERT_TRUE(reader.own().has_value());
    EXPECT_EQ(reader.contacts(), 2u);
    EXPECT_EQ(reader.computedSum(), 45);
    EXPECT_EQ(fixed, log);  // nothing to correct, so nothing changes
}

struct KeptCase {
    const char* name;
    const char* line;
    const char* fixed;
};

class RightValue : public ::testing::TestWithParam<KeptCase> {};

// A figure that is right keeps its bytes, blanks and leading zeros too; a wrong one is rewritten
// between the blanks around it. One contact of 44 points (43.17 km to JO65FR).
TEST_P(RightValue, KeepsItsBytes) {
    const auto& param = GetParam();
    // A line that starts like the contact line below is the contact under test; any other line is
    // put in as the CQSOP header.
    const bool contact = std::string_view(param.line).starts_with("260101");
    const std::vector<std::string> log = {
        "[REG1TEST;1]", "PWWLo=JO55WW", contact ? "CQSOP=44" : param.line, "[QSORecords;1]",
        contact ? param.line : "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44;;N;;"};
    Reader reader;
    // Entry 4 is the contact and entry 2 the header total, matching where the case's line was
    // placed.
    EXPECT_EQ(fixedLog(log, reader)[contact ? 4 : 2], param.fixed);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, RightValue,
    ::testing::Values(
        KeptCase{"PointsWithBlanks", "260101;1400;DL0XX;1;59;001;59;012;;JO65FR; 44 ;;N;;",
                 "260101;1400;DL0XX;1;59;001;59;012;;JO65FR; 44 ;;N;;"},
        KeptCase{"WrongPointsWithBlanks", "260101;1400;DL0XX;1;59;001;59;012;;JO65FR; 1539 ;;N;;",
                 "260101;1400;DL0XX;1;59;001;59;012;;JO65FR; 44 ;;N;;"},
        KeptCase{"PointsWithLeadingZero", "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;044;;N;;",
                 "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;044;;N;;"},
        KeptCase{"BlankPoints", "260101;1400;DL0XX;1;59;001;59;012;;JO65FR; ;;N;;",
                 "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44 ;;N;;"},
        KeptCase{"TotalWithBlanks", "CQSOP= 44 ", "CQSOP= 44 "},
        KeptCase{"WrongTotalWithBlanks", "CQSOP= 45 ", "CQSOP= 44 "}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::vector<std::string> log;
    std::string refusal;
};

class FixRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A fix that cannot read every contact line would lower the totals: it is refused.
TEST_P(FixRefusal, WhenAContactLineCannotBeRead) {
    const auto& param = GetParam();
    Reader reader;
    for (const std::string& line : param.log) {
        reader.read(line);
    }
    EXPECT_EQ(reader.fixRefusal(), param.refusal);
}

const std::string HEADER[] = {"[REG1TEST;1]", "PWWLo=JO55WW", "[QSORecords;2]"};
// Fifteen fields; a fourteen-field line, which has lost the last ';', is still read, while eleven
// fields or a line cut short are not.
const std::string FULL = "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44;;N;;";
const std::string UNREAD = "a contact line cannot be read, so the totals would be wrong";

INSTANTIATE_TEST_SUITE_P(
    Logs, FixRefusal,
    ::testing::Values(RefusalCase{"FifteenFields", {HEADER[0], HEADER[1], HEADER[2], FULL}, ""},
                      RefusalCase{"FourteenFields",
                                  {HEADER[0], HEADER[1], HEADER[2],
                                   "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44;;N;"},
                                  ""},
                      RefusalCase{"ElevenFields",
                                  {HEADER[0], HEADER[1], HEADER[2], FULL,
                                   "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44"},
                                  UNREAD},
                      RefusalCase{"CutMidLine",
                                  {HEADER[0], HEADER[1], HEADER[2], "260101;1400;DL0XX;1;59;00"},
                                  UNREAD},
                      RefusalCase{"TwoCut",
                                  {HEADER[0], HEADER[1], HEADER[2], "260101", "260101;1400"},
                                  "2 contact lines cannot be read, so the totals would be wrong"},
                      RefusalCase{"NoContactsSection",
                                  {HEADER[0], HEADER[1], "CQSOP=1538"},
                                  "the log has no [QSORecords] section"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 14-field line lost the ';' of its empty duplicate flag: it is read as 15 fields.
TEST(Reader, ReadsAFourteenFieldLineWithAnEmptyDuplicateFlag) {
    Reader reader;
    reader.read(HEADER[0]);
    reader.read(HEADER[1]);
    reader.read(HEADER[2]);
    const std::string text = "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;45;;N;";
    // The three header lines must be read first, so that the Reader is inside the contact section
    // and has an own locator.
    const Line line = reader.read(text);
    ASSERT_EQ(line.kind, Line::Kind::Contact);
    EXPECT_EQ(line.fields[NewDxcc], "");
    EXPECT_EQ(line.fields[Duplicate], "");
    EXPECT_EQ(line.score.points, 44);
    // The claimed 45 becomes 44, and the line keeps its 14 fields: no ';' is added.
    EXPECT_EQ(fixedLine(text, line, reader), "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44;;N;");
}

// Two PWWLo lines that disagree: which is right cannot be known, so neither is taken.
TEST(Reader, TakesNoOwnLocatorFromTwoThatDisagree) {
    Reader reader;
    reader.read("[REG1TEST;1]");
    reader.read("PWWLo=JN61FV");
    const Line second = reader.read("PWWLo=JO65FR");
    EXPECT_EQ(second.kind, Line::Kind::Malformed);
    EXPECT_EQ(second.problem, "PWWLo 'JO65FR' disagrees with PWWLo 'JN61FV' on line 2");
    reader.read("[QSORecords;1]");
    const Line contact = reader.read(FULL);
    EXPECT_EQ(contact.score.note, NO_OWN_LOCATOR);
    EXPECT_FALSE(reader.own().has_value());
    EXPECT_EQ(reader.ownLocatorProblem(), "the log's PWWLo lines disagree");
}

// The same locator twice, in another case and with blanks, is one own locator.
TEST(Reader, TakesTheOwnLocatorGivenTwiceAlike) {
    Reader reader;
    reader.read("[REG1TEST;1]");
    reader.read("PWWLo=JO55WW");
    // jo55ww with blanks matches JO55WW, so the second line is an ordinary header rather than a
    // conflict.
    EXPECT_EQ(reader.read("PWWLo= jo55ww ").kind, Line::Kind::Header);
    reader.read("[QSORecords;1]");
    EXPECT_EQ(reader.read(FULL).score.points, 44);
    EXPECT_EQ(reader.ownLocatorProblem(), "");
}

// A line too long to read is named, counts as a contact line, and keeps the log from a fix.
TEST(Reader, RefusesAFixWithALineTooLongToRead) {
    Reader reader;
    reader.read("[REG1TEST;1]");
    reader.read("PWWLo=JO55WW");
    reader.read("[QSORecords;2]");
    reader.read(FULL);
    const Line tooLong = reader.readTooLong();
    EXPECT_EQ(tooLong.kind, Line::Kind::Malformed);
    EXPECT_EQ(tooLong.problem, "longer than 1 MiB; not read");
    EXPECT_EQ(reader.contactLines(), 2u);
    EXPECT_EQ(reader.fixRefusal(), "line 5 is longer than 1 MiB");
}

struct BestDxCase {
    const char* name;
    const char* claimed;
    const char* fixed;
};

class BestDxClaim : public ::testing::TestWithParam<BestDxCase> {};

// 43.17 km to JO65FR: 44 points, 43 whole km, for DL0XX and, tied, OK2BB; 0.00 km to JO55WW, 1
// point. A CODXC naming a contact of the best points either way is kept as it is.
TEST_P(BestDxClaim, IsKeptWhenItNamesTheBestContact) {
    const auto& param = GetParam();
    // DL0XX and OK2BB tie at 44 points, 43 whole km; OK1AA is in the own square.
    const std::vector<std::string> log = {"[REG1TEST;1]",
                                          "PWWLo=JO55WW",
                                          std::string("CODXC=") + param.claimed,
                                          "[QSORecords;3]",
                                          "260101;1400;DL0XX;1;59;001;59;012;;JO65FR;44;;N;;",
                                          "260101;1402;OK1AA;1;59;002;59;013;;JO55WW;1;;N;;",
                                          "260101;1405;OK2BB;1;59;003;59;014;;JO65FR;44;;N;;"};
    Reader reader;
    EXPECT_EQ(fixedLog(log, reader)[2], std::string("CODXC=") + param.fixed);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, BestDxClaim,
    ::testing::Values(
        BestDxCase{"Points", "DL0XX;JO65FR;44", "DL0XX;JO65FR;44"},
        BestDxCase{"WholeKilometres", "DL0XX;JO65FR;43", "DL0XX;JO65FR;43"},
        BestDxCase{"OtherCase", "dl0xx;jo65fr;44", "dl0xx;jo65fr;44"},
        BestDxCase{"WrongKilometres", "DL0XX;JO65FR;42", "DL0XX;JO65FR;44"},
        BestDxCase{"OtherContact", "OK2BB;JO55WW;1", "DL0XX;JO65FR;44"},
        BestDxCase{"Empty", "", "DL0XX;JO65FR;44"},
        BestDxCase{"TrailingSemicolon", "DL0XX;JO65FR;44;", "DL0XX;JO65FR;44;"},
        BestDxCase{"WrongWithTrailingSemicolon", "DL0XX;JO65FR;42;", "DL0XX;JO65FR;44;"},
        BestDxCase{"TiedContact", "OK2BB;JO65FR;44", "OK2BB;JO65FR;44"},
        BestDxCase{"TiedContactWholeKilometres", "OK2BB;JO65FR;43", "OK2BB;JO65FR;43"},
        BestDxCase{"ShorterContact", "OK1AA;JO55WW;1", "DL0XX;JO65FR;44"}),
    [](const auto& info) { return std::string(info.param.name); });

// Claimed points too large to hold are a note, and a sum past 64 bits is none, never a wrap.
TEST(Reader, NeverWrapsTheClaimedTotals) {
    Reader reader;
    reader.read("[REG1TEST;1]");
    reader.read("PWWLo=JO55WW");
    reader.read("[QSORecords;3]");
    // Twenty digits is more than a 64-bit signed value can hold, so the claim is marked TooLarge
    // and adds nothing to the sum.
    const Line huge =
        reader.read("260101;1400;DL0XX;1;59;001;59;012;;JO65FR;99999999999999999999;;N;;");
    EXPECT_EQ(huge.claimed, Line::Claimed::TooLarge);
    EXPECT_EQ(reader.claimedSum(), 0);
    // 9223372036854775807 is the largest 64-bit signed value, so the sum now sits exactly at the
    // limit.
    reader.read("260101;1400;DL0XX;1;59;001;59;012;;JO65FR;9223372036854775807;;N;;");
    EXPECT_EQ(reader.claimedSum(), 9223372036854775807);
    // Adding 1 would pass the limit, so the claimed sum becomes empty rather than wrapping to a
    // negative number.
    reader.read("260101;1400;DL0XX;1;59;001;59;012;;JO65FR;1;;N;;");
    EXPECT_FALSE(reader.claimedSum().has_value());
}

}  // namespace
}  // namespace velmoro::edi
