// Runs after every soak test (a CTest fixture): gathers the asset names each scene asked for
// and lists the manifest rows that no scene asked for, so stale rows show up.

#include "app/SceneCatalog.hpp"
#include "tools/placeholders/Manifest.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace {

TEST(SoakAssetReport, ListsManifestRowsNoSceneAskedFor)
{
    const std::filesystem::path dir = BRIDAL_SOAK_ASKED_DIR;
    std::set<std::string> asked;
    std::size_t reports = 0;
    for (const host::SceneEntry& e : host::SceneCatalog::entries()) {
        std::ifstream in(dir / (std::string(e.name) + ".txt"));
        if (!in) {
            ADD_FAILURE() << "no asset report from the soak of " << e.name << " in " << dir;
            continue;
        }
        ++reports;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) asked.insert(line);
    }
    ASSERT_GT(reports, 0u);

    const assets::Manifest manifest = assets::Manifest::load(BRIDAL_ASSET_MANIFEST);
    std::size_t unused = 0;
    for (const assets::ManifestRow& row : manifest.rows()) {
        if (asked.count(row.name)) continue;
        if (unused++ == 0) std::cout << "manifest rows no scene asked for during the soak:\n";
        std::cout << "  " << row.name << "\n";
    }
    std::cout << unused << " of " << manifest.rows().size() << " manifest rows were not asked for; "
              << asked.size() << " names were asked for by " << reports << " scenes\n";
    RecordProperty("unused_rows", static_cast<int>(unused));
}

}  // namespace
