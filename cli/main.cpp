// dscalc: the calculators' figures for whole lists, from the command line.
// No window system and no Qt: it runs wherever a shell does.
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "run.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // A folder given as standard input reads as an empty file: say so.
    struct stat input {};
    if (fstat(0, &input) == 0 && S_ISDIR(input.st_mode)) {
        std::cerr << "dscalc: standard input is a folder\n";
        return dscalc::cli::kRefused;
    }
    const int status = dscalc::cli::Run(arguments, std::cin, std::cout, std::cerr);
    // A failure Run met has been told already; the last flush may fail too.
    const bool toldAlready = !std::cout;
    std::cout.flush();
    if (!std::cout) {
        if (!toldAlready) std::cerr << dscalc::cli::kOutputFailed;
        return dscalc::cli::kRefused;
    }
    return status;
}
