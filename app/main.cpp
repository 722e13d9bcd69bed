// bridal: the desktop game and its headless runner (see --help).

#include "app/GameHost.hpp"
#include "app/HostOptions.hpp"
#include "app/SceneCatalog.hpp"
#include "app/StopSignals.hpp"

#include <cstdio>

int main(int argc, char** argv)
{
    host::HostOptions options;
    if (const auto status = host::HostOptions::parse(argc, argv, options)) return *status;
    if (options.listScenes) {
        for (const host::SceneEntry& e : host::SceneCatalog::entries())
            std::printf("%s\n", e.name);
        return 0;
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
