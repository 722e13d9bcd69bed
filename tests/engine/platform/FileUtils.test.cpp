/*
 * Checks name lookup, reading, writing and tracing against a real folder tree. The fixture sets
 * two search paths, "a" before "b", so the folder a test puts a file in decides which copy a
 * relative name finds. Files are created through writeFileAtomically, which is itself tested
 * further down. FileUtils is a singleton, so the previous search paths are saved before the change
 * and put back at the end.
 */
#include "engine/platform/FileUtils.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path() /
                ("fileutils-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A repeated run can get the same seed and so the same folder, hence the delete before the
        // create.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "a");
        std::filesystem::create_directories(root_ / "b");
        saved_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({(root_ / "a").string(), (root_ / "b").string()});
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths(saved_);
        std::filesystem::remove_all(root_);
    }
    void put(const std::filesystem::path& p, const std::string& text)
    {
        ASSERT_TRUE(engine::writeFileAtomically(p.string(), text.data(), text.size()));
    }

    std::filesystem::path root_;
    std::vector<std::string> saved_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndAbsolutePathsPassThrough)
{
    // Present in "b" alone, so the lookup has to go on after missing it in "a"; the spaces in the
    // name must survive as well.
    put(root_ / "b" / "Apply some soap.mp3", "b");
    put(root_ / "a" / "both.png", "a");
    put(root_ / "b" / "both.png", "b");
    auto* fu = engine::FileUtils::getInstance();
    EXPECT_EQ(fu->fullPathForFilename("Apply some soap.mp3"), (root_ / "b" / "Apply some soap.mp3").string());
    EXPECT_EQ(fu->getStringFromFile("both.png"), "a");
    // Points at the copy in "b" although the bare name resolves to "a", so a result from the
    // search paths would differ.
    const std::string absolute = (root_ / "b" / "both.png").string();
    EXPECT_EQ(fu->fullPathForFilename(absolute), absolute);
    EXPECT_FALSE(fu->isFileExist("missing.png"));
    EXPECT_FALSE(fu->isFileExist("a"));  // a directory is not a file
}

TEST_F(FileUtilsTest, LookupRecordingRemembersRelativeNamesFoundOrNot)
{
    put(root_ / "a" / "found.png", "x");
    auto* fu = engine::FileUtils::getInstance();
    // Asked before recording starts, so it must be absent from the list.
    fu->isFileExist("before.png");
    fu->setLookupRecording(true);
    fu->isFileExist("found.png");
    fu->isFileExist("missing.mp3");
    // Reading a file also counts as a lookup, yet found.png is listed once.
    fu->getDataFromFile("found.png");
    fu->isFileExist((root_ / "a" / "found.png").string());  // absolute paths are not assets
    EXPECT_EQ(fu->getLookedUpNames(), (std::vector<std::string>{"found.png", "missing.mp3"}));
    // Switching recording off also empties the list.
    fu->setLookupRecording(false);
    EXPECT_TRUE(fu->getLookedUpNames().empty());
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyWithOneLogLine)
{
    engine::LogCapture log;
    EXPECT_TRUE(engine::FileUtils::getInstance()->getDataFromFile("nope.plist").empty());
    EXPECT_EQ(log.count("nope.plist"), 1u);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedEndsWithSlashAndWritesAreTraced)
{
    auto* fu = engine::FileUtils::getInstance();
    // Neither "w" nor "deep" exists yet, so both levels have to be created.
    fu->setWritablePath((root_ / "w" / "deep").string());
    const std::string w = fu->getWritablePath();
    EXPECT_EQ(w.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(w));
    engine::TraceCapture trace;
    EXPECT_TRUE(fu->writeStringToFile("png", w + "photo.png"));
    // An ordinary write does not create missing parent folders; it fails, and the failure is
    // traced too.
    EXPECT_FALSE(fu->writeStringToFile("x", (root_ / "no" / "such" / "dir.png").string()));
    const auto files = trace.events("file");
    ASSERT_EQ(files.size(), 2u);
    // The trace carries the name without the writable folder in front, so it does not depend on
    // where that folder is.
    EXPECT_EQ(files[0].fieldText("path"), "photo.png");
    EXPECT_EQ(files[0].fieldText("ok"), "true");
    EXPECT_EQ(files[1].fieldText("ok"), "false");
    EXPECT_EQ(fu->getStringFromFile(w + "photo.png"), "png");
}

// A rename would swap a device, FIFO, folder or link for a plain file: each is refused with one
// line and left as it was, while a regular file is replaced as before.
TEST_F(FileUtilsTest, TargetThatIsNotARegularFileIsRefusedAndKept)
{
    const auto fifo = root_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = root_ / "folder";
    std::filesystem::create_directories(folder);
    const auto link = root_ / "link";
    put(root_ / "linked.txt", "kept");
    std::filesystem::create_symlink(root_ / "linked.txt", link);

    for (const auto& target : {fifo, folder, link}) {
        SCOPED_TRACE(target.string());
        struct stat before {};
        // lstat describes the link itself. stat would follow it to linked.txt and miss the link
        // being replaced.
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        engine::LogCapture log;
        EXPECT_FALSE(engine::writeFileAtomically(target.string(), "new", 3));
        EXPECT_EQ(log.count("is not a regular file"), 1u);
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        // The same inode shows that the target was not deleted and created again with the same
        // type.
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    // The refused write must not have gone through the link into its target either.
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile((root_ / "linked.txt").string()), "kept");

    put(root_ / "plain.txt", "old");
    put(root_ / "plain.txt", "new");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile((root_ / "plain.txt").string()), "new");
}

}  // namespace
