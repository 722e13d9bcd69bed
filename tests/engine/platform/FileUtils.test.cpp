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
    put(root_ / "b" / "Apply some soap.mp3", "b");
    put(root_ / "a" / "both.png", "a");
    put(root_ / "b" / "both.png", "b");
    auto* fu = engine::FileUtils::getInstance();
    EXPECT_EQ(fu->fullPathForFilename("Apply some soap.mp3"), (root_ / "b" / "Apply some soap.mp3").string());
    EXPECT_EQ(fu->getStringFromFile("both.png", engine::FileKind::Picture), "a");
    const std::string absolute = (root_ / "b" / "both.png").string();
    EXPECT_EQ(fu->fullPathForFilename(absolute), absolute);
    EXPECT_FALSE(fu->isFileExist("missing.png"));
    EXPECT_FALSE(fu->isFileExist("a"));  // a directory is not a file
}

TEST_F(FileUtilsTest, LookupRecordingRemembersRelativeNamesFoundOrNot)
{
    put(root_ / "a" / "found.png", "x");
    auto* fu = engine::FileUtils::getInstance();
    fu->isFileExist("before.png");
    fu->setLookupRecording(true);
    fu->isFileExist("found.png");
    fu->isFileExist("missing.mp3");
    fu->getDataFromFile("found.png", engine::FileKind::Picture);
    fu->isFileExist((root_ / "a" / "found.png").string());  // absolute paths are not assets
    EXPECT_EQ(fu->getLookedUpNames(), (std::vector<std::string>{"found.png", "missing.mp3"}));
    fu->setLookupRecording(false);
    EXPECT_TRUE(fu->getLookedUpNames().empty());
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyWithOneLogLine)
{
    engine::LogCapture log;
    EXPECT_TRUE(
        engine::FileUtils::getInstance()->getDataFromFile("nope.plist", engine::FileKind::Particles).empty());
    EXPECT_EQ(log.count("nope.plist"), 1u);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedEndsWithSlashAndWritesAreTraced)
{
    auto* fu = engine::FileUtils::getInstance();
    fu->setWritablePath((root_ / "w" / "deep").string());
    const std::string w = fu->getWritablePath();
    EXPECT_EQ(w.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(w));
    engine::TraceCapture trace;
    EXPECT_TRUE(fu->writeStringToFile("png", w + "photo.png"));
    EXPECT_FALSE(fu->writeStringToFile("x", (root_ / "no" / "such" / "dir.png").string()));
    const auto files = trace.events("file");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].fieldText("path"), "photo.png");
    EXPECT_EQ(files[0].fieldText("ok"), "true");
    EXPECT_EQ(files[1].fieldText("ok"), "false");
    EXPECT_EQ(fu->getStringFromFile(w + "photo.png", engine::FileKind::Picture), "png");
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
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        engine::LogCapture log;
        EXPECT_FALSE(engine::writeFileAtomically(target.string(), "new", 3));
        EXPECT_EQ(log.count("is not a regular file"), 1u);
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile((root_ / "linked.txt").string(),
                                                                  engine::FileKind::Script),
              "kept");

    put(root_ / "plain.txt", "old");
    put(root_ / "plain.txt", "new");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile((root_ / "plain.txt").string(),
                                                                  engine::FileKind::Script),
              "new");
}

// Every kind of file is refused past its cap before a byte of it is read (the files are sparse,
// so the test costs no disk), with one line naming the file; a file at the cap is read whole.
TEST_F(FileUtilsTest, FileLargerThanItsKindsCapIsRefusedWithOneLine)
{
    auto* fu = engine::FileUtils::getInstance();
    for (const engine::FileCap& cap : engine::kFileCaps) {
        SCOPED_TRACE(cap.description);
        const auto path = root_ / "a" / (std::string(cap.description) + ".big");
        put(path, "x");
        std::filesystem::resize_file(path, cap.maxBytes + 1);
        engine::LogCapture log;
        EXPECT_TRUE(fu->getDataFromFile(path.filename().string(), cap.kind).empty());
        EXPECT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.count(std::string(cap.description) + " too large"), 1u);
        EXPECT_EQ(log.count(path.string()), 1u);
    }
    const auto atCap = root_ / "a" / "at-cap.manifest";
    put(atCap, "x");
    std::filesystem::resize_file(atCap, engine::maxReadBytes(engine::FileKind::Manifest));
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(engine::readRegularFile(atCap.string(), engine::FileKind::Manifest, bytes), "");
    EXPECT_EQ(bytes.size(), engine::maxReadBytes(engine::FileKind::Manifest));
}

// A FIFO with no writer, an endless device and a folder are refused at once, never read or
// waited on, with one line that names them.
TEST_F(FileUtilsTest, WhatIsNotARegularFileIsRefusedWithoutBlocking)
{
    const auto fifo = root_ / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/zero"), (root_ / "a").string()}) {
        SCOPED_TRACE(path);
        std::vector<std::uint8_t> bytes;
        const std::string problem = engine::readRegularFile(path, engine::FileKind::Script, bytes);
        EXPECT_NE(problem.find("script is not a regular file"), std::string::npos) << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
        EXPECT_TRUE(bytes.empty());
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_NE(engine::readRegularFile((root_ / "missing").string(), engine::FileKind::Script, bytes)
                  .find("cannot open the script"),
              std::string::npos);
}

}  // namespace
