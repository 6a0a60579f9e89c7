// fourteen: the game's executable.
#include <iostream>

#include "app/app.h"
#include "app/options.h"

// Exits with 2 for a command line that does not parse, so that it differs from the 1 RunApp
// returns when a run fails.
int main(int argc, char** argv) {
    using namespace fourteen;
    ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "fourteen: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << UsageText();
        return 0;
    }
    return RunApp(parsed.options);
}
