// The EDI contact reader: a contest log read line by line as it streams, each contact line handed
// out as a Contact beside the line's bytes, so that a program can write every line back as it
// came and read every contact alike. Logs as loggers write them are read here, in one place:
// text before the first section, the first section's name in any case or one character off
// ("[REGITEST;1]"), header keys in any case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "logs/contact.h"
#include "logs/edi.h"

namespace velmoro::logs {

class EdiContactReader {
public:
    using Source = edi::LineReader::Source;

    /// `alreadyRead` are bytes taken from the source before; a smaller `longestLine` only for
    /// tests.
    explicit EdiContactReader(Source source, std::string alreadyRead = {},
                              std::size_t longestLine = edi::MAX_LINE_BYTES,
                              edi::Reader::Scoring scoring = edi::Reader::Scoring::Score);
    /// Reads a log held whole, which must outlive the reader, without copying it.
    explicit EdiContactReader(std::string_view text);

    /// Reads the next line; false at the end of the log.
    bool next();

    /// The line as it stands in the log, to write it back; valid until the next call.
    const edi::LogLine& line() const { return line_; }
    /// What the line is: a section, header or contact line, other text, or malformed (and why).
    const edi::Line& read() const { return read_; }
    /// The contact of a contact line, else nullptr; valid until the next call.
    const Contact* contact() const {
        return read_.kind == edi::Line::Kind::Contact ? &contact_ : nullptr;
    }
    /// The log as read so far: own locator, totals, best DX.
    const edi::Reader& log() const { return reader_; }
    /// The header's PBand and PWWLo as written, once read.
    std::string_view band() const { return band_; }
    std::string_view ownLocator() const { return ownLocator_; }

private:
    void readContact();

    std::optional<edi::LineReader> stream_;
    std::optional<edi::Lines> held_;
    edi::Reader reader_;
    edi::LogLine line_;
    edi::Line read_;
    Contact contact_;
    std::string band_;
    std::string ownLocator_;
    bool ownLocatorSeen_ = false;
};

/// A source that hands out the bytes of `text`, which must outlive it.
EdiContactReader::Source textSource(std::string_view text);

}  // namespace velmoro::logs
