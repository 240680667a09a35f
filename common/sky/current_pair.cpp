#include "current_pair.h"

#include <vector>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/csv.h"

namespace dscalc {

namespace {

const csv::Record kHeader = {"wds", "discoverer", "ra2000", "dec2000", "pmra", "pmdec"};
const csv::Record kHeaderWithoutMotion = {"wds", "discoverer", "ra2000", "dec2000"};
constexpr std::size_t kMaxBytes = 4096;

}  // namespace

std::filesystem::path CurrentPairFilePath() { return ConfigDirectory() / "current-pair.csv"; }

ReadCurrentPairResult ReadCurrentPair() {
    std::string bytes;
    try {
        bytes = ReadWholeFile(CurrentPairFilePath(), kMaxBytes);
    } catch (const Fault& fault) {
        return {std::nullopt, !(fault.Kind() == FaultKind::File && fault.FileCode() == 2)};
    }
    try {
        const std::vector<csv::ReadRecord> records = csv::ParseRecords(bytes);
        if (records.size() != 2 ||
            (records[0].fields != kHeader && records[0].fields != kHeaderWithoutMotion) ||
            records[1].fields.size() != records[0].fields.size() ||
            (records[1].fields[0].empty() && records[1].fields[1].empty()))
            return {std::nullopt, true};
        const csv::Record& f = records[1].fields;
        CurrentPair pair{f[0], f[1], f[2], f[3]};
        if (f.size() == kHeader.size()) {
            pair.properMotionRA = f[4];
            pair.properMotionDec = f[5];
        }
        return {pair, false};
    } catch (const csv::SyntaxError&) {
        return {std::nullopt, true};
    }
}

void WriteCurrentPair(const CurrentPair& pair) {
    MakePrivateFolder(ConfigDirectory());
    WriteWholeFile(
        CurrentPairFilePath(),
        csv::FormatRecord(kHeader) +
            csv::FormatRecord({pair.wds, pair.discoverer, pair.rightAscension, pair.declination,
                               pair.properMotionRA, pair.properMotionDec}));
}

std::string CurrentPairLine(const ReadCurrentPairResult& read) {
    if (read.damaged)
        return "The current-pair file does not read; it is ignored until the next choice.";
    if (!read.pair) return "";
    const CurrentPair& pair = *read.pair;
    if (pair.discoverer.empty()) return "Current pair: WDS " + pair.wds;
    return "Current pair: " + pair.discoverer + (pair.wds.empty() ? "" : " (WDS " + pair.wds + ")");
}

}  // namespace dscalc
