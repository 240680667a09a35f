#include "common/qt/binding.h"
#include "frmreduction.h"

int main(int argc, char** argv) { return dscalc::qt::Run<dscalc::TfrmReduction>(argc, argv); }
