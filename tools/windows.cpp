#include "windows.h"

#include "filarcal/frmcalibration.h"
#include "filarobs/frmreduction.h"
#include "sitefile/frmlocation.h"

namespace dscalc::tools {

namespace {

template <class TForm>
WindowEntry Entry(std::string program) {
    return {std::move(program), [] { return std::make_unique<TForm>(); }};
}

}  // namespace

const std::vector<WindowEntry>& AllWindows() {
    static const std::vector<WindowEntry> windows = {
        Entry<TfrmCalibration>("filarcal"),
        Entry<TfrmReduction>("filarobs"),
        Entry<TfrmLocation>("sitefile"),
    };
    return windows;
}

}  // namespace dscalc::tools
