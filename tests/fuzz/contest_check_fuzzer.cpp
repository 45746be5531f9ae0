// A whole contest from arbitrary bytes: the input is cut into logs at each form feed, each log is
// read, every log is checked against the others, and every report is made. Never a crash, every
// contact gets exactly one outcome, and only confirmed and unchecked contacts keep points.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_text.h"
#include "logs/contest_check.h"
#include "logs/contest_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmoro;
    constexpr char LOG_SEPARATOR = '\f';
    constexpr std::size_t MOST_LOGS = 8;  // enough to meet every outcome, few enough to stay fast
    std::string_view input = fuzz::bytesOf(data, size);
    std::vector<check::ContestLog> logs;
    for (std::size_t number = 0; number < MOST_LOGS && !input.empty(); ++number) {
        const std::size_t cut = input.find(LOG_SEPARATOR);
        const std::string_view text = input.substr(0, cut);
        input.remove_prefix(cut == std::string_view::npos ? input.size() : cut + 1);
        auto read = check::readContestLog("log" + std::to_string(number) + ".edi", text);
        if (auto* log = std::get_if<check::ContestLog>(&read)) {
            logs.push_back(std::move(*log));
        }
    }
    const check::ContestCheck result =
        check::checkContest(std::move(logs), check::iaruRegion1Rules());
    for (const check::BandCheck& band : result.bands) {
        for (std::size_t i = 0; i < band.stations.size(); ++i) {
            const check::StationCheck& station = band.stations[i];
            if (station.contacts.size() != station.log.contacts.size()) {
                std::abort();
            }
            for (const check::ContactCheck& contact : station.contacts) {
                const bool keeps = contact.outcome == check::Outcome::Confirmed ||
                                   contact.outcome == check::Outcome::Unchecked;
                if (!keeps && contact.points != 0) {
                    std::abort();
                }
            }
            (void)check::stationReport(band, i);
        }
        (void)check::bandRanking(band);
    }
    const check::ReportContext context{"fuzz", {}};
    const std::vector<check::ReportFile> files = check::reportFiles(result);
    for (const check::ReportFile& file : files) {
        (void)check::reportText(result, files, file, context);
    }
    (void)check::checkSummary(result);
    return 0;
}
