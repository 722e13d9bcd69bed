#include "engine/platform/FileUtils.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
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

    static std::string text(const std::filesystem::path& p)
    {
        return engine::FileUtils::getInstance()->getStringFromFile(p.string(), engine::FileKind::Script);
    }
    std::set<std::string> namesIn(const std::filesystem::path& dir) const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    static mode_t modeOf(const std::filesystem::path& p)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    }
    // A pid that surely runs no process: a child that has already been reaped.
    static pid_t goneProcess()
    {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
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
    EXPECT_EQ(engine::readFile(atCap.string(), engine::FileKind::Manifest, bytes), "");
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
        const std::string problem = engine::readFile(path, engine::FileKind::Script, bytes);
        EXPECT_NE(problem.find("script is not a regular file"), std::string::npos) << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
        EXPECT_TRUE(bytes.empty());
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_NE(engine::readFile((root_ / "missing").string(), engine::FileKind::Script, bytes)
                  .find("cannot open the script"),
              std::string::npos);
}

// Whatever stands at the name earlier writers used for their temporary file, a link to another
// file or a second name of it, the write neither follows nor reuses it: the other file keeps its
// bytes and the target becomes a plain file of its own.
TEST_F(FileUtilsTest, AtomicWriteNeverWritesThroughAFilePlantedBesideTheTarget)
{
    enum class Plant { SymbolicLink, HardLink };
    for (const Plant plant : {Plant::SymbolicLink, Plant::HardLink}) {
        SCOPED_TRACE(plant == Plant::SymbolicLink ? "symbolic link" : "hard link");
        const auto dir = root_ / (plant == Plant::SymbolicLink ? "sym" : "hard");
        std::filesystem::create_directories(dir);
        const auto target = dir / "UserDefault.txt";
        const auto victim = dir / "victim.txt";
        const auto planted = dir / ("UserDefault.txt.tmp" + std::to_string(::getpid()));
        put(victim, "victim");
        if (plant == Plant::SymbolicLink)
            std::filesystem::create_symlink(victim, planted);
        else
            std::filesystem::create_hard_link(victim, planted);

        ASSERT_TRUE(engine::writeFileAtomically(target.string(), "new", 3));
        EXPECT_EQ(text(victim), "victim");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
        EXPECT_FALSE(std::filesystem::equivalent(target, victim));
        EXPECT_EQ(text(target), "new");
        ASSERT_TRUE(
            engine::writeFileAtomically(target.string(), "newer", 5));  // the target is writable still
        EXPECT_EQ(text(target), "newer");
        EXPECT_EQ(namesIn(dir), (std::set<std::string>{"UserDefault.txt", "victim.txt", planted.filename()}));
    }
}

// A replaced file keeps its permission bits (a private settings file stays private); a new one
// gets the usual 0666 less the umask.
TEST_F(FileUtilsTest, AtomicWriteKeepsTheTargetsMode)
{
    struct Case {
        int existing;  // -1: no file before the write
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {0600, 022, 0600}, {0640, 077, 0640}, {0755, 022, 0755}, {0444, 022, 0444},
        {-1, 022, 0644},   {-1, 077, 0600},   {-1, 002, 0664},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "existing " << std::oct << c.existing << ", umask " << c.umask);
        const auto target = root_ / ("file" + std::to_string(i++));
        if (c.existing >= 0) {
            put(target, "old");
            std::filesystem::permissions(target, static_cast<std::filesystem::perms>(c.existing));
        }
        const mode_t previous = ::umask(c.umask);
        const bool ok = engine::writeFileAtomically(target.string(), "new", 3);
        ::umask(previous);
        ASSERT_TRUE(ok);
        EXPECT_EQ(modeOf(target), c.expected);
        EXPECT_EQ(text(target), "new");
    }
}

// Opening the writable folder removes what killed writers left: their temporary files, named
// either way, when their process is gone. Anything else stays, the files of live writers (this
// process, pid 1) and names that only look alike included.
TEST_F(FileUtilsTest, StaleTemporaryFilesGoWhenTheWritableFolderOpens)
{
    const std::string gone = std::to_string(goneProcess());
    const std::string self = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"lipIMG.png.tmp" + gone, true},
        {"PhotoSave_Save.png.tmp" + gone + ".0123456789abcdef", true},
        {"UserDefault.txt.tmp" + gone + ".fedcba9876543210", true},
        {"UserDefault.txt.tmp" + self + ".0123456789abcdef", false},
        {"UserDefault.txt.tmp1", false},
        {"UserDefault.txt", false},
        {"notes.tmp", false},
        {"notes.tmp12ab", false},
        {".tmp" + gone, false},
        {"eyeShadowIMG.png.tmp" + gone + ".0123", false},
        {"eyeShadowIMG.png.tmp" + gone + ".0123456789ABCDEF", false},
    };
    const auto w = root_ / "w";
    std::filesystem::create_directories(w / ("folder.png.tmp" + gone));
    for (const Case& c : cases)
        put(w / c.name, "half");
    auto* fu = engine::FileUtils::getInstance();
    fu->setWritablePath(w.string());
    engine::LogCapture log;
    EXPECT_EQ(fu->getWritablePath(), w.string() + "/");
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(w / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(w / ("folder.png.tmp" + gone)));
    EXPECT_EQ(log.count("removed 3 temporary files"), 1u);

    put(w / ("lipIMG.png.tmp" + gone), "half");  // only the first use opens the folder
    fu->getWritablePath();
    EXPECT_TRUE(std::filesystem::exists(w / ("lipIMG.png.tmp" + gone)));
}

// The writable folder is resolved once, when set: a change of directory later moves nothing,
// and a name joined onto it lands in the folder that was meant.
TEST_F(FileUtilsTest, RelativeWritablePathIsResolvedWhenSet)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    auto* fu = engine::FileUtils::getInstance();
    fu->setWritablePath("w1");
    std::filesystem::current_path(root_ / "a");
    const std::string w = fu->getWritablePath();
    std::filesystem::current_path(previous);
    EXPECT_EQ(w, (root_ / "w1").string() + "/");
    EXPECT_TRUE(fu->writeStringToFile("png", w + "lipIMG.png"));
    EXPECT_EQ(text(root_ / "w1" / "lipIMG.png"), "png");
    EXPECT_FALSE(std::filesystem::exists(root_ / "a" / "w1"));
}

// A regular file within the cap is read; anything else is reported as what it is without being
// read or waited on.
TEST_F(FileUtilsTest, GuardedReadTakesOnlyARegularFileWithinTheCap)
{
    using engine::FileReadStatus;
    constexpr std::size_t kCap = 8;
    put(root_ / "small", "12345678");
    put(root_ / "large", "123456789");
    put(root_ / "empty", "");
    std::filesystem::create_symlink(root_ / "small", root_ / "link");
    std::filesystem::create_symlink(root_ / "nowhere", root_ / "dangling");
    ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        FileReadStatus status;
        std::string bytes;
    };
    const Case cases[] = {
        {root_ / "small", FileReadStatus::Ok, "12345678"},
        {root_ / "empty", FileReadStatus::Ok, ""},
        {root_ / "large", FileReadStatus::TooLarge, ""},
        {root_ / "missing", FileReadStatus::Missing, ""},
        {root_ / "link", FileReadStatus::NotRegular, ""},
        {root_ / "dangling", FileReadStatus::NotRegular, ""},
        {root_ / "fifo", FileReadStatus::NotRegular, ""},
        {root_ / "a", FileReadStatus::NotRegular, ""},
        {"/dev/zero", FileReadStatus::NotRegular, ""},
        {root_ / "small" / "below", FileReadStatus::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::vector<std::uint8_t> out{1, 2, 3};
        engine::FileIdentity identity;
        EXPECT_EQ(engine::readRegularFile(c.path.string(), kCap, out, &identity), c.status);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
        if (c.status == FileReadStatus::Ok) {
            EXPECT_EQ(identity.size, c.bytes.size());
        }
    }
}

// What this run wrote is read back while the path still names that file; once it has been
// replaced, linked or changed, nothing is read from it.
TEST_F(FileUtilsTest, WrittenFileIsReadBackOnlyWhileItIsTheSameFile)
{
    auto* fu = engine::FileUtils::getInstance();
    fu->setWritablePath((root_ / "w").string());
    const std::string w = fu->getWritablePath();
    put(root_ / "other.png", "PNG");
    struct Case {
        const char* name;
        void (*change)(const std::filesystem::path& file, const std::filesystem::path& other);
        bool readBack;
    };
    const Case cases[] = {
        {"unchanged", [](const auto&, const auto&) {}, true},
        {"renamed over by another file of its size",
         [](const auto& file, const auto& other) {
             std::filesystem::copy_file(other, file.string() + ".x");
             std::filesystem::rename(file.string() + ".x", file);
         },
         false},
        {"a link in its place",
         [](const auto& file, const auto& other) {
             std::filesystem::remove(file);
             std::filesystem::create_symlink(other, file);
         },
         false},
        {"grown in place",
         [](const auto& file, const auto&) { std::ofstream(file, std::ios::app) << "more"; }, false},
        {"a folder in its place",
         [](const auto& file, const auto&) {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
         },
         false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = w + "capture" + std::to_string(i++) + ".png";
        ASSERT_TRUE(fu->writeStringToFile("png", file.string()));
        c.change(file, root_ / "other.png");
        engine::LogCapture log;
        const std::vector<std::uint8_t> bytes = fu->readBackWrittenFile(file.string());
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.readBack ? "png" : "");
        EXPECT_EQ(log.count("not reading"), c.readBack ? 0u : 1u);
    }
    engine::LogCapture log;
    EXPECT_TRUE(fu->readBackWrittenFile((root_ / "other.png").string()).empty());  // never written here
    EXPECT_EQ(log.count("this run has not written it"), 1u);
    // A write that fails forgets the earlier one.
    const std::string file = w + "refused.png";
    ASSERT_TRUE(fu->writeStringToFile("png", file));
    std::filesystem::remove(file);
    std::filesystem::create_symlink(root_ / "other.png", file);
    EXPECT_FALSE(fu->writeStringToFile("png", file));
    EXPECT_TRUE(fu->readBackWrittenFile(file).empty());
    EXPECT_EQ(log.count("this run has not written it"), 2u);
}

}  // namespace
