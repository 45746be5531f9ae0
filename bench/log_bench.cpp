// velmoro-log over large generated logs, whole process, output to /dev/null: an ADIF log of a
// million records with grids (about 250 MB), an EDI contest log of 100,000 contacts, and 10 MB
// of malformed ADIF (nothing but '<', and random bytes), which must cost no more memory than a
// good log, and an EDI log with a 20 MB header line, which must not cost its length either. Reports
// the median time of a few runs and the peak resident memory.
#include <unistd.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/random_locators.h"
#include "bench/run_program.h"

namespace {

constexpr std::size_t ADIF_RECORDS = 1'000'000;
constexpr std::size_t EDI_CONTACTS = 100'000;
constexpr int RUNS = 5;  // odd, for a true median
constexpr std::size_t MALFORMED_BYTES = 10'000'000;
constexpr std::size_t LONG_LINE_BYTES = 20'000'000;  // an EDI line twenty times what is held

using Run = velmoro::bench::ProgramRun;
using velmoro::bench::megabytes;
using velmoro::bench::temporaryPath;

Run medianRun(const std::vector<std::string>& args, int expectedStatus = 0) {
    return velmoro::bench::medianOfRuns(RUNS, VELMORO_LOG_EXECUTABLE, args, expectedStatus);
}

}  // namespace

int main() {
    velmoro::bench::RandomLocators locators;
    const std::string adif = temporaryPath("/tmp/velmoro-logXXXXXX.adi");
    std::FILE* file = std::fopen(adif.c_str(), "w");
    std::fprintf(file,
                 "Generated for the benchmark\n<ADIF_VER:5>3.1.4 <PROGRAMID:7>Velmoro <EOH>\n");
    for (std::size_t i = 0; i < ADIF_RECORDS; ++i) {
        std::fprintf(file,
                     "<CALL:6>DL%04zu <QSO_DATE:8>20261212 <TIME_ON:6>%06zu <BAND:3>20m "
                     "<FREQ:9>14.074000 <MODE:3>FT8 <RST_SENT:3>-10 <RST_RCVD:3>-12 "
                     "<GRIDSQUARE:6>%s <MY_GRIDSQUARE:6>JN61FV <OPERATOR:6>IK1XYZ "
                     "<COMMENT:24>generated for the bench <EOR>\n",
                     i % 10000, i % 240000, locators.next().c_str());
    }
    std::fclose(file);

    const std::string edi = temporaryPath("/tmp/velmoro-logXXXXXX.edi");
    file = std::fopen(edi.c_str(), "w");
    std::fprintf(file,
                 "[REG1TEST;1]\r\nTName=Benchmark\r\nPCall=OK1ABC\r\nPWWLo=JO60LJ\r\n"
                 "CQSOP=0\r\nCToSc=0\r\nCODXC=\r\n[Remarks]\r\n[QSORecords;%zu]\r\n",
                 EDI_CONTACTS);
    for (std::size_t i = 0; i < EDI_CONTACTS; ++i) {
        std::fprintf(file, "261212;%04zu;OK%04zu;1;59;%03zu;59;%03zu;;%s;%zu;;N;;\r\n", i % 2400,
                     i % 10000, i % 1000, (i + 7) % 1000, locators.next().c_str(), i % 1500);
    }
    std::fprintf(file, "[END;OK1ABC]\r\n");
    std::fclose(file);

    const std::string opening = temporaryPath("/tmp/velmoro-logXXXXXX.adi");
    file = std::fopen(opening.c_str(), "w");
    for (std::size_t i = 0; i < MALFORMED_BYTES; ++i) {
        std::fputc('<', file);
    }
    std::fclose(file);
    const std::string noise = temporaryPath("/tmp/velmoro-logXXXXXX.adi");
    file = std::fopen(noise.c_str(), "w");
    std::mt19937_64 random(12);  // the same bytes every run
    for (std::size_t i = 0; i < MALFORMED_BYTES; ++i) {
        std::fputc(static_cast<int>(random() & 0xFF), file);
    }
    std::fclose(file);

    const std::string longLine = temporaryPath("/tmp/velmoro-logXXXXXX.edi");
    file = std::fopen(longLine.c_str(), "w");
    std::fprintf(file, "[REG1TEST;1]\r\nPWWLo=JO60LJ\r\nPAdr1=");
    for (std::size_t i = 0; i < LONG_LINE_BYTES; ++i) {
        std::fputc('x', file);
    }
    std::fprintf(file, "\r\n[QSORecords;0]\r\n[END;OK1ABC]\r\n");
    std::fclose(file);

    const Run adifRun = medianRun({"adif", "--antenna-azimuth", adif});
    // Malformed input exits with status 1, having named what it could not read.
    const Run openingRun = medianRun({"adif", opening}, 1);
    const Run noiseRun = medianRun({"adif", noise}, 1);
    const Run ediRun = medianRun({"edi", edi});
    const Run ediFix = medianRun({"edi", "--fix", edi});
    // The line too long to hold is named and --fix refuses: status 1.
    const Run longLineFix = medianRun({"edi", "--fix", longLine}, 1);
    std::printf(
        "log                                  size       time (median of %d)  peak memory\n", RUNS);
    std::printf(
        "ADIF, %zu records, adif           %.0f MB    %.2f s (target: under 3)  %.1f MB "
        "(target: under 20)\n",
        ADIF_RECORDS, megabytes(adif), adifRun.seconds, adifRun.peakKilobytes / 1024.0);
    std::printf(
        "EDI, %zu contacts, edi              %.1f MB    %.2f s (target: under 0.5)  %.1f MB\n",
        EDI_CONTACTS, megabytes(edi), ediRun.seconds, ediRun.peakKilobytes / 1024.0);
    std::printf("EDI, %zu contacts, edi --fix        %.1f MB    %.2f s  %.1f MB\n", EDI_CONTACTS,
                megabytes(edi), ediFix.seconds, ediFix.peakKilobytes / 1024.0);
    std::printf(
        "ADIF, 10 MB of '<', adif              %.0f MB     %.2f s  %.1f MB (target: under 20)\n",
        megabytes(opening), openingRun.seconds, openingRun.peakKilobytes / 1024.0);
    std::printf(
        "ADIF, 10 MB of random bytes, adif      %.0f MB     %.2f s  %.1f MB (target: under 20)\n",
        megabytes(noise), noiseRun.seconds, noiseRun.peakKilobytes / 1024.0);
    std::printf(
        "EDI, a 20 MB header line, edi --fix   %.0f MB     %.2f s  %.1f MB (target: under 20)\n",
        megabytes(longLine), longLineFix.seconds, longLineFix.peakKilobytes / 1024.0);
    std::remove(longLine.c_str());
    std::remove(opening.c_str());
    std::remove(noise.c_str());
    std::remove(adif.c_str());
    std::remove(edi.c_str());
    return 0;
}
