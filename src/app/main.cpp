// ridgeline: the game's executable. Parses the command line and hands over to App.

#include <iostream>
#include <string>
#include <vector>

#include "app.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    Options options = Options::parse(args, error);
    if (!error.empty()) {
        std::cerr << "ridgeline: " << error << "\n" << Options::usage();
        return 2;
    }
    if (options.help) {
        std::cout << Options::usage();
        return 0;
    }
    installStopSignals();
    return App(std::move(options)).run();
}
