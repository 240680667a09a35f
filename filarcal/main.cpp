#include "common/qt/binding.h"
#include "frmcalibration.h"

int main(int argc, char** argv) { return dscalc::qt::Run<dscalc::TfrmCalibration>(argc, argv); }
