/*
 * Reads a contest rules file written in TOML into ContestRules, starting from iaruRegion1Rules and
 * overwriting only what the file gives. The text is first scanned for letters beyond ASCII outside
 * quotes and comments, then parsed by toml++. Then each table is checked for stray keys and read
 * by its own small reader. Every reader stops at the first problem and returns it as a line,
 * column and message, which readContestRules returns instead of the rules. An unknown or misplaced
 * key is a problem too, so a misspelled key cannot silently leave a default in place.
 */
#include "logs/contest_rules_file.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

#include "logs/log_text.h"
#include "logs/log_time.h"

// toml++ compiled into this file alone, so that no program needs its shared library; its errors
// come back as values.
#define TOML_HEADER_ONLY 1
// With exceptions off, toml::parse returns a parse_result holding either the table or the error,
// which readContestRules tests before using it.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace velmoro::check {

namespace {

using Problem = std::optional<RulesFileProblem>;

constexpr long MOST_POINTS = 1'000'000;  // far beyond any contact's worth; totals stay in range
constexpr long MOST_KM = 40'000;         // once round the world
constexpr long MOST_BAND_MULTIPLIER = 1'000;
constexpr long MOST_PENALTY = 10;  // times a contact's points
constexpr logs::UtcSeconds SECONDS_PER_MINUTE = 60;
constexpr logs::UtcSeconds SECONDS_PER_DAY = 86'400;
constexpr logs::UtcSeconds YEAR_2000 = 946'684'800;  // 2000-01-01T00:00Z, the check's minute 0

// Wraps a key or text in single quotes for messages: name becomes 'name'.
std::string quoted(std::string_view text) {
    std::string result(1, '\'');
    result += text;
    result += '\'';
    return result;
}

// A problem points at where the node, key or error begins in the file.
RulesFileProblem problemAt(const toml::source_region& where, std::string what) {
    return {static_cast<long>(where.begin.line), static_cast<long>(where.begin.column),
            std::move(what)};
}

/// The key of the table named neither in `known` nor in `elsewhere` that comes first in the
/// file, named as unknown; a key of `elsewhere` is named as one that does not go there.
Problem strayKey(const toml::table& table, std::string_view tableName,
                 std::span<const std::string_view> known,
                 std::span<const std::string_view> elsewhere = {},
                 std::string_view elsewhereReason = {}) {
    // Keys are visited in the table's own order, not necessarily the file's, so the stray key with
    // the smallest line and column is kept and only it is reported.
    Problem first;
    for (auto&& [key, node] : table) {
        (void)node;
        const std::string_view name = key.str();
        if (std::find(known.begin(), known.end(), name) != known.end()) {
            continue;
        }
        const bool misplaced =
            std::find(elsewhere.begin(), elsewhere.end(), name) != elsewhere.end();
        RulesFileProblem problem = problemAt(
            key.source(), misplaced ? quoted(name) + " " + std::string(elsewhereReason)
                                    : "unknown key " + quoted(name) + std::string(tableName));
        if (!first ||
            std::pair(problem.line, problem.column) < std::pair(first->line, first->column)) {
            first = std::move(problem);
        }
    }
    return first;
}

Problem strayKey(const toml::table& table, std::string_view tableName,
                 std::initializer_list<std::string_view> known) {
    // Lets callers pass the known keys as a braced list; no key is then treated as misplaced.
    return strayKey(table, tableName, std::span(known.begin(), known.size()));
}

// Refuses anything that is not a TOML integer, such as 1.0 or "5", as well as an integer outside
// least to most inclusive. A window_minutes of 0 reads as "'window_minutes' takes a whole number,
// 1 to 1440". On a problem `out` keeps its earlier value.
Problem readWhole(const toml::node& node, std::string_view name, long least, long most, long& out) {
    const auto* value = node.as_integer();
    if (value == nullptr || value->get() < least || value->get() > most) {
        return problemAt(node.source(), quoted(name) + " takes a whole number, " +
                                            std::to_string(least) + " to " + std::to_string(most));
    }
    out = static_cast<long>(value->get());
    return std::nullopt;
}

Problem readFlag(const toml::node& node, std::string_view name, bool& out) {
    const auto* value = node.as_boolean();
    if (value == nullptr) {
        return problemAt(node.source(), quoted(name) + " takes true or false");
    }
    out = value->get();
    return std::nullopt;
}

/// A text in quotes; an empty one only when `emptyAllowed`.
Problem readText(const toml::node& node, std::string_view name, std::string& out,
                 bool emptyAllowed = false) {
    const auto* value = node.as_string();
    if (value == nullptr) {
        return problemAt(node.source(), quoted(name) + " takes a text in quotes");
    }
    // A text of blanks only counts as empty, but a text that passes is stored untrimmed.
    if (!emptyAllowed && logtext::trimmed(value->get()).empty()) {
        return problemAt(node.source(), quoted(name) + " is empty");
    }
    out = value->get();
    return std::nullopt;
}

/// A list of texts in quotes, none empty unless `emptyAllowed`.
Problem readTexts(const toml::node& node, std::string_view name, std::vector<std::string>& out,
                  bool emptyAllowed = false) {
    const auto* list = node.as_array();
    if (list == nullptr) {
        return problemAt(node.source(),
                         quoted(name) + " takes a list of texts: [\"...\", \"...\"]");
    }
    // `out` is cleared first, so on a problem it may hold the texts read before the bad one;
    // callers then return the problem.
    out.clear();
    for (const toml::node& element : *list) {
        std::string text;
        if (auto problem = readText(element, name, text, emptyAllowed)) {
            return problem;
        }
        out.push_back(std::move(text));
    }
    return std::nullopt;
}

/// The tables of `[[name]]` (or a list of inline tables).
Problem tablesOf(const toml::node& node, std::string_view name,
                 std::vector<const toml::table*>& out) {
    // A list is refused as a whole as soon as one element is not a table, even though earlier
    // tables were already added to `out`.
    const auto* list = node.as_array();
    if (list != nullptr) {
        for (const toml::node& element : *list) {
            if (!element.is_table()) {
                list = nullptr;
                break;
            }
            out.push_back(element.as_table());
        }
    }
    if (list == nullptr) {
        return problemAt(node.source(),
                         quoted(name) + " takes tables, each headed [[" + std::string(name) + "]]");
    }
    return std::nullopt;
}

const toml::table* tableOf(const toml::node& node) {
    return node.as_table();
}

Problem needsTable(const toml::node& node, std::string_view name) {
    return problemAt(node.source(),
                     quoted(name) + " takes a table, headed [" + std::string(name) + "]");
}

/// A moment in UTC to the minute, as minutes since 2000-01-01T00:00Z: a TOML date and time (with
/// an offset, converted; without one, taken as UTC) or a text such as "2026-05-02T14:00Z".
Problem readMoment(const toml::node& node, std::string_view name, long& minutes) {
    // A quoted text goes through readIsoMoment. A TOML date-time is converted here: days since the
    // epoch times 86400, plus the time of day, less the offset. 2026-05-02T16:00:00+02:00 has an
    // offset of 120 minutes, so 7200 s come off and it reads as 14:00 UTC. A TOML date alone or a
    // time alone is neither kind and is refused below.
    std::optional<logs::UtcSeconds> seconds;
    if (const auto* text = node.as_string()) {
        seconds = logs::readIsoMoment(text->get());
    } else if (const auto* moment = node.as_date_time()) {
        const toml::date_time& value = moment->get();
        const auto days = logs::daysSinceEpoch(value.date.year, value.date.month, value.date.day);
        // A date daysSinceEpoch refuses, or any fraction of a second, leaves `seconds` empty and
        // so becomes the problem below.
        if (days && value.time.nanosecond == 0) {
            const logs::UtcSeconds offset =
                value.offset ? value.offset->minutes * SECONDS_PER_MINUTE : 0;
            seconds = *days * SECONDS_PER_DAY +
                      (value.time.hour * 60 + value.time.minute) * SECONDS_PER_MINUTE +
                      value.time.second - offset;
        }
    }
    // Nonzero seconds are refused as well, since the check counts whole minutes.
    if (!seconds || *seconds % SECONDS_PER_MINUTE != 0) {
        return problemAt(node.source(), quoted(name) +
                                            " takes a date and time in UTC to the minute, such "
                                            "as \"2026-05-02T14:00Z\" or 2026-05-02T14:00:00Z");
    }
    // Minute 0 is 2000-01-01T00:00Z; a moment before it gives negative minutes.
    minutes = static_cast<long>((*seconds - YEAR_2000) / SECONDS_PER_MINUTE);
    return std::nullopt;
}

Problem readPeriod(const toml::table& table, Period& period) {
    // Stray keys are named before missing ones, so a misspelled 'start' is reported as unknown
    // rather than as absent.
    if (auto problem = strayKey(table, " in [[period]]", {"start", "end"})) {
        return problem;
    }
    const toml::node* start = table.get("start");
    const toml::node* end = table.get("end");
    if (start == nullptr || end == nullptr) {
        return problemAt(table.source(), std::string("the period has no ") +
                                             (start == nullptr ? "'start'" : "'end'"));
    }
    if (auto problem = readMoment(*start, "start", period.from)) {
        return problem;
    }
    if (auto problem = readMoment(*end, "end", period.to)) {
        return problem;
    }
    // Periods include their start and exclude their end, so an end equal to the start would hold
    // no minute.
    if (period.to <= period.from) {
        return problemAt(end->source(), "the period's end is not after its start");
    }
    return std::nullopt;
}

Problem readBand(const toml::table& table, const std::vector<RulesBand>& earlier, RulesBand& band) {
    if (auto problem = strayKey(table, " in [[band]]", {"name", "spellings", "multiplier"})) {
        return problem;
    }
    const toml::node* name = table.get("name");
    if (name == nullptr) {
        return problemAt(table.source(), "the band has no 'name'");
    }
    if (auto problem = readText(*name, "name", band.key)) {
        return problem;
    }
    // The band's name is always one of its spellings, listed before those given in 'spellings'.
    band.spellings = {band.key};
    if (const toml::node* spellings = table.get("spellings")) {
        std::vector<std::string> more;
        if (auto problem = readTexts(*spellings, "spellings", more)) {
            return problem;
        }
        band.spellings.insert(band.spellings.end(), more.begin(), more.end());
    }
    // Each spelling is trimmed, as bandOf trims the PBand, and must not be one an earlier band
    // already has, case aside, since bandOf would always pick the earlier band.
    for (std::string& spelling : band.spellings) {
        spelling = std::string(logtext::trimmed(spelling));
        for (const RulesBand& other : earlier) {
            const auto sameSpelling = [&](const std::string& theirs) {
                return logtext::sameText(theirs, spelling);
            };
            if (std::any_of(other.spellings.begin(), other.spellings.end(), sameSpelling)) {
                // The problem points at 'spellings' when the table has it, even when the clashing
                // spelling is the name itself.
                const toml::node* where = table.get("spellings");
                return problemAt(
                    (where ? where : name)->source(),
                    quoted(spelling) + " already stands for the band " + quoted(other.key));
            }
        }
    }
    // Without 'multiplier' the band keeps its weight of 1.
    if (const toml::node* multiplier = table.get("multiplier")) {
        return readWhole(*multiplier, "multiplier", 1, MOST_BAND_MULTIPLIER, band.multiplier);
    }
    return std::nullopt;
}

Problem readClasses(const toml::node& node, std::vector<PointsRule::DistanceClass>& classes) {
    std::vector<const toml::table*> tables;
    if (auto problem = tablesOf(node, "classes", tables)) {
        return problem;
    }
    // An empty list would leave contactPoints scoring 0 for every contact.
    if (tables.empty()) {
        return problemAt(node.source(), "'classes' holds no class");
    }
    for (const toml::table* table : tables) {
        if (auto problem = strayKey(*table, " in a distance class", {"up_to_km", "points"})) {
            return problem;
        }
        const toml::node* upTo = table->get("up_to_km");
        const toml::node* points = table->get("points");
        if (upTo == nullptr || points == nullptr) {
            return problemAt(table->source(), std::string("the distance class has no ") +
                                                  (upTo == nullptr ? "'up_to_km'" : "'points'"));
        }
        PointsRule::DistanceClass distanceClass;
        if (auto problem = readWhole(*upTo, "up_to_km", 1, MOST_KM, distanceClass.upToKm)) {
            return problem;
        }
        if (auto problem = readWhole(*points, "points", 0, MOST_POINTS, distanceClass.points)) {
            return problem;
        }
        // Bounds must rise strictly, because contactPoints takes the first class not passed; 50
        // after 50 is refused with "50 after 50".
        if (!classes.empty() && distanceClass.upToKm <= classes.back().upToKm) {
            return problemAt(upTo->source(), "the classes' 'up_to_km' must rise: " +
                                                 std::to_string(distanceClass.upToKm) + " after " +
                                                 std::to_string(classes.back().upToKm));
        }
        classes.push_back(distanceClass);
    }
    return std::nullopt;
}

Problem readPoints(const toml::table& table, PointsRule& points) {
    constexpr std::string_view KINDS = "\"km\", \"classes\", \"rings\" or \"fixed\"";
    const toml::node* kindNode = table.get("kind");
    if (kindNode == nullptr) {
        return problemAt(table.source(), "[points] has no 'kind': " + std::string(KINDS));
    }
    std::string kind;
    // An empty kind is let through here so that it is named below as an unknown kind, with the
    // list of kinds.
    if (auto problem = readText(*kindNode, "kind", kind, true)) {
        return problem;
    }
    static constexpr std::string_view KM_KEYS[] = {"kind"};
    static constexpr std::string_view CLASSES_KEYS[] = {"kind", "classes"};
    static constexpr std::string_view RINGS_KEYS[] = {"kind", "base", "per_ring"};
    static constexpr std::string_view FIXED_KEYS[] = {"kind", "base"};
    // Keys that some kind takes; one of them found with a kind that does not take it is reported
    // as not going with that kind, not as unknown.
    static constexpr std::string_view KIND_ONLY_KEYS[] = {"classes", "base", "per_ring"};
    struct KindKeys {
        std::string_view name;
        PointsRule::Kind kind;
        std::span<const std::string_view> keys;
    };
    static constexpr KindKeys KIND_KEYS[] = {
        {"km", PointsRule::Kind::KmCommenced, KM_KEYS},
        {"classes", PointsRule::Kind::DistanceClasses, CLASSES_KEYS},
        {"rings", PointsRule::Kind::LargeSquareRings, RINGS_KEYS},
        {"fixed", PointsRule::Kind::Fixed, FIXED_KEYS},
    };
    const auto* found = std::find_if(std::begin(KIND_KEYS), std::end(KIND_KEYS),
                                     [&](const KindKeys& entry) { return entry.name == kind; });
    if (found == std::end(KIND_KEYS)) {
        return problemAt(kindNode->source(),
                         "unknown points kind " + quoted(kind) + ": " + std::string(KINDS));
    }
    // The rule is reset before it is filled, so no base, per_ring or class of another kind stays
    // behind.
    points = PointsRule{};
    points.kind = found->kind;
    if (auto problem = strayKey(table, " in [points]", found->keys, KIND_ONLY_KEYS,
                                "does not go with kind = \"" + kind + "\"")) {
        return problem;
    }
    // Every key of the kind except 'kind' is required: classes needs 'classes', rings needs 'base'
    // and 'per_ring', fixed needs 'base'.
    for (const std::string_view key : found->keys) {
        const toml::node* node = table.get(key);
        if (key == "kind") {
            continue;
        }
        if (node == nullptr) {
            return problemAt(table.source(),
                             "[points] of kind \"" + kind + "\" has no " + quoted(key));
        }
        // Only classes, base and per_ring reach this line, so the last branch is per_ring.
        Problem problem = key == "classes" ? readClasses(*node, points.classes)
                          : key == "base"  ? readWhole(*node, key, 0, MOST_POINTS, points.base)
                                           : readWhole(*node, key, 0, MOST_POINTS, points.perRing);
        if (problem) {
            return problem;
        }
    }
    return std::nullopt;
}

Problem readMultipliers(const toml::table& table, MultiplierRule& multipliers) {
    if (auto problem = strayKey(table, " in [multipliers]", {"large_squares", "band"})) {
        return problem;
    }
    // A missing flag keeps the value it already had, false in the default rules.
    if (const toml::node* node = table.get("large_squares")) {
        if (auto problem = readFlag(*node, "large_squares", multipliers.largeSquares)) {
            return problem;
        }
    }
    if (const toml::node* node = table.get("band")) {
        return readFlag(*node, "band", multipliers.bandWeight);
    }
    return std::nullopt;
}

Problem readCategory(const toml::table& table, const std::vector<Category>& earlier,
                     Category& category) {
    if (auto problem = strayKey(table, " in [[category]]", {"name", "patterns"})) {
        return problem;
    }
    const toml::node* name = table.get("name");
    if (name == nullptr) {
        return problemAt(table.source(), "the category has no 'name'");
    }
    if (auto problem = readText(*name, "name", category.name)) {
        return problem;
    }
    // Names are compared exactly, case and blanks included.
    for (const Category& other : earlier) {
        if (other.name == category.name) {
            return problemAt(name->source(), "a second category named " + quoted(category.name));
        }
    }
    const toml::node* patterns = table.get("patterns");
    if (patterns == nullptr) {
        return problemAt(table.source(),
                         "the category " + quoted(category.name) + " has no 'patterns'");
    }
    // Empty patterns are allowed; after categoryOf drops blanks, an empty pattern matches only a
    // section with nothing but blanks, or none at all.
    if (auto problem = readTexts(*patterns, "patterns", category.patterns, true)) {
        return problem;
    }
    // A list with no patterns would never put a log in the category.
    if (category.patterns.empty()) {
        return problemAt(patterns->source(),
                         "the category " + quoted(category.name) + " has no patterns");
    }
    return std::nullopt;
}

Problem readCosts(const toml::table& table, OutcomeCosts& costs) {
    if (auto problem = strayKey(table, " in [costs]",
                                {"not_in_log_penalty", "busted_call_penalty", "uniques_count"})) {
        return problem;
    }
    // Each cost is optional and keeps its default when absent; a penalty ranges from 0 to 10 times
    // the contact's points.
    if (const toml::node* node = table.get("not_in_log_penalty")) {
        if (auto problem =
                readWhole(*node, "not_in_log_penalty", 0, MOST_PENALTY, costs.notInLogPenalty)) {
            return problem;
        }
    }
    if (const toml::node* node = table.get("busted_call_penalty")) {
        if (auto problem =
                readWhole(*node, "busted_call_penalty", 0, MOST_PENALTY, costs.bustedCallPenalty)) {
            return problem;
        }
    }
    if (const toml::node* node = table.get("uniques_count")) {
        return readFlag(*node, "uniques_count", costs.uniquesCount);
    }
    return std::nullopt;
}

/// The first letter beyond ASCII where TOML takes none: outside quoted texts and comments, or
/// first after a backslash in a multi-line text. toml++ 3.3 reaches undefined behaviour on some
/// such letters (U+00A1 to U+0499 among them) when it asks whether they are blanks, so they are
/// named here before it reads the file. Letters in quoted texts and comments pass.
Problem letterToml3Mishandles(std::string_view text) {
    // A leading byte order mark is skipped so that it is not named as a letter beyond ASCII.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    long line = 1;
    std::size_t lineStart = 0;
    std::size_t i = text.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
    // Columns count characters, not bytes: every byte except a UTF-8 continuation byte (10xxxxxx)
    // starts a character, so an 'é' earlier on the line counts once.
    const auto at = [&](std::size_t position, std::string what) -> Problem {
        long column = 1;
        for (std::size_t j = lineStart; j < position; ++j) {
            column += (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80 ? 1 : 0;
        }
        return RulesFileProblem{line, column, std::move(what)};
    };
    const auto beyondAscii = [&](std::size_t position) {
        return position < text.size() && static_cast<unsigned char>(text[position]) >= 0x80;
    };
    const auto newLine = [&](std::size_t position) {
        ++line;
        lineStart = position + 1;
    };
    // Set when a one-line text meets a line end. The scan then stops without a problem and leaves
    // toml::parse to report the unterminated text.
    bool unterminated = false;
    /// Skips a quoted text opened at i by `quote` (one or three of them); i ends past it.
    const auto skipQuoted = [&](std::string_view quote, bool escapes) -> Problem {
        const bool multiLine = quote.size() == 3;
        i += quote.size();
        while (i < text.size()) {
            const char c = text[i];
            // A multi-line text ends at three quotes; up to two more of the same quote right after
            // them still belong to the text.
            if (text.substr(i).starts_with(quote)) {
                i += quote.size();
                // A multi-line text may end in one or two quotes of its own.
                for (int extra = 0;
                     multiLine && extra < 2 && i < text.size() && text[i] == quote[0]; ++extra) {
                    ++i;
                }
                return std::nullopt;
            }
            if (c == '\n') {
                if (!multiLine) {
                    unterminated = true;  // toml++ names it, and reads nothing after it
                    return std::nullopt;
                }
                newLine(i);
            } else if (c == '\\' && escapes) {
                ++i;
                if (multiLine && beyondAscii(i)) {
                    return at(i, "a letter beyond ASCII right after a backslash");
                }
                if (multiLine && i < text.size() &&
                    (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) {
                    // A backslash at a line's end joins the next line without its blanks.
                    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' ||
                                               text[i] == '\r' || text[i] == '\n')) {
                        if (text[i] == '\n') {
                            newLine(i);
                        }
                        ++i;
                    }
                    if (beyondAscii(i)) {
                        return at(i,
                                  "a letter beyond ASCII first after a line-ending backslash; "
                                  "end the line before it without the backslash");
                    }
                    continue;
                }
                // An escaped line end is left for the next round, so it still starts a new line
                // for the column count.
                if (i < text.size() && text[i] == '\n') {
                    continue;
                }
            }
            ++i;
        }
        return std::nullopt;
    };
    // toml++ reads a bare value up to a blank, a line end or one of ,]}#, asking of each letter
    // whether it ends the value; a quote opens a text only at the start of a key or value. After
    // a blank, a line end or one of ,]} a token starts; [ { = and . keep that, and inside a token
    // they are part of it. A quote right after = [ { or . inside a token may open a quoted key
    // (a."b") or belong to a bare value (a='b'): letters up to the value's end are named, and the
    // text is then skipped as quoted.
    constexpr std::string_view ENDS_A_VALUE = " \t\r\n,]}#";
    constexpr std::string_view KEEPS_A_START = "[{=.";
    // Whether the next character begins a key or a value, which decides whether a quote there
    // opens a text.
    bool tokenStart = true;
    while (i < text.size()) {
        const char c = text[i];
        // A comment runs to the line end; the line end itself is handled on the next round, so it
        // still counts as a new line.
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            tokenStart = true;
            continue;
        }
        if (c == '"' || c == '\'') {
            const bool opensText =
                tokenStart || (i > 0 && KEEPS_A_START.find(text[i - 1]) != std::string_view::npos);
            // A quote inside a token means the whole token is checked up to the value's end. So
            // name="é" is refused at the 'é', while name = "é" passes, because the blank before
            // the quote starts a token.
            if (!tokenStart) {
                for (std::size_t j = i;
                     j < text.size() && ENDS_A_VALUE.find(text[j]) == std::string_view::npos; ++j) {
                    if (beyondAscii(j)) {
                        return at(j,
                                  "a letter beyond ASCII outside quotes: only quoted texts and "
                                  "comments may hold one (a quoted text after = needs a blank "
                                  "before it)");
                    }
                }
            }
            if (opensText) {
                // Three equal quotes open a multi-line text; only double quotes take escapes.
                const std::string_view quote =
                    text.substr(i, 3) == std::string(3, c) ? text.substr(i, 3) : text.substr(i, 1);
                // After an unterminated text the scan stops and returns nothing, so toml::parse
                // names the error.
                if (auto problem = skipQuoted(quote, c == '"'); problem || unterminated) {
                    return problem;
                }
                tokenStart = false;
                continue;
            }
        }
        // A line end outside quotes starts a new line for the column count; any byte of 0x80 or
        // more outside quotes stops the scan with a problem.
        if (c == '\n') {
            newLine(i);
        } else if (beyondAscii(i)) {
            return at(i,
                      "a letter beyond ASCII outside quotes: only quoted texts and comments "
                      "may hold one");
        }
        if (ENDS_A_VALUE.find(c) != std::string_view::npos) {
            tokenStart = true;
        } else if (KEEPS_A_START.find(c) == std::string_view::npos) {
            tokenStart = false;
        }
        ++i;
    }
    return std::nullopt;
}

/// Reads the document's table `key` into `value` with `read`, when the document has one.
template <class Value>
Problem readTable(const toml::table& document, std::string_view key, Value& value,
                  Problem (*read)(const toml::table&, Value&)) {
    // A missing table leaves the defaults untouched; a key that is not a table, such as points =
    // 3, is a problem.
    const toml::node* node = document.get(key);
    if (node == nullptr) {
        return std::nullopt;
    }
    const toml::table* table = tableOf(*node);
    if (table == nullptr) {
        return needsTable(*node, key);
    }
    return read(*table, value);
}

/// Reads each of the document's tables `key` ([[key]]) with `readOne`, in the file's order,
/// stopping at the first problem.
template <class ReadOne>
Problem readEachTable(const toml::table& document, std::string_view key, const ReadOne& readOne) {
    const toml::node* node = document.get(key);
    if (node == nullptr) {
        return std::nullopt;
    }
    std::vector<const toml::table*> tables;
    if (auto problem = tablesOf(*node, key, tables)) {
        return problem;
    }
    for (const toml::table* table : tables) {
        if (auto problem = readOne(*table)) {
            return problem;
        }
    }
    return std::nullopt;
}

Problem readDocument(const toml::table& document, ContestRules& rules) {
    // Stray top-level keys are named before any value is read, so an unknown key is reported even
    // when a later value is also wrong.
    if (auto problem = strayKey(document, "",
                                {"name", "window_minutes", "other_category", "period", "band",
                                 "points", "multipliers", "category", "costs"})) {
        return problem;
    }
    if (const toml::node* node = document.get("name")) {
        // The name may be empty, which leaves the title to come from the logs.
        if (auto problem = readText(*node, "name", rules.name, true)) {
            return problem;
        }
    }
    if (const toml::node* node = document.get("window_minutes")) {
        if (auto problem = readWhole(*node, "window_minutes", LEAST_WINDOW_MINUTES,
                                     MOST_WINDOW_MINUTES, rules.windowMinutes)) {
            return problem;
        }
    }
    if (const toml::node* node = document.get("other_category")) {
        if (auto problem = readText(*node, "other_category", rules.otherCategory)) {
            return problem;
        }
    }
    // Periods and bands are added to the default rules' empty lists. readBand sees the bands read
    // so far so that it can refuse a spelling used twice.
    if (auto problem =
            readEachTable(document, "period", [&rules](const toml::table& table) -> Problem {
                Period period;
                if (auto problem = readPeriod(table, period)) {
                    return problem;
                }
                rules.periods.push_back(period);
                return std::nullopt;
            })) {
        return problem;
    }
    if (auto problem =
            readEachTable(document, "band", [&rules](const toml::table& table) -> Problem {
                RulesBand band;
                if (auto problem = readBand(table, rules.bands, band)) {
                    return problem;
                }
                rules.bands.push_back(std::move(band));
                return std::nullopt;
            })) {
        return problem;
    }
    if (auto problem = readTable(document, "points", rules.points, readPoints)) {
        return problem;
    }
    if (auto problem = readTable(document, "multipliers", rules.multipliers, readMultipliers)) {
        return problem;
    }
    // The file's categories stand instead of the default ones, not beside them.
    if (document.contains("category")) {
        rules.categories.clear();
    }
    if (auto problem =
            readEachTable(document, "category", [&rules](const toml::table& table) -> Problem {
                Category category;
                if (auto problem = readCategory(table, rules.categories, category)) {
                    return problem;
                }
                rules.categories.push_back(std::move(category));
                return std::nullopt;
            })) {
        return problem;
    }
    if (auto problem = readTable(document, "costs", rules.costs, readCosts)) {
        return problem;
    }
    return std::nullopt;
}

}  // namespace

std::variant<ContestRules, RulesFileProblem> readContestRules(std::string_view text) {
    // The scan runs before toml::parse sees the text, so no letter it names ever reaches the
    // parser.
    if (auto problem = letterToml3Mishandles(text)) {
        return *problem;
    }
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        return problemAt(error.source(), std::string(error.description()));
    }
    // Starting from the IARU rules means every key the file leaves out keeps its default value.
    ContestRules rules = iaruRegion1Rules();
    if (auto problem = readDocument(parsed.table(), rules)) {
        return *problem;
    }
    // Set only once the whole document has been read without a problem.
    rules.fromFile = true;
    return rules;
}

}  // namespace velmoro::check
