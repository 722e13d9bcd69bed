// bridal: the desktop game and its headless runner (see --help).

#include "app/Console.hpp"
#include "app/GameHost.hpp"
#include "app/HostOptions.hpp"
#include "app/SceneCatalog.hpp"
#include "app/StopSignals.hpp"

#include <string>

int main(int argc, char** argv)
{
    host::HostOptions options;
    if (const auto status = host::HostOptions::parse(argc, argv, options)) return *status;
    if (options.listScenes) {
        std::string names;
        for (const host::SceneEntry& e : host::SceneCatalog::entries())
            names += std::string(e.name) + "\n";
        // A list that cannot be written (a full disk, a closed pipe) is a failure.
        if (host::Console::print(names)) return 0;
        host::Console::error("bridal: cannot write the scene list to stdout");
        return 1;
    }
    host::StopSignals::install();
    int status = 0;
    {
        host::GameHost game(std::move(options));
        status = game.run();
    }
    host::StopSignals::raiseReceived();
    return status;
}
