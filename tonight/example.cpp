// A March night at 51.5° N, 0.12° W: Castor, gamma Virginis and epsilon
// Lyrae among pairs of the catalogue, with the orbit catalogue absent.
#include <filesystem>

#include "common/datafiles.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/wds_lines.h"
#include "tonight/frmtonight.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmTonight& form) {
    Answers none{};
    WriteLocationFile({"51.50000", "-0.12000", "0.00000", "0.00000"});
    std::filesystem::create_directories(WdsCatalogueFilePath().parent_path());
    WriteWholeFile(WdsCatalogueFilePath(),
                   testing::CastorLine() + "\n" + testing::GammaVirginisLine() + "\n" +
                       testing::EpsilonLyrae12Line() + "\n" + testing::EpsilonLyrae34Line() + "\n");
    form.edtDate.SetText("2026-03-15");
    form.btnList.Click();
}

}  // namespace dscalc::tools
