#include "common/qt/binding.h"
#include "frmlocation.h"

int main(int argc, char** argv) { return dscalc::qt::Run<dscalc::TfrmLocation>(argc, argv); }
