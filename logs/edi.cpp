/*
 * Reads EDI contest logs (the REG1TEST format) line by line, scores their contacts from the own
 * and received locators, and rewrites claims the log gets wrong. Lines splits text already in
 * memory, while LineReader pulls blocks from a source and holds only the current line, dropping
 * the bytes of one longer than its limit. Each line's text goes to Reader::read in order, or to
 * readTooLong for a dropped line. Reader tracks the section it is in and gathers the own locator,
 * the header's claims, the sums and the best DX as it goes. fixPlace finds the bytes a line's fix
 * would change, and fixedLine rewrites them from the Reader's totals, which cover the whole log
 * only once every line has been read.
 */
#include "logs/edi.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "core/constants.h"
#include "core/figures.h"
#include "geo/locator_text.h"
#include "logs/log_text.h"

namespace velmoro::edi {

namespace {

// Header keys whose values the Reader keeps and fixedLine may rewrite.
constexpr std::string_view OWN_LOCATOR = "PWWLo";
constexpr std::string_view CLAIMED_TOTAL = "CQSOP";
constexpr std::string_view CLAIMED_BEST_DX = "CODXC";
constexpr std::string_view CLAIMED_TOTAL_SCORE = "CToSc";
constexpr std::string_view CONTACTS_SECTION = "QSORecords";
// Kept with its '[' so a trimmed line can be compared by prefix; FIRST_SECTION_NAME below is the
// same name without it.
constexpr std::string_view FIRST_SECTION = "[REG1TEST";
constexpr std::string_view TOO_LONG = "longer than 1 MiB";
// TOO_LONG's wording must change if MAX_LINE_BYTES does, and this stops the build until it has.
static_assert(MAX_LINE_BYTES == 1 << 20, "the messages say 1 MiB");
constexpr std::string_view FIRST_SECTION_NAME = FIRST_SECTION.substr(1);
constexpr std::string_view REMARKS_SECTION = "Remarks";
constexpr std::string_view END_SECTION = "END";

using logtext::sameText;
using logtext::trimmed;

/// Whether a section name is REG1TEST, in any case or one character off, as a web form writes
/// "[REGITEST;1]".
bool namesFirstSection(std::string_view name) {
    // Only a name of exactly the right length can match, so a cut-off or padded name is refused
    // before any character is compared.
    if (name.size() != FIRST_SECTION_NAME.size()) {
        return false;
    }
    // Counts the positions that differ after upper-casing. "REGITEST" differs from "REG1TEST" only
    // at 'I' against '1', which gives 1 and is accepted; "reg1test" gives 0.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        differing += logtext::upper(name[i]) != FIRST_SECTION_NAME[i] ? 1 : 0;
    }
    return differing <= 1;
}

/// Whether a section name is one a log has after its first section.
bool knownSection(std::string_view name) {
    return sameText(name, REMARKS_SECTION) || sameText(name, CONTACTS_SECTION) ||
           sameText(name, END_SECTION);
}

/// A whole number of 0 or more: nothing when the text is none, TooLarge when it is one that does
/// not fit in 64 bits.
std::optional<std::int64_t> wholeNumber(std::string_view text, Line::Claimed& claimed) {
    // The value is empty both for text that is no number and for one too large, and the claimed
    // form tells the two apart.
    const WholeNumber number = readWholeNumber(text);
    claimed = number.value      ? Line::Claimed::WholeNumber
              : number.tooLarge ? Line::Claimed::TooLarge
                                : Line::Claimed::NotAWholeNumber;
    return number.value;
}

/// Splits a contact line at ';' into its first CONTACT_FIELDS fields; the last of them ends at
/// the next ';', and what follows is not read. A line of 14 fields is one whose empty duplicate
/// flag lost its ';', as some loggers write it: the flag is read as empty, at the line's end.
/// False with fewer fields.
bool splitContact(std::string_view line, std::array<std::string_view, CONTACT_FIELDS>& fields) {
    // When no ';' is left, semicolon - start wraps to a huge count and substr takes the rest of
    // the line as the field. "a;b" with 15 fields stops at the second field and returns false.
    std::size_t start = 0;
    for (std::size_t count = 0; count < CONTACT_FIELDS; ++count) {
        const std::size_t semicolon = line.find(';', start);
        fields[count] = line.substr(start, semicolon - start);
        if (semicolon == std::string_view::npos) {
            // The 14th field has just ended the line, so the flag is given as an empty view at the
            // line's end. The view still points into the line, so fixPlace can take offsets from
            // it.
            if (count + 2 == CONTACT_FIELDS) {
                fields[Duplicate] = line.substr(line.size());
                return true;
            }
            return count + 1 == CONTACT_FIELDS;
        }
        start = semicolon + 1;
    }
    // Every field ended at a ';', so the text after the last one is left unread.
    return true;
}

/// The line with its value (the text after '=', without the blanks around it) replaced.
std::string withValue(std::string_view text, std::string_view value, std::string_view written) {
    // value must be a view into text: its offset is found by subtracting the two data pointers.
    const std::size_t start = static_cast<std::size_t>(value.data() - text.data());
    return std::string(text.substr(0, start)) + std::string(written) +
           std::string(text.substr(start + value.size()));
}

}  // namespace

std::optional<GridPosition> contestLocator(std::string_view text) {
    // A four-character locator is refused here, before the text is parsed at all.
    if (text.size() != LOCATOR_LENGTH) {
        return std::nullopt;
    }
    return gridLocatorInLog(text);
}

// Walks text held in memory. A CR LF, a lone CR or a lone LF each end a line, and the last line
// may have no ending. A text that ends with an ending yields no empty line after it.
bool Lines::next(LogLine& line) {
    if (rest_.empty()) {
        return false;
    }
    line.number = ++number_;
    line.offset = offset_;
    line.lead = {};
    // A byte order mark is taken only on the first line. It goes to lead, not text, so a first
    // section line still starts with '['.
    if (number_ == 1 && rest_.starts_with(BYTE_ORDER_MARK)) {
        line.lead = rest_.substr(0, BYTE_ORDER_MARK.size());
        rest_.remove_prefix(BYTE_ORDER_MARK.size());
    }
    const std::size_t end = rest_.find_first_of("\r\n");
    line.text = rest_.substr(0, end);
    std::size_t endingLength = 0;
    if (end != std::string_view::npos) {
        endingLength =
            rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n' ? 2 : 1;
    }
    line.ending = rest_.substr(line.text.size(), endingLength);
    rest_.remove_prefix(line.text.size() + endingLength);
    // offset is where the line, its lead included, starts. For "A\r\nB" the second line's offset
    // is 3.
    offset_ += line.lead.size() + line.text.size() + endingLength;
    return true;
}

// alreadyRead is read before anything from source. The block is left uninitialised because only
// the bytes source reports are ever used.
LineReader::LineReader(Source source, std::string alreadyRead, std::size_t longestLine)
    : source_(std::move(source)),
      longestLine_(longestLine),
      block_(std::make_unique_for_overwrite<char[]>(READ_BLOCK_BYTES)),
      held_(std::move(alreadyRead)) {}

// Throws away the bytes before pos_ (the lines already given), so held_ never holds more than the
// current line plus one block. The views an earlier call to next gave out point into held_ and are
// only good until the next call. A read of 0 bytes is the end of input, and later calls make no
// more reads.
bool LineReader::readMore() {
    if (endOfInput_) {
        return false;
    }
    held_.erase(0, pos_);
    pos_ = 0;
    const std::size_t got = source_(block_.get(), READ_BLOCK_BYTES);
    held_.append(block_.get(), got);
    endOfInput_ = got == 0;
    return got > 0;
}

bool LineReader::next(LogLine& line) {
    // Offsets below count from pos_, which readMore moves with the bytes.
    while (held_.size() - pos_ < (number_ == 0 ? BYTE_ORDER_MARK.size() : 1) && readMore()) {
    }
    if (held_.size() == pos_) {
        return false;
    }
    const std::size_t leadLength =
        number_ == 0 && std::string_view(held_).substr(pos_).starts_with(BYTE_ORDER_MARK)
            ? BYTE_ORDER_MARK.size()
            : 0;
    bool tooLong = false;
    // scanned keeps each search from going over bytes it has already searched after a block is
    // added.
    std::size_t scanned = leadLength;
    std::size_t textEnd = 0;
    std::size_t endingLength = 0;
    std::uint64_t dropped = 0;  // bytes of a line too long to hold, not held
    while (true) {
        const std::size_t end = held_.find_first_of("\r\n", pos_ + scanned);
        if (end != std::string::npos) {
            if (held_[end] == '\r' && end + 1 == held_.size() && !endOfInput_) {
                readMore();  // a CR LF may fall across two blocks
                continue;
            }
            textEnd = end - pos_;
            // A line whose ending is found may still be longer than the limit: its length is
            // counted without the lead.
            tooLong = tooLong || textEnd - leadLength > longestLine_;
            endingLength =
                held_[end] == '\r' && end + 1 < held_.size() && held_[end + 1] == '\n' ? 2 : 1;
            break;
        }
        // No ending yet and already past the limit, so the held bytes are dropped and only
        // counted. This keeps memory near longestLine_ plus one block however long the line is.
        // From here on textEnd counts only the bytes read after the drop.
        if (tooLong || held_.size() - pos_ - leadLength > longestLine_) {
            tooLong = true;
            dropped += held_.size() - pos_ - leadLength;
            held_.resize(pos_ + leadLength);  // the line is not held
        }
        scanned = held_.size() - pos_;
        // Input ended without a line ending: the last line's text runs to the end, and its ending
        // is empty.
        if (!readMore()) {
            textEnd = held_.size() - pos_;
            break;
        }
    }
    const std::string_view bytes = std::string_view(held_).substr(pos_);
    line.number = ++number_;
    line.offset = offset_;
    // Adding dropped makes the next line's offset count every byte of a too-long line, not just
    // the ones still held.
    offset_ += dropped + textEnd + endingLength;
    line.lead = bytes.substr(0, leadLength);
    // A too-long line is given with empty text, but its lead and ending are still given.
    line.text = bytes.substr(leadLength, tooLong ? 0 : textEnd - leadLength);
    line.ending = bytes.substr(textEnd, endingLength);
    line.tooLong = tooLong;
    pos_ += textEnd + endingLength;
    return true;
}

bool isEdiLog(std::string_view firstBytes) {
    // The first section may follow other text (mail headers, a logger's block), but not an ADIF
    // log's end of header or of a record.
    Lines lines(firstBytes);
    LogLine line;
    while (lines.next(line)) {
        const std::string_view text = trimmed(line.text);
        // "[REG1TEST" is matched as a prefix in any case. Otherwise the name up to ';' or ']' may
        // be one character off: "[REGITEST;1]" gives "REGITEST".
        if (text.starts_with('[') &&
            (sameText(text.substr(0, FIRST_SECTION.size()), FIRST_SECTION) ||
             namesFirstSection(text.substr(1, text.find_first_of(";]") - 1)))) {
            return true;
        }
        // The ADIF markers are compared upper-cased, so "<eoh>" also ends the search with false.
        const std::string upper = logtext::upperCase(text);
        if (upper.find("<EOH>") != std::string::npos || upper.find("<EOR>") != std::string::npos) {
            return false;
        }
    }
    return false;
}

namespace {

/// scoreContact with the received WWL already read.
Score scoreAt(const std::optional<GridPosition>& own, const std::optional<GridPosition>& other,
              bool duplicate) {
    // The checks run in this order, so a duplicate gets no points even when both locators are
    // valid. A contact that is not scored leaves scored unset.
    Score score;
    if (duplicate) {
        score.note = "duplicate";
        return score;
    }
    if (!own) {
        score.note = NO_OWN_LOCATOR;
        return score;
    }
    if (!other) {
        score.note = "no valid six-character locator";
        return score;
    }
    const ContestScore contest = contestScore(*own, *other);
    score.scored = true;
    score.hundredthsKm = contest.hundredthsKm;
    score.points = contest.points;
    return score;
}

}  // namespace

Score scoreContact(const std::optional<GridPosition>& own, std::string_view receivedWwl,
                   bool duplicate) {
    // Takes the received locator as raw text, for callers that have not read it.
    return scoreAt(own, contestLocator(receivedWwl), duplicate);
}

// Must get every line of the log in order, with readTooLong standing in for a dropped line,
// because lineNumber_ counts the calls. A section line must start with '[' at its first byte, and
// anything but blanks after ']' makes it malformed.
Line Reader::read(std::string_view text) {
    ++lineNumber_;
    Line line;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || !trimmed(text.substr(close + 1)).empty()) {
            line.kind = Line::Kind::Malformed;
            line.problem = "a section line without its closing ']'";
            return line;
        }
        const std::string_view inside = text.substr(1, close - 1);
        const std::size_t semicolon = inside.find(';');
        line.kind = Line::Kind::Section;
        line.key = inside.substr(0, semicolon);
        line.value =
            semicolon == std::string_view::npos ? std::string_view() : inside.substr(semicolon + 1);
        // REG1TEST is checked first, so the log's first section is found even after a logger's own
        // block.
        if (namesFirstSection(line.key)) {
            section_ = Section::Header;
            firstSectionSeen_ = true;
        } else if (section_ == Section::Start && !knownSection(line.key)) {
            // A logger's own block before the log, such as [WinContest] with its Call= lines.
            line.kind = Line::Kind::Text;
            line.key = {};
            line.value = {};
        } else if (sameText(line.key, REMARKS_SECTION)) {
            section_ = Section::Remarks;
        } else if (sameText(line.key, CONTACTS_SECTION)) {
            section_ = Section::Contacts;
            contactsSectionSeen_ = true;
        } else if (sameText(line.key, END_SECTION)) {
            section_ = Section::End;
        } else {
            // Lines in an unknown section after the header fall through to the default case and
            // are not read.
            section_ = Section::Other;
        }
        return line;
    }

    switch (section_) {
        case Section::Header: {
            if (trimmed(text).empty()) {
                return line;
            }
            const std::size_t equals = text.find('=');
            if (equals == std::string_view::npos) {
                line.kind = Line::Kind::Malformed;
                line.problem = "a header line without '='";
                return line;
            }
            line.kind = Line::Kind::Header;
            line.key = trimmed(text.substr(0, equals));
            line.value = trimmed(text.substr(equals + 1));
            if (sameText(line.key, OWN_LOCATOR)) {
                // A repeated PWWLo that matches the first one, in any case, is let pass. Once they
                // disagree own_ stays empty, even if a later line matches the first one again.
                if (ownLocatorGiven_) {
                    // Which of two own locators is right cannot be known: neither is taken.
                    if (!sameText(line.value, firstOwnLocator_)) {
                        ownLocatorsDisagree_ = true;
                        own_.reset();
                        line.kind = Line::Kind::Malformed;
                        line.problem = "PWWLo '" + std::string(line.value) +
                                       "' disagrees with PWWLo '" + firstOwnLocator_ +
                                       "' on line " + std::to_string(firstOwnLocatorLine_);
                    }
                    return line;
                }
                ownLocatorGiven_ = true;
                firstOwnLocator_ = std::string(line.value);
                firstOwnLocatorLine_ = lineNumber_;
                own_ = contestLocator(line.value);
                if (!own_) {
                    line.kind = Line::Kind::Malformed;
                    line.problem =
                        "PWWLo '" + std::string(line.value) + "' is no six-character locator";
                }
            } else if (sameText(line.key, CLAIMED_TOTAL)) {
                // Claims are kept as text. A key given again replaces the earlier value.
                claimedTotal_ = std::string(line.value);
            } else if (sameText(line.key, CLAIMED_BEST_DX)) {
                claimedBestDx_ = std::string(line.value);
            } else if (sameText(line.key, CLAIMED_TOTAL_SCORE)) {
                claimedTotalScore_ = std::string(line.value);
            }
            return line;
        }
        case Section::Contacts: {
            if (trimmed(text).empty()) {
                return line;
            }
            // Every non-blank line counts, even a malformed one. fixRefusal compares this count
            // with contacts_ to find lines that could not be read.
            ++contactLines_;
            if (!splitContact(text, line.fields)) {
                line.kind = Line::Kind::Malformed;
                line.problem = "a contact line without its 15 fields separated by ';'";
                return line;
            }
            line.kind = Line::Kind::Contact;
            line.claimedPoints = wholeNumber(trimmed(line.fields[Points]), line.claimed);
            // Only a "D" flag, in either case and with blanks around it, marks a duplicate. Any
            // other flag text is not a duplicate.
            const bool duplicate = sameText(trimmed(line.fields[Duplicate]), "D");
            line.other = contestLocator(trimmed(line.fields[ReceivedWwl]));
            if (scoring_ == Scoring::Score) {
                line.score = scoreAt(own_, line.other, duplicate);
            }
            ++contacts_;
            std::int64_t sum = 0;
            // A line whose points are not a number adds 0. An overflow empties the sum, and the
            // condition keeps it empty for the rest of the log.
            if (claimedSum_ &&
                !__builtin_add_overflow(*claimedSum_, line.claimedPoints.value_or(0), &sum)) {
                claimedSum_ = sum;
            } else {
                claimedSum_.reset();
            }
            computedSum_ += line.score.points;
            // Only a strictly longer distance replaces the best, so of two contacts at the same
            // distance the first one stays.
            if (line.score.points > 0 && line.score.hundredthsKm > bestDx_.hundredthsKm) {
                bestDx_ = {std::string(trimmed(line.fields[Call])),
                           std::string(trimmed(line.fields[ReceivedWwl])), line.score.hundredthsKm,
                           line.score.points};
            }
            // Collects every contact with the best points, not just the longest one. A contact
            // with more points than any before clears the list, so namesBestDx accepts a claim
            // naming any of them.
            if (line.score.points > 0 && line.score.points >= bestDx_.points) {
                if (line.score.points > tiedPoints_) {
                    tiedForBest_.clear();
                    tiedPoints_ = line.score.points;
                }
                tiedForBest_.push_back(std::string(trimmed(line.fields[Call])) + ';' +
                                       std::string(trimmed(line.fields[ReceivedWwl])));
            }
            return line;
        }
        // Lines before the first section, blank or not, are given as plain text lines.
        case Section::Start:
            // Whatever comes before the log (mail headers, a logger's block) is not the log's.
            return line;
        default:
            return line;
    }
}

// Counts as a line so later line numbers stay right. In the contact section it also counts as a
// contact line that was not read, so fixRefusal refuses to fix.
Line Reader::readTooLong() {
    ++lineNumber_;
    if (firstTooLongLine_ == 0) {
        firstTooLongLine_ = lineNumber_;
    }
    if (section_ == Section::Contacts) {
        ++contactLines_;
    }
    Line line;
    line.kind = Line::Kind::Malformed;
    line.problem = std::string(TOO_LONG) + "; not read";
    return line;
}

std::string Reader::ownLocatorProblem() const {
    // Empty when the own locator is usable. Otherwise, disagreeing PWWLo lines are reported before
    // an invalid or missing one.
    if (own_) {
        return {};
    }
    if (ownLocatorsDisagree_) {
        return "the log's PWWLo lines disagree";
    }
    return ownLocatorGiven_ ? "the log's own locator (PWWLo) is no six-character locator"
                            : "the log names no own locator (PWWLo)";
}

// An empty result means fixedLine may be used. If 12 contact lines were counted but only 10 were
// read, the result is "2 contact lines cannot be read, so the totals would be wrong".
std::string Reader::fixRefusal() const {
    if (firstTooLongLine_ != 0) {
        return "line " + std::to_string(firstTooLongLine_) + " is " + std::string(TOO_LONG);
    }
    if (!contactsSectionSeen_) {
        return "the log has no [QSORecords] section";
    }
    const std::size_t unread = contactLines_ - contacts_;
    if (unread > 0) {
        return (unread == 1 ? std::string("a contact line")
                            : std::to_string(unread) + " contact lines") +
               " cannot be read, so the totals would be wrong";
    }
    return {};
}

std::string bestDxText(const BestDx& best) {
    // The third field written is the points, a number namesBestDx accepts as the claim's km.
    return best.call + ";" + best.wwl + ";" + std::to_string(best.points);
}

bool Reader::namesBestDx(std::string_view claimed) const {
    const std::size_t first = claimed.find(';');
    // With no first ';', the search starts at npos and finds nothing, so the claim is refused.
    const std::size_t second =
        claimed.find(';', first == std::string_view::npos ? first : first + 1);
    // A negative distance means no contact has scored, so no claim can name a best DX.
    if (bestDx_.hundredthsKm < 0 || second == std::string_view::npos) {
        return false;
    }
    // What follows a third ';' (some programs end the value with one) is not read.
    const std::size_t third = claimed.find(';', second + 1);
    Line::Claimed form = Line::Claimed::WholeNumber;
    const auto km = wholeNumber(trimmed(claimed.substr(second + 1, third - second - 1)), form);
    // A contact of the best points lies within a km of the best one: its whole km are the
    // points less one, as the best contact's are.
    if (!km || (*km != bestDx_.points && *km != bestDx_.points - 1)) {
        return false;
    }
    const std::string_view call = trimmed(claimed.substr(0, first));
    const std::string_view wwl = trimmed(claimed.substr(first + 1, second - first - 1));
    return std::any_of(tiedForBest_.begin(), tiedForBest_.end(), [&](const std::string& contact) {
        const std::size_t semicolon = contact.find(';');
        return sameText(call, std::string_view(contact).substr(0, semicolon)) &&
               sameText(wwl, std::string_view(contact).substr(semicolon + 1));
    });
}

namespace {

/// The line with a number's text (without the blanks around it) rewritten unless it reads as
/// that number already.
std::string withNumber(std::string_view text, std::string_view value, std::int64_t number) {
    // An unchanged number keeps its bytes; a value that is no number never equals number, so it is
    // always rewritten.
    Line::Claimed form = Line::Claimed::WholeNumber;
    if (wholeNumber(value, form) == number) {
        return std::string(text);
    }
    return withValue(text, value, std::to_string(number));
}

}  // namespace

// text must be the text that was given to Reader::read for this line, because the line's views are
// turned into offsets into it. Kinds with nothing to fix give what fixPlace sets for them.
FixPlace fixPlace(std::string_view text, const Line& line) {
    FixPlace place;
    const auto at = [&](std::string_view value) {
        place.start = static_cast<std::size_t>(value.data() - text.data());
        place.length = value.size();
    };
    switch (line.kind) {
        case Line::Kind::Section:
            if (sameText(line.key, CONTACTS_SECTION)) {
                // "[QSORecords;N]": only the count changes.
                const std::size_t countStart = text.find(';');
                const std::size_t close = text.find(']');
                // A "[QSORecords]" with no ';' gives npos, which is never below close, so its
                // place is left unset.
                if (countStart != std::string_view::npos && countStart < close) {
                    place.what = FixPlace::What::ContactCount;
                    at(trimmed(text.substr(countStart + 1, close - countStart - 1)));
                }
            }
            break;
        case Line::Kind::Header:
            if (sameText(line.key, CLAIMED_TOTAL)) {
                place.what = FixPlace::What::ClaimedTotal;
            } else if (sameText(line.key, CLAIMED_BEST_DX)) {
                place.what = FixPlace::What::ClaimedBestDx;
            } else if (sameText(line.key, CLAIMED_TOTAL_SCORE)) {
                place.what = FixPlace::What::ClaimedTotalScore;
            } else {
                break;
            }
            at(line.value);
            break;
        case Line::Kind::Contact:
            // Only wrong points change: the bytes before and after them stay, blanks too.
            place.what = FixPlace::What::Points;
            place.points = line.score.points;
            at(trimmed(line.fields[Points]));
            break;
        default:
            break;
    }
    return place;
}

// The totals are the Reader's at the time of the call, so it is meant to be used on a second pass
// after the whole log was read and fixRefusal gave an empty result.
std::string fixedLine(std::string_view text, const FixPlace& place, const Reader& reader) {
    const std::string_view value = text.substr(place.start, place.length);
    switch (place.what) {
        case FixPlace::What::Nothing:
            break;
        case FixPlace::What::ContactCount:
            // The count written is every contact line. fixRefusal refuses when any line could not
            // be read, so it matches the contacts read.
            return withNumber(text, value, static_cast<std::int64_t>(reader.contactLines()));
        case FixPlace::What::ClaimedTotal:
            return withNumber(text, value, reader.computedSum());
        case FixPlace::What::ClaimedBestDx:
            if (reader.bestDx().hundredthsKm >= 0 && !reader.namesBestDx(value)) {
                // CALL;WWL;KM is rewritten; a ';' and what follows it stay.
                std::size_t end = 0;
                // Finds the third ';' of the claim. For "X;Y;12;" end is 6, so "X;Y;12" is
                // replaced and the final ';' stays. With fewer ';' end becomes npos, and the whole
                // value is replaced.
                for (int semicolons = 0; semicolons < 3 && end != std::string_view::npos;
                     ++semicolons) {
                    end = value.find(';', semicolons == 0 ? 0 : end + 1);
                }
                return withValue(text, value.substr(0, end), bestDxText(reader.bestDx()));
            }
            break;
        case FixPlace::What::ClaimedTotalScore:
            // The total score is rewritten only when its text is exactly the CQSOP claim's text.
            // Any other value is left as it stands.
            if (reader.claimedTotal() && value == *reader.claimedTotal()) {
                return withNumber(text, value, reader.computedSum());
            }
            break;
        case FixPlace::What::Points:
            return withNumber(text, value, place.points);
    }
    return std::string(text);
}

// Finds the place and rewrites it in one step, for a caller that needs no FixPlace of its own.
std::string fixedLine(std::string_view text, const Line& line, const Reader& reader) {
    return fixedLine(text, fixPlace(text, line), reader);
}

}  // namespace velmoro::edi
