/*
 * Splits an ADIF byte stream into pieces (header, records and text), holding at most one unit at a
 * time. AdifReader::next runs a phase machine from Start through Unit, or PassThrough for a unit
 * too large, to Done, reading source blocks into held_. Scan::run resumes where it last stopped
 * and keeps field offsets counted from the unit's first byte. deliverUnit and deliverPart turn
 * scanned bytes into the single Piece, whose views point into held_ until readMore drops delivered
 * bytes. readUnit applies the same Scan to a unit already in memory.
 */
#include "logs/adif_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <utility>

#include "core/constants.h"

namespace velmoro::adif {

namespace {

constexpr std::size_t MOST_LENGTH_DIGITS = 9;  // a field of up to a gigabyte less one byte
constexpr std::string_view END_OF_RECORD = "EOR";
constexpr std::string_view END_OF_HEADER = "EOH";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The parts of a field specifier, "NAME:LENGTH" or "NAME:LENGTH:TYPE", or a tag, "NAME".
struct Specifier {
    std::string_view name;
    std::optional<std::size_t> length;  ///< none for a tag
    std::string_view type;              ///< empty when not given
};

// Splits at the first two colons: "CALL:5" gives length 5, "CALL:5:S" also type S, "A:1:B:C" type
// "B:C", and "EOR" a tag with no length. An empty name or length, a non-digit, or more than nine
// digits gives nothing, so ":5" and "CALL:" fail.
std::optional<Specifier> readSpecifier(std::string_view text) {
    const std::size_t colon = text.find(':');
    Specifier specifier{text.substr(0, colon), std::nullopt, {}};
    if (specifier.name.empty()) {
        return std::nullopt;
    }
    if (colon == std::string_view::npos) {
        return specifier;
    }
    const std::string_view rest = text.substr(colon + 1);
    const std::size_t typeColon = rest.find(':');
    const std::string_view digits = rest.substr(0, typeColon);
    if (typeColon != std::string_view::npos) {
        specifier.type = rest.substr(typeColon + 1);
    }
    if (digits.empty() || digits.size() > MOST_LENGTH_DIGITS ||
        !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return std::nullopt;
    }
    std::size_t length = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), length);
    specifier.length = length;
    return specifier;
}

Malformed placeOf(std::uint64_t offset, Fault fault, bool header, std::string_view name = {},
                  std::uint64_t length = 0) {
    Malformed place;
    place.offset = offset;
    place.fault = fault;
    place.header = header;
    place.length = length;
    place.nameLength = static_cast<std::uint8_t>(std::min(name.size(), place.name.size()));
    std::copy_n(name.begin(), place.nameLength, place.name.begin());
    return place;
}

// Only the first `kept` entries are copied; count carries the total, places past KEPT included.
void copyPlaces(const MalformedPlaces& from, MalformedPlaces& to) {
    std::copy_n(from.first.begin(), from.kept, to.first.begin());
    to.kept = from.kept;
    to.count = from.count;
}

}  // namespace

// mayBeHeader always ends false, so Start sets it after this call.
void AdifReader::Scan::begin(bool isHeader, std::uint64_t offset) {
    header = isHeader;
    mayBeHeader = false;
    keepFields = true;
    unitOffset = offset;
    base = 0;
    at = 0;
    raw.clear();
    pending.reset();
    malformed.clear();
    endTag = 0;
    length = 0;
}

// window holds the unit's bytes from base on, base being what earlier pass-through parts gave out,
// so held is the unit's length so far and at is the next byte to look at. Returns at the end tag,
// when more input is needed, at a field past mostFields, at <EOR> in a supposed header, or at end
// of input.
AdifReader::Stop AdifReader::Scan::run(std::string_view window, bool endOfInput) {
    const std::size_t held = base + window.size();
    // Past the places kept, a malformed place is only counted: nothing is built for it.
    const auto note = [&](std::uint64_t where, Fault fault, std::string_view name = {}) {
        if (malformed.kept < MalformedPlaces::KEPT) {
            malformed.add(placeOf(where, fault, header, name));
        } else {
            ++malformed.count;
        }
    };
    while (true) {
        // A field whose data was skipped before it came is malformed only if input ends first.
        if (pending && at <= held) {
            pending.reset();  // its data has all come
        }
        if (at >= held) {
            if (!endOfInput) {
                return Stop::NeedMore;
            }
            if (pending) {
                malformed.add(*pending);
                pending.reset();
            }
            length = held;
            return Stop::InputEnded;
        }
        const std::size_t open = window.find('<', at - base);
        if (open == std::string_view::npos) {
            at = held;  // text between fields is read as it comes
            continue;
        }
        // The '>' may stand up to LONGEST_SPECIFIER bytes after the '<', however the blocks fall.
        const std::size_t reach = open + LONGEST_SPECIFIER + 1;
        std::size_t close = open + 1;
        while (close < std::min(reach, window.size()) && window[close] != '>' &&
               window[close] != '<') {
            ++close;
        }
        // A specifier cut off by the window's end: its '<' is scanned again once more bytes are
        // read.
        if (close == window.size() && window.size() < reach && !endOfInput) {
            at = base + open;
            return Stop::NeedMore;
        }
        const std::uint64_t where = unitOffset + base + open;
        const auto specifier = close < std::min(reach, window.size()) && window[close] == '>'
                                   ? readSpecifier(window.substr(open + 1, close - open - 1))
                                   : std::nullopt;
        if (!specifier) {
            note(where, Fault::UnreadableSpecifier);
            // Moving just past the bad '<' lets "<<CALL:1>X" note the first '<' and then read
            // <CALL:1>, as the search for '>' stops at a second '<'.
            at = base + open + 1;
            continue;
        }
        if (!specifier->length) {
            if (mayBeHeader && sameName(specifier->name, END_OF_HEADER)) {
                // The log's first unit ends at <EOH>: it was the header, fields and all.
                header = true;
                mayBeHeader = false;
                // Places noted before <EOH> belonged to the header too.
                for (std::size_t i = 0; i < malformed.kept; ++i) {
                    malformed.first[i].header = true;
                }
            }
            if (sameName(specifier->name, header ? END_OF_HEADER : END_OF_RECORD)) {
                // endTag is the offset of the tag's '<', length the offset past its '>'.
                endTag = base + open;
                length = base + close + 1;
                at = length;
                return Stop::EndTag;
            }
            // While fields are kept, <EOR> in a supposed header has the caller scan the unit again
            // as a record; in pass-through it is only a misplaced tag.
            if (header && keepFields && sameName(specifier->name, END_OF_RECORD)) {
                return Stop::EndOfRecordInHeader;
            }
            // Any other tag, such as <EOH> in a record or an unknown name, is noted and skipped.
            note(where, Fault::MisplacedTag, specifier->name);
            at = base + close + 1;
            continue;
        }
        const std::size_t dataStart = close + 1;
        const std::size_t length = *specifier->length;
        // Data running past the held bytes: at end of input the unit ends there with a PastTheEnd
        // place; while fields are kept the field is scanned again after more reading; in
        // pass-through its data is skipped and the place waits in pending.
        if (length > window.size() - dataStart) {
            const Malformed pastTheEnd =
                placeOf(where, Fault::PastTheEnd, header, specifier->name, length);
            if (endOfInput) {
                malformed.add(pastTheEnd);
                this->length = held;
                at = held;
                return Stop::InputEnded;
            }
            if (keepFields) {
                at = base + open;  // read again once its data is here
                return Stop::NeedMore;
            }
            pending = pastTheEnd;
            at = base + dataStart + length;
            continue;
        }
        if (keepFields) {
            // The field past the limit is left unread, at pointing to its '<', so pass-through
            // resumes from it.
            if (raw.size() == mostFields) {
                at = base + open;
                return Stop::TooManyFields;
            }
            const auto offsetOf = [&](std::string_view part) {
                return base + static_cast<std::size_t>(part.data() - window.data());
            };
            // With no type, the type view is the empty one at the '>'.
            const std::size_t typeStart =
                specifier->type.empty() ? base + close : offsetOf(specifier->type);
            raw.push_back({base + open, base + open + 1 + specifier->name.size(), typeStart,
                           typeStart + specifier->type.size(), base + dataStart,
                           base + dataStart + length});
        }
        at = base + dataStart + length;
    }
}

// unitBytes must begin at the unit's first byte for the raw offsets to fit; the fields view it.
void AdifReader::Scan::fieldsOf(std::string_view unitBytes, Unit& unit) const {
    unit.fields.clear();
    for (const RawField& field : raw) {
        unit.fields.push_back({unitBytes.substr(field.start + 1, field.nameEnd - field.start - 1),
                               unitBytes.substr(field.typeStart, field.typeEnd - field.typeStart),
                               unitBytes.substr(field.dataStart, field.end - field.dataStart),
                               field.start, field.end});
    }
}

// No field limit applies; a supposed header that meets <EOR> is scanned again as a record, and
// endTag is set only when the end tag was found.
void readUnit(std::string_view bytes, bool header, Unit& unit) {
    AdifReader::Scan scan;
    scan.mostFields = std::numeric_limits<std::size_t>::max();
    scan.begin(header, 0);
    AdifReader::Stop stop = scan.run(bytes, true);
    if (stop == AdifReader::Stop::EndOfRecordInHeader) {
        scan.begin(false, 0);
        stop = scan.run(bytes, true);
    }
    unit.length = scan.length;
    scan.fieldsOf(bytes, unit);
    unit.endTag.reset();
    if (stop == AdifReader::Stop::EndTag) {
        unit.endTag = scan.endTag;
    }
    copyPlaces(scan.malformed, unit.malformed);
}

AdifReader::AdifReader(Source source, std::string alreadyRead, std::size_t largestUnit,
                       std::size_t mostFields)
    : source_(std::move(source)),
      largestUnit_(largestUnit),
      block_(std::make_unique_for_overwrite<char[]>(READ_BLOCK_BYTES)),
      held_(std::move(alreadyRead)) {
    scan_.mostFields = mostFields;
}

// Dropping delivered bytes keeps held_ starting at the current unit, with heldOffset_ the absolute
// offset of its first byte; earlier piece views no longer hold. A read of zero bytes marks the end
// of input.
void AdifReader::readMore() {
    held_.erase(0, pos_);
    heldOffset_ += pos_;
    pos_ = 0;
    const std::size_t got = source_(block_.get(), READ_BLOCK_BYTES);
    held_.append(block_.get(), got);
    if (got == 0) {
        endOfInput_ = true;
    }
}

void AdifReader::beginUnit(bool header) {
    scan_.begin(header, heldOffset_ + pos_);
    phase_ = Phase::Unit;
}

// A unit closed by its end tag is followed by a record scan at the next byte; one closed by input
// end leaves the reader Done.
const Piece* AdifReader::deliverUnit(Piece::Kind kind, std::size_t length, bool ended) {
    piece_.kind = kind;
    piece_.bytes = std::string_view(held_).substr(pos_, length);
    piece_.offset = heldOffset_ + pos_;
    piece_.header = scan_.header;
    piece_.tooManyFields = false;
    scan_.fieldsOf(piece_.bytes, piece_.unit);
    piece_.unit.length = length;
    piece_.unit.endTag.reset();
    if (ended) {
        piece_.unit.endTag = scan_.endTag;
    }
    copyPlaces(scan_.malformed, piece_.unit.malformed);
    pos_ += length;
    if (ended) {
        beginUnit(false);
    } else {
        phase_ = Phase::Done;
    }
    return &piece_;
}

// The part's malformed places go with it and are cleared, and base moves on so scan offsets keep
// counting from the unit's start.
const Piece* AdifReader::deliverPart(Piece::Kind kind, std::size_t length) {
    piece_.kind = kind;
    piece_.bytes = std::string_view(held_).substr(pos_, length);
    piece_.offset = heldOffset_ + pos_;
    piece_.header = scan_.header;
    piece_.unit.fields.clear();
    piece_.unit.endTag.reset();
    piece_.unit.length = length;
    copyPlaces(scan_.malformed, piece_.unit.malformed);
    scan_.malformed.clear();
    pos_ += length;
    scan_.base += length;
    return &piece_;
}

const Piece* AdifReader::next() {
    while (true) {
        switch (phase_) {
            case Phase::Done:
                return nullptr;
            case Phase::Start: {
                // The log's first bytes say whether it has a header.
                const std::string_view start = std::string_view(held_).substr(pos_);
                // Text before the first '<' means a header; a '<' first means records unless <EOH>
                // proves otherwise. With no content found, more is read until input ends or the
                // bytes exceed largestUnit.
                if (const auto first = firstContentOffset(start)) {
                    beginUnit(start[*first] != '<');
                    // A log that starts with a field may still start with a header's fields.
                    scan_.mayBeHeader = !scan_.header;
                } else if (endOfInput_ || start.size() > largestUnit_) {
                    beginUnit(false);
                } else {
                    readMore();
                }
                break;
            }
            case Phase::Unit: {
                const std::string_view window = std::string_view(held_).substr(pos_);
                const Stop stop = scan_.run(window, endOfInput_);
                if (stop == Stop::EndTag) {
                    return deliverUnit(scan_.header ? Piece::Kind::Header : Piece::Kind::Record,
                                       scan_.length, true);
                }
                if (stop == Stop::EndOfRecordInHeader) {
                    beginUnit(false);  // what looked like a header is text before a record
                    break;
                }
                if (stop == Stop::InputEnded) {
                    if (scan_.length == 0) {
                        phase_ = Phase::Done;
                        return nullptr;
                    }
                    if (scan_.header && !scan_.raw.empty()) {
                        beginUnit(false);  // a header without <EOH>: records from its first byte
                        break;
                    }
                    // An unended non-header unit with fields is a Record cut off by input end;
                    // without fields it is Text.
                    const Piece::Kind kind = scan_.header        ? Piece::Kind::Header
                                             : scan_.raw.empty() ? Piece::Kind::Text
                                                                 : Piece::Kind::Record;
                    return deliverUnit(kind, scan_.length, false);
                }
                // Reading goes on while what is held fits largestUnit; a larger unit, or one with
                // too many fields, goes to pass-through.
                if (stop == Stop::NeedMore && window.size() <= largestUnit_) {
                    readMore();
                    break;
                }
                // Too long to hold: what is read goes out as it is, the rest as it comes.
                piece_.tooManyFields = stop == Stop::TooManyFields;
                scan_.keepFields = false;
                scan_.raw.clear();
                phase_ = Phase::PassThrough;
                partsGiven_ = 0;
                break;
            }
            case Phase::PassThrough: {
                const std::string_view window = std::string_view(held_).substr(pos_);
                const Stop stop = scan_.run(window, endOfInput_);
                const Piece::Kind kind =
                    partsGiven_++ == 0 ? Piece::Kind::Oversized : Piece::Kind::PassThrough;
                if (stop == Stop::EndTag) {
                    const Piece* piece = deliverPart(kind, scan_.length - scan_.base);
                    beginUnit(false);
                    return piece;
                }
                if (stop == Stop::InputEnded) {
                    phase_ = Phase::Done;
                    return scan_.length > scan_.base ? deliverPart(kind, scan_.length - scan_.base)
                                                     : nullptr;
                }
                // Bytes scanned so far go out at once so held_ need not grow; at can lie past the
                // window after skipped data, hence the cap.
                const std::size_t ready =
                    std::min(scan_.at, scan_.base + window.size()) - scan_.base;
                if (ready > 0) {
                    return deliverPart(kind, ready);
                }
                // Nothing new to give: the count is undone and more is read.
                --partsGiven_;
                readMore();
                break;
            }
        }
    }
}

}  // namespace velmoro::adif
