// A REG1TEST (EDI) contest entry for one band from the contacts of an ADIF log: which contacts
// belong to it, each contact as an EDI line scored as `velmoro-log edi` scores it, and the file
// with its header and totals. Nothing here reads or writes a stream: the caller hands in records
// one at a time and writes the text it gets back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logs/adif.h"
#include "logs/contest_band.h"
#include "logs/edi.h"
#include "logs/log_time.h"

namespace velmoro::convert {

using logs::UtcSeconds;

/// A moment written "2026-05-02T14:00Z" or "2026-05-02T14:00:30Z"; nothing for anything else or a
/// date or time that does not exist.
std::optional<UtcSeconds> readWindowTime(std::string_view text);

/// The contest's time window: from its start up to, not including, its end; either side open.
struct TimeWindow {
    std::optional<UtcSeconds> from;
    std::optional<UtcSeconds> to;
    bool contains(UtcSeconds moment) const {
        return (!from || *from <= moment) && (!to || moment < *to);
    }
};

/// When a contact was made.
struct ContactTime {
    std::optional<UtcSeconds> moment;
    std::string problem;  ///< why it cannot be told; empty when it can
};

/// The moment of a record from QSO_DATE (YYYYMMDD) and TIME_ON (HHMM or HHMMSS).
ContactTime contactTime(const adif::Unit& record);

/// EDI's mode code for ADIF's MODE and SUBMODE: SSB 1 (also the submodes USB and LSB), CW 2,
/// AM 5, FM 6, RTTY 7, SSTV 8, ATV 9, and 0 for any other mode or none. Any case.
int ediModeCode(std::optional<std::string_view> mode, std::optional<std::string_view> submode);

/// A serial number as EDI writes it: digits with leading zeros up to three ("7" gives "007");
/// anything that is not all digits as it is.
std::string serialNumber(std::string_view text);

/// The first ten fields of an ADIF record's EDI contact line, date to received WWL, before the
/// contact is scored.
struct ContactFields {
    std::string date;  ///< YYMMDD
    std::string time;  ///< HHMM
    std::string call;
    int mode = 0;
    std::string sentRst;
    std::string sentNumber;
    std::string receivedRst;
    std::string receivedNumber;
    std::string receivedExchange;
    std::string receivedWwl;
    std::string dxcc;                ///< ADIF's DXCC entity number, empty when not given
    std::vector<std::string> notes;  ///< what was read in a way worth telling
    std::string error;               ///< why the record cannot become a contact line
};

/// The fields of a record: QSO_DATE and TIME_ON cut to YYMMDD and HHMM, CALL, the mode code,
/// RST_SENT, STX (else STX_STRING) as a serial number, RST_RCVD, and SRX as a serial number with
/// SRX_STRING as the received exchange. Without SRX, an SRX_STRING that starts with a digit holds
/// the serial as its first word ("011/ B35": serial "011/", exchange "B35"; "34": serial "034"),
/// and any other SRX_STRING is the exchange. Then GRIDSQUARE:
/// its first six characters in upper case, or as given when shorter. Blanks around values do not
/// count. A value holding ';' or a line break cannot be written into a line: an error.
ContactFields readContactFields(const adif::Unit& record);

/// What the flag columns of a contact line say.
struct ContactMarks {
    bool newExchange = false;
    bool newWwl = false;
    bool newDxcc = false;
    bool duplicate = false;
};

/// Sets the flags of one band's contacts in the order they come (the entry hands them in time
/// order, so the earlier contact of a repeat counts and the later is the duplicate): a repeat of a
/// call is a duplicate; a contact that is no duplicate and scores marks the first of each received
/// exchange, each four-character square of its WWL and each DXCC number.
class ContactTally {
public:
    /// Whether the contact repeats a call before it (any case): duplicates score 0, so this is
    /// asked before the contact is scored.
    bool isDuplicate(std::string_view call) const;
    /// The flags of the next contact; counts it. DXCC 0, "none", marks nothing.
    ContactMarks mark(std::string_view call, std::string_view exchange, std::string_view wwl,
                      std::string_view dxcc, bool scored);

    std::size_t squares() const { return squares_.size(); }
    std::size_t exchanges() const { return exchanges_.size(); }
    std::size_t dxccs() const { return dxccs_.size(); }

private:
    std::set<std::string, std::less<>> calls_;
    std::set<std::string, std::less<>> exchanges_;
    std::set<std::string, std::less<>> squares_;
    std::set<std::string, std::less<>> dxccs_;
};

/// Fields 1 to 10 of a contact line, joined by ';'.
std::string firstFields(const ContactFields& fields);

/// The whole contact line, without its line ending: fields 1 to 10, the points and the flags.
std::string contactLine(std::string_view firstFields, std::int64_t points,
                        const ContactMarks& marks);

/// A file of REG1TEST header lines: KEY=VALUE lines, optionally after "[REG1TEST;1]", and an
/// optional "[Remarks]" section whose lines are kept as they are.
struct HeaderFile {
    std::vector<std::pair<std::string, std::string>> values;  ///< keys as given, values trimmed
    std::vector<std::string> remarks;
    std::vector<std::string> problems;  ///< lines that cannot be read, with their numbers
    /// The value of a key, any case.
    std::optional<std::string_view> value(std::string_view key) const;
};

/// Reads the text of a header file: lines end in LF, CR LF or CR; a UTF-8 byte-order mark at the
/// start is skipped.
HeaderFile readHeaderFile(std::string_view text);

/// What the command line says over the header file.
struct EntryOverrides {
    std::optional<std::string> call;     ///< PCall
    std::optional<std::string> locator;  ///< PWWLo
    std::optional<std::string> contest;  ///< TName
    std::optional<std::string> section;  ///< PSect
};

/// A message about one record of the ADIF log.
struct RecordMessage {
    std::size_t record;  ///< the record's number, counted from 1 after the header
    bool error;          ///< false: a note
    std::string text;
};

/// The figures of an entry.
struct EntryTotals {
    std::size_t contacts = 0;       ///< contact lines written, duplicates included
    std::size_t otherBand = 0;      ///< records on another band
    std::size_t outsideWindow = 0;  ///< records on the band outside the window
    std::size_t validContacts = 0;  ///< contacts that score (CQSOs)
    std::int64_t points = 0;        ///< CQSOP
    std::size_t squares = 0;        ///< CWWLs
    std::size_t exchanges = 0;      ///< CExcs
    std::size_t dxccs = 0;          ///< CDXCs
    std::string bestDx;             ///< CODXC: CALL;WWL;POINTS of the longest scored contact
};

/// The finished entry.
struct EntryResult {
    std::string text;                     ///< the EDI file, CR LF line ends; empty when it failed
    std::vector<std::string> errors;      ///< why there is no file
    std::vector<RecordMessage> messages;  ///< about single records, in record order
    EntryTotals totals;
};

/// Gathers one band's contacts from ADIF records and writes them as an EDI entry.
class EdiEntry {
public:
    /// Header values come from `header`, then from `overrides` over it, then from the log where
    /// still missing (PCall from STATION_CALLSIGN or OPERATOR, PWWLo from MY_GRIDSQUARE). A null
    /// `band` stands for the one contest band the log's contacts are on.
    EdiEntry(HeaderFile header, EntryOverrides overrides, const ContestBand* band,
             TimeWindow window);

    /// Takes one record of the log when it is on the band and inside the window.
    void add(const adif::Unit& record, std::size_t recordNumber);

    /// The entry, its contacts in time order (those made in the same second in the log's order),
    /// each scored with edi::scoreContact; `endText` goes into
    /// "[END;...]" (such as "velmoro-log 1.2.1"). Missing call or own locator, an own locator
    /// that is no six-character one, contacts made from another MY_GRIDSQUARE, no contact to
    /// enter, and, without a band given, contacts on more than one contest band fail it.
    EntryResult finish(std::string_view endText) const;

private:
    /// A contact kept until the entry is finished, in a few bytes more than its line.
    struct Stored {
        std::string firstFields;
        std::string dxcc;
        std::size_t record;
        UtcSeconds moment;
    };
    struct Source {
        std::string value;
        std::string from;  ///< where the value came from, for messages
    };

    HeaderFile header_;
    EntryOverrides overrides_;
    const ContestBand* band_;                 ///< as given; null: the log's one band
    const ContestBand* chosen_ = nullptr;     ///< the band entered, once a record names it
    std::vector<std::size_t> recordsOnBand_;  ///< by the band's place in contestBands()
    TimeWindow window_;
    std::vector<Stored> contacts_;
    std::vector<RecordMessage> messages_;
    std::optional<Source> call_;
    std::optional<Source> locator_;
    std::vector<std::size_t> otherLocators_;
    std::size_t otherBand_ = 0;
    std::size_t outsideWindow_ = 0;
    std::string firstDate_;  ///< the earliest QSO_DATE taken, YYYYMMDD
    std::string lastDate_;
};

}  // namespace velmoro::convert
