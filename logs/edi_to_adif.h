// The contacts of a REG1TEST (EDI) contest log as ADIF records for a general logbook: one record
// a contact line, with the band, the own station and the distance the log's header gives. Pure:
// the caller reads the log with logs::EdiContactReader and writes the text it gets back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/contact.h"
#include "logs/contest_band.h"
#include "logs/edi.h"

namespace velmoro::convert {

inline constexpr std::string_view ADIF_VERSION =
    "3.1.4";  ///< the ADIF version records are written in

/// Text from an EDI log as UTF-8: kept when it is well-formed UTF-8, else read as ISO 8859-1,
/// the other character set EDI logs come in.
std::string utf8FromEdi(std::string_view text);

/// ADIF's MODE for an EDI mode code: 1 SSB, 2 CW, 5 AM, 6 FM, 7 RTTY, 8 SSTV, 9 ATV. Nothing for
/// 0, for the cross-mode codes 3 (SSB/CW) and 4 (CW/SSB), which no single MODE names, and for
/// anything else.
std::optional<std::string_view> adifMode(std::string_view code);

/// The header of an ADIF file: a line of text naming the program, then ADIF_VER, PROGRAMID and
/// PROGRAMVERSION, and <EOH>.
std::string adifHeader(std::string_view programId, std::string_view programVersion);

/// One contact as an ADIF record.
struct AdifRecord {
    std::string text;                ///< the record through "<EOR>" and a line end; empty on error
    std::vector<std::string> notes;  ///< what was left out or read in a way worth telling
    std::string error;               ///< why the contact cannot become a record
};

/// Turns the contact lines of one EDI log into ADIF records.
class AdifFromEdi {
public:
    /// Takes what the records need from a header line: TDate (the century of the contacts'
    /// dates), PBand, PWWLo, PCall and TName. Other lines are passed by.
    void readHeader(const edi::Line& line);

    /// What the header leaves out of every record, said once rather than per record.
    std::vector<std::string> headerNotes() const;

    /// The record of a contact line: CALL; QSO_DATE (the year ending in the date's two digits
    /// nearest TDate's first year, 20YY without a TDate); TIME_ON; BAND from PBand; MODE from the
    /// mode code; RST_SENT; STX (STX_STRING when the sent number is no number); RST_RCVD; SRX;
    /// SRX_STRING for a received exchange, after the received number when that is no number
    /// ("011/ B35": ADIF's SRX holds numbers only); GRIDSQUARE when the WWL is a locator;
    /// MY_GRIDSQUARE from PWWLo (none when two disagree); STATION_CALLSIGN from PCall; DISTANCE as
    /// adif::planDistance measures it. Empty fields are left out, text is UTF-8 and lengths count
    /// its bytes. A duplicate is written too.
    AdifRecord record(const logs::Contact& contact) const;

private:
    std::optional<int> firstYear_;
    std::optional<std::string> date_;
    std::optional<std::string> band_;
    std::optional<std::string> ownLocator_;  // the first PWWLo
    bool ownLocatorsDisagree_ = false;
    std::optional<std::string> station_;
    std::optional<std::string> contest_;
};

}  // namespace velmoro::convert
