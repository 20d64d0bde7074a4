/*
 * Parses the arguments after the program name, then either reports a usage error on stderr, prints
 * the help on stdout, or returns the exit code of RunApp.
 */
#include "app/App.h"
#include "app/AppOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::AppOptions options;
    std::string error;
    if (!app::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "bramblequest: %s\n", error.c_str());
        return app::kExitUsage;
    }
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return app::kExitOk;
    }
    return app::RunApp(options);
}
