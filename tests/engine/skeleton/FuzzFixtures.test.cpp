// Replays the fuzz seeds and every input the fuzzers found troublesome.
#include "engine/core/Log.hpp"
#include "engine/skeleton/fuzz/SkeletonFuzzTarget.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::vector<std::filesystem::path> filesIn(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SKELETON_FIXTURE_DIR) + "/" + folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes each run read the inputs in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const std::filesystem::path& file)
{
    // Binary mode keeps line ends and odd bytes as they are in the file, so the reader gets the
    // exact input.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SkeletonFuzzFixtures, InputsReadWithoutHarm)
{
    struct Reader {
        const char* folder;
        void (*read)(std::string_view);
        const char* logWord;  // what the reader's one complaint line says
    };
    const Reader readers[] = {
        {"json", skeletonfuzz::runSkeletonJson, "skeleton file"},
        {"atlas", skeletonfuzz::runAtlas, "atlas"},
    };
    for (const Reader& reader : readers) {
        const auto files = filesIn(reader.folder);
        // Without this, an empty folder would let the test pass with nothing read.
        ASSERT_FALSE(files.empty()) << reader.folder;
        for (const auto& file : files) {
            SCOPED_TRACE(file.filename().string());
            engine::LogCapture log;
            reader.read(contents(file));
            // Finishing the read is the main check. Valid inputs may log nothing and broken ones
            // may log one complaint, but repeated complaints about one input fail.
            EXPECT_LE(log.count(reader.logWord), 1u);
        }
    }
}

}  // namespace
