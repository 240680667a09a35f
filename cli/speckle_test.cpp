// dscalc speckle on simulated speckle videos of a known pair.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include "common/datafiles.h"
#include "common/frames/calibration.h"
#include "common/frames/ser.h"
#include "common/speckle/simulate.h"
#include "run.h"

namespace dscalc::cli::speckle_command {
namespace {

namespace fs = std::filesystem;
using speckle::simulate::Scene;
using speckle::simulate::Seeing;

struct Said {
    int status;
    std::string out, err;
};

Said Speckle(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "speckle");
    std::istringstream in;
    std::ostringstream out, err;
    const int status = Run(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

// A line of the CSV (0 the header) as cells, quotes undone.
std::vector<std::string> CsvCells(const std::string& text, int line = 1) {
    std::stringstream lines(text);
    std::string row;
    for (int k = 0; k <= line; ++k) std::getline(lines, row);
    if (!row.empty() && row.back() == '\r') row.pop_back();
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (quoted && row[i] == '"' && i + 1 < row.size() && row[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (row[i] == '"') {
            quoted = !quoted;
        } else if (row[i] == ',' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += row[i];
        }
    }
    return cells;
}

class SpeckleCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::random_device entropy;
        folder_ = new fs::path(fs::temp_directory_path() /
                               ("dscalc_speckle_cli_test-" + std::to_string(entropy())));
        fs::create_directories(*folder_);
        // PA 62.5 degrees, 7 pixels (2.8 lambda/D), 0.9 mag; 1"/px, west +x:
        // the companion towards -x and +y.
        Scene pair;
        const double pa = 62.5 * 3.14159265358979323846 / 180;
        pair.dx = -7 * std::sin(pa);
        pair.dy = 7 * std::cos(pa);
        pair.deltaM = 0.9;
        Scene star;
        star.single = true;
        Write("pair.ser", pair, 1);
        Write("star.ser", star, 2);
        Write("reference.ser", star, 3);
    }
    static void TearDownTestSuite() {
        std::error_code error;
        fs::remove_all(*folder_, error);
        delete folder_;
    }
    void SetUp() override { SetDataDirectoryForTesting(*folder_ / "data"); }
    void TearDown() override { SetDataDirectoryForTesting({}); }

    static void Write(const std::string& name, const Scene& scene, std::uint64_t seed) {
        speckle::simulate::SpeckleCamera camera(Seeing{}, seed);
        frames::SerWriter writer(*folder_ / name, 64, 64, 16);
        std::vector<double> stamps;
        for (int k = 0; k < 300; ++k) {
            writer.Append(camera.Expose(scene));
            stamps.push_back(2461392.416666667 + k * 0.01 / 86400);
        }
        writer.Close(stamps);
    }
    static std::string File(const std::string& name) { return (*folder_ / name).string(); }

    static fs::path* folder_;
};

fs::path* SpeckleCommand::folder_ = nullptr;

TEST_F(SpeckleCommand, APairAgainstItsReferenceAndByItsEnvelope) {
    for (bool reference : {true, false}) {
        std::vector<std::string> arguments = {"--scale", "1",     "--west",
                                              "0",       "--csv", File("pair.ser")};
        if (reference) arguments.insert(arguments.begin(), {"--reference", File("reference.ser")});
        const Said said = Speckle(arguments);
        ASSERT_EQ(said.status, kAllGiven) << said.err;
        EXPECT_EQ(said.err, "");
        EXPECT_EQ(said.out.substr(0, said.out.find('\n')),
                  "files,frames,used,discarded,method,basis,epoch,pa,pa_se,sep,sep_se,quadrant,"
                  "pa_other,delta_m,delta_m_se,residual,camera,discards,note\r");
        const auto cells = CsvCells(said.out);
        ASSERT_EQ(cells.size(), 19u) << said.out;
        EXPECT_EQ(cells[0], "1");
        EXPECT_EQ(cells[1], "300");
        EXPECT_EQ(cells[2], "300");
        EXPECT_EQ(cells[4], "speckle");
        EXPECT_EQ(cells[5], reference ? "reference star" : "envelope");
        EXPECT_EQ(cells[6], "2026.9626");
        EXPECT_NEAR(std::stod(cells[7]), 62.5, reference ? 0.5 : 1.0);
        EXPECT_NEAR(std::stod(cells[9]), 7.0, reference ? 0.07 : 0.15);
        EXPECT_EQ(cells[11], "known");
        EXPECT_EQ(cells[12], "");
        EXPECT_NEAR(std::stod(cells[13]), 0.9, 0.3);
        EXPECT_EQ(cells[17], "none discarded");
        EXPECT_EQ(cells[18], "");
    }
}

TEST_F(SpeckleCommand, ASingleStarIsToldAndRefused) {
    const Said said = Speckle({"--scale", "1", "--west", "0", "--reference", File("reference.ser"),
                               "--json", File("star.ser")});
    EXPECT_EQ(said.status, kRefused);
    EXPECT_NE(said.out.find("\"pa\":\"\""), std::string::npos) << said.out;
    EXPECT_NE(said.out.find("\"note\":\"no companion found"), std::string::npos) << said.out;
    EXPECT_EQ(said.err.rfind("dscalc speckle: no companion found", 0), 0u) << said.err;
}

TEST_F(SpeckleCommand, PerFileAFileThatCannotBeReadIsNamedAndTheRestMeasured) {
    const fs::path damaged = *folder_ / "damaged.ser";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "LUCAM-RECORDER";
    }
    const Said said = Speckle({"--scale", "1", "--west", "0", "--per-file", "--csv",
                               File("pair.ser"), damaged.string(), File("pair.ser")});
    EXPECT_EQ(said.status, kRefused);
    EXPECT_EQ(CsvCells(said.out, 1).at(0), File("pair.ser"));
    EXPECT_EQ(CsvCells(said.out, 2).at(0), File("pair.ser"));
    EXPECT_NE(said.err.find("'" + damaged.string() + "' is too short for a SER header"),
              std::string::npos)
        << said.err;
}

TEST_F(SpeckleCommand, LuckyImagingKeepsTheSharpestShare) {
    const Said said = Speckle({"--method", "lucky", "--lucky-percent", "20", "--scale", "0.5",
                               "--west", "0", "--csv", File("pair.ser")});
    ASSERT_EQ(said.status, kAllGiven) << said.err;
    const auto cells = CsvCells(said.out);
    EXPECT_EQ(cells[2], "60");
    EXPECT_EQ(cells[4], "lucky");
    EXPECT_EQ(cells[5], "lucky stack");
    EXPECT_NEAR(std::stod(cells[7]), 62.5, 3);
    EXPECT_NEAR(std::stod(cells[9]), 3.5, 0.2);
    EXPECT_EQ(cells[15], "");  // no fringes, no residual
}

TEST_F(SpeckleCommand, WrongCommandLinesAreRefusedWithTheirReason) {
    const std::string pair = File("pair.ser");
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"--scale", "1", "--west", "0"}, kUsage, "no SER or FITS file given"},
        {{"--method", "bispectrum", "--scale", "1", "--west", "0", pair},
         kUsage,
         "neither speckle nor lucky"},
        {{"--scale", "1", "--west", "0", "--csv", "--json", pair}, kUsage, "exclude each other"},
        {{"--method", "lucky", "--reference", pair, "--scale", "1", "--west", "0", pair},
         kUsage,
         "--reference goes with --method speckle"},
        {{"--lucky-percent", "5", "--scale", "1", "--west", "0", pair},
         kUsage,
         "goes with --method lucky"},
        {{"--method", "lucky", "--lucky-percent", "0", "--scale", "1", "--west", "0", pair},
         kUsage,
         "above 0 and at most 100"},
        {{pair}, kUsage, "a calibration is needed"},
        {{"--camera", "Mono", "--scale", "1", "--west", "0", pair}, kUsage, "exclude each other"},
        {{"--scale", "1", pair}, kUsage, "--scale and --west go together"},
        {{"--scale", "x", "--west", "0", pair}, kUsage, "'x' is not a number"},
        // Past the double range, or past any camera's: a usage error, never an abort.
        {{"--scale", "1e400", "--west", "0", pair}, kUsage, "'1e400' is not a number"},
        {{"--scale", "1e300", "--west", "0", pair}, kUsage, "at most 3600, not '1e300'"},
        {{"--interval", "1e400", "--scale", "1", "--west", "0", pair}, kUsage, "not a number"},
        {{"--camera", "Mono", "--mirrored", pair}, kUsage, "--mirrored goes with --scale"},
        {{"--camera", "Nobody", pair}, kRefused, "no camera called 'Nobody'"},
        {{"--scale", "1", "--west", "0", File("missing.ser")}, kRefused, "file not found"},
    };
    for (const auto& c : cases) {
        const Said said = Speckle(c.arguments);
        EXPECT_EQ(said.status, c.status) << c.says;
        EXPECT_NE(said.err.find(c.says), std::string::npos) << said.err;
        EXPECT_EQ(said.out, "");
    }
}

}  // namespace
}  // namespace dscalc::cli::speckle_command
