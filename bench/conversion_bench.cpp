// velmoro-log's conversions over 100,000 contacts each way, whole process, output to /dev/null:
// an ADIF log of one 2 m contest to an EDI entry (every contact held until the totals are known),
// and an EDI log to ADIF records. Reports the median time of a few runs and the peak resident
// memory.
#include <unistd.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/random_locators.h"
#include "bench/run_program.h"

namespace {

// Each generated log holds this many contacts. The ADIF dates split at half of them, so contacts 0
// to 49,999 fall on 20260502 and 50,000 onward on 20260503, the two days in the EDI log's TDate.
constexpr std::size_t CONTACTS = 100'000;
constexpr int RUNS = 5;  // odd, for a true median
// Times repeat every day: minute = i % 1440 prints as hours and minutes, so i = 1500 gives minute
// 60 and TIME_ON 0100.
constexpr std::size_t MINUTES_PER_DAY = 1440;

using Run = velmoro::bench::ProgramRun;
using velmoro::bench::megabytes;
using velmoro::bench::temporaryPath;

// Runs the program RUNS times with input and output on /dev/null and any exit status but 0 ending
// the benchmark. It keeps the median time and the highest peak memory of all runs.
Run medianRun(const std::vector<std::string>& args) {
    return velmoro::bench::medianOfRuns(RUNS, VELMORO_LOG_EXECUTABLE, args);
}

}  // namespace

int main() {
    velmoro::bench::RandomLocators locators;
    const std::string adif = temporaryPath("/tmp/velmoro-convXXXXXX.adi");
    std::FILE* file = std::fopen(adif.c_str(), "w");
    std::fprintf(file,
                 "Generated for the benchmark\n<ADIF_VER:5>3.1.4 <PROGRAMID:7>Velmoro <EOH>\n");
    for (std::size_t i = 0; i < CONTACTS; ++i) {
        const std::size_t minute = i % MINUTES_PER_DAY;
        // Each length tag must match its value. STX takes the digit count of i + 1, so i = 99
        // writes <STX:3>100. CALL, SRX and DXCC have fixed widths, and DXCC stays between 200 and
        // 499.
        std::fprintf(file,
                     "<CALL:7>DL%05zu <QSO_DATE:8>2026050%zu <TIME_ON:4>%02zu%02zu <BAND:2>2m "
                     "<MODE:3>SSB <RST_SENT:2>59 <STX:%zu>%zu <RST_RCVD:2>57 <SRX:3>%03zu "
                     "<GRIDSQUARE:6>%s <DXCC:3>%03zu <STATION_CALLSIGN:6>OK1ABC "
                     "<MY_GRIDSQUARE:6>JO60LJ <EOR>\n",
                     i, 2 + i / (CONTACTS / 2), minute / 60, minute % 60,
                     std::to_string(i + 1).size(), i + 1, i % 1000, locators.next().c_str(),
                     200 + i % 300);
    }
    std::fclose(file);

    const std::string edi = temporaryPath("/tmp/velmoro-convXXXXXX.edi");
    file = std::fopen(edi.c_str(), "w");
    std::fprintf(file,
                 "[REG1TEST;1]\r\nTName=Benchmark\r\nTDate=20260502;20260503\r\n"
                 "PCall=OK1ABC\r\nPWWLo=JO60LJ\r\nPBand=144 MHz\r\n[Remarks]\r\n"
                 "[QSORecords;%zu]\r\n",
                 CONTACTS);
    for (std::size_t i = 0; i < CONTACTS; ++i) {
        const std::size_t minute = i % MINUTES_PER_DAY;
        // The two three-digit numbers are i % 1000 and (i + 7) % 1000, so i = 995 writes 995 and
        // 002.
        std::fprintf(file, "260502;%02zu%02zu;OK%05zu;1;59;%03zu;59;%03zu;;%s;%zu;;N;;\r\n",
                     minute / 60, minute % 60, i, i % 1000, (i + 7) % 1000, locators.next().c_str(),
                     i % 1500);
    }
    std::fprintf(file, "[END;OK1ABC]\r\n");
    std::fclose(file);

    // The --band 144 matches the BAND of 2m carried by every generated ADIF record.
    const Run toEdi = medianRun({"edi", "--from-adif", "--band", "144", adif});
    const Run toAdif = medianRun({"adif", "--from-edi", edi});
    std::printf(
        "conversion                                  size     time (median of %d)  peak memory\n",
        RUNS);
    std::printf(
        "ADIF to EDI, %zu contacts, edi --from-adif  %.1f MB  %.2f s (target: under 1)  "
        "%.1f MB (target: under 50)\n",
        CONTACTS, megabytes(adif), toEdi.seconds, toEdi.peakKilobytes / 1024.0);
    std::printf(
        "EDI to ADIF, %zu contacts, adif --from-edi  %.1f MB   %.2f s (target: under 1)  "
        "%.1f MB (target: under 50)\n",
        CONTACTS, megabytes(edi), toAdif.seconds, toAdif.peakKilobytes / 1024.0);
    // The temporary logs are deleted only here, after both conversions have run.
    std::remove(adif.c_str());
    std::remove(edi.c_str());
    return 0;
}
