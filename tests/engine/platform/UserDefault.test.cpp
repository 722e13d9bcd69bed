/*
 * Runs the settings store against a real folder: values go in through typed setters, flush()
 * writes them to one text file, and reload() drops the memory copy so that the next read has to
 * load that file again. The store is a process-wide singleton, so the fixture points it at a fresh
 * folder and reloads it around each test. Later tests plant damaged, oversized or non-regular
 * files at the settings path and check the fallback values, the single log line and the bytes left
 * on disk. To make setting a file aside fail on demand, the program supplies its own link(), and a
 * forked writer is killed to check that a flush replaces the file whole.
 */
#include "engine/platform/UserDefault.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"
#include "engine/platform/FileUtils.hpp"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// When set, link() fails with this errno: a filesystem without hard links, or one full of them.
int linkFailure = 0;
}  // namespace

// Stands in for the C library's link() in this test program (the store calls it to set a corrupt
// file aside).
extern "C" int link(const char* from, const char* to) noexcept
{
    // At zero the call goes on and makes a real hard link. Other values come back through errno
    // with -1, which is how the C library reports a failed link().
    if (linkFailure != 0) {
        errno = linkFailure;
        return -1;
    }
    // Calling link() here would recurse into this function. With AT_FDCWD on both sides and no
    // flags, linkat resolves relative names against the current directory and links a symbolic
    // link itself, not its target.
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

namespace {

using engine::UserDefault;
namespace fs = std::filesystem;

// The store outlives every test here, so both its folder and its memory have to be reset by hand;
// a test that skipped this would see the values of the one before.
class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The pid keeps two runs of the program apart and the test name keeps the tests of one run
        // apart. An old run may have had the same pid, so leftovers are removed first.
        dir_ = fs::temp_directory_path() / ("userdefault-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The folder is set before the reload, so the first read in the test body loads from this
        // folder and not from the one of the previous test.
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        store()->reload();
    }
    void TearDown() override
    {
        // Values a test set without flushing are dropped here and cannot leak into the next one.
        store()->reload();
        fs::remove_all(dir_);
    }
    static UserDefault* store() { return UserDefault::getInstance(); }
    fs::path file() const { return dir_ / UserDefault::kFileName; }
    std::string read(const fs::path& p) const
    {
        // Binary mode keeps CR and LF bytes as they are. A file that cannot be opened gives an
        // empty string, so comparing with non-empty text also proves that the file exists.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void write(const fs::path& p, const std::string& text) const
    {
        // The stream is a temporary, so the file is closed and its bytes are handed over by the
        // end of the statement, before the store looks at it.
        std::ofstream(p, std::ios::binary) << text;
    }
    // Flushes, forgets everything in memory and reads the file back.
    void roundTrip()
    {
        // A fatal assertion returns from this helper only. After a failed flush the test is marked
        // failed, the reload is skipped and the caller still runs its own checks.
        ASSERT_TRUE(store()->flush());
        store()->reload();
    }

    fs::path dir_;
};

TEST_F(UserDefaultTest, EveryTypeSurvivesAFlushAndReload)
{
    store()->setIntegerForKey("SpineResetData", 1000);
    store()->setIntegerForKey("min", std::numeric_limits<int>::min());
    store()->setIntegerForKey("max", std::numeric_limits<int>::max());
    store()->setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store()->setBoolForKey("on", true);
    store()->setFloatForKey("AdScaleRatio", 1.0f);
    // 0.1f has no exact binary form and is compared with exact equality below, so the text in the
    // file needs enough digits to give back the same bits. The same holds for 1.0 / 3.0, while
    // 1e-300 would turn into zero if it passed through a float.
    store()->setFloatForKey("tenth", 0.1f);
    store()->setDoubleForKey("tiny", 1e-300);
    store()->setDoubleForKey("third", 1.0 / 3.0);
    store()->setStringForKey("1000", "flag name");
    store()->setStringForKey("empty", "");
    roundTrip();

    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(store()->getIntegerForKey("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store()->getIntegerForKey("max"), std::numeric_limits<int>::max());
    // The default is the opposite of the stored value, so a lost key would show up as true.
    EXPECT_FALSE(store()->getBoolForKey("IsAppOpenFirsTime_Spine", true));
    EXPECT_TRUE(store()->getBoolForKey("on"));
    EXPECT_EQ(store()->getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_EQ(store()->getFloatForKey("tenth"), 0.1f);
    EXPECT_EQ(store()->getDoubleForKey("tiny"), 1e-300);
    EXPECT_EQ(store()->getDoubleForKey("third"), 1.0 / 3.0);
    EXPECT_EQ(store()->getStringForKey("1000"), "flag name");
    // An empty string is a stored value and not an absent one: the key exists and the given
    // default is not used.
    EXPECT_TRUE(store()->hasKey("empty"));
    EXPECT_EQ(store()->getStringForKey("empty", "default"), "");
}

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults)
{
    EXPECT_EQ(store()->getIntegerForKey("none"), 0);
    EXPECT_FALSE(store()->getBoolForKey("none"));
    EXPECT_EQ(store()->getFloatForKey("none"), 0.0f);
    EXPECT_EQ(store()->getDoubleForKey("none"), 0.0);
    EXPECT_EQ(store()->getStringForKey("none"), "");
    EXPECT_EQ(store()->getIntegerForKey("none", 7), 7);
    EXPECT_TRUE(store()->getBoolForKey("none", true));
    EXPECT_EQ(store()->getFloatForKey("none", 2.5f), 2.5f);
    EXPECT_EQ(store()->getDoubleForKey("none", -1.5), -1.5);
    EXPECT_EQ(store()->getStringForKey("none", "x"), "x");
    EXPECT_FALSE(fs::exists(file()));  // reading writes nothing
}

TEST_F(UserDefaultTest, DeletedKeyIsAbsentAfterReload)
{
    store()->setIntegerForKey("a", 1);
    store()->setIntegerForKey("b", 2);
    roundTrip();
    // The deletion is only in memory until the second round trip, which shows that the flush drops
    // the line for "a" and leaves "b" alone.
    store()->deleteValueForKey("a");
    roundTrip();
    EXPECT_FALSE(store()->hasKey("a"));
    EXPECT_EQ(store()->getIntegerForKey("b"), 2);
}

TEST_F(UserDefaultTest, UnflushedChangesAreNotOnDisk)
{
    store()->setIntegerForKey("kept", 1);
    roundTrip();
    // The file still says 1. The reload throws the 2 away without writing it, so the next read
    // finds 1.
    store()->setIntegerForKey("kept", 2);
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("kept"), 1);
}

// Keys and string values carrying bytes that a naive text format would break on.
TEST_F(UserDefaultTest, AnyBytesRoundTripInKeysAndValues)
{
    // The entries cover printf directives, the characters the file format itself uses ('=', ':',
    // '#' and the backslash), line ends, outer spaces, control bytes and invalid UTF-8. The nul
    // entry gives its length of 8, because a plain literal would end at the nul byte.
    const std::string cases[] = {
        "%d",
        "%s%n%x",
        "SpineDataFlag_",
        "\"quoted\" and 'single'",
        "line\nbreak",
        "crlf\r\n",
        "tab\there",
        "back\\slash\\",
        "\\n literally",
        "k=v=w",
        "=",
        "type:colon:",
        "# not a comment",
        " spaces around ",
        "\xe0\xa4\xa6\xe0\xa5\x81\xe0\xa4\xb2\xe0\xa5\x8d\xe0\xa4\xb9\xe0\xa4\xa8",  // UTF-8 Devanagari
        "\xc2\x92",                                                                  // a C1 control as UTF-8
        std::string("nul\0byte", 8),
        "\xff\xfe not UTF-8",
        "\x7f\x01\x1f",
    };
    int i = 0;
    for (const std::string& text : cases) {
        // Each text is used once as a key and once as a value: "%d" maps to "value 0" and "value
        // 0" maps to "%d". Escaping is therefore tested on both sides of the '='.
        store()->setStringForKey(text, "value " + std::to_string(i));
        store()->setStringForKey("value " + std::to_string(i), text);
        ++i;
    }
    roundTrip();
    i = 0;
    for (const std::string& text : cases) {
        // PrintToString escapes control bytes, so a failure message stays readable.
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(store()->getStringForKey(text), "value " + std::to_string(i));
        EXPECT_EQ(store()->getStringForKey("value " + std::to_string(i)), text);
        ++i;
    }
}

TEST_F(UserDefaultTest, FileIsReadableText)
{
    store()->setIntegerForKey("SpineResetData", 1000);
    store()->setBoolForKey("Ad_Gravity_Bottom", false);
    store()->setFloatForKey("Scale_Ratio", 1.0f);
    store()->setStringForKey("a=b", "two\nlines");
    ASSERT_TRUE(store()->flush());
    // Entries come out in byte order of their keys, not in the order they were set: "Ad" before
    // "Sc" before "Sp", and lower case last. The '=' inside a key and the line feed inside a value
    // are escaped, so each entry keeps to one line and its first bare '=' ends the key.
    EXPECT_EQ(read(file()), "# bridal settings 1\n"
                            "Ad_Gravity_Bottom=bool:false\n"
                            "Scale_Ratio=float:1\n"
                            "SpineResetData=int:1000\n"
                            "a\\=b=string:two\\nlines\n");
}

TEST_F(UserDefaultTest, StoredTypeConvertsWhenReadAsAnother)
{
    store()->setIntegerForKey("int", 3);
    store()->setBoolForKey("bool", true);
    store()->setDoubleForKey("double", 2.75);
    store()->setDoubleForKey("huge", 1e40);
    store()->setStringForKey("numeric", "12.5");
    store()->setStringForKey("word", "hello");
    roundTrip();
    struct Case {
        const char* key;
        int asInt;
        bool asBool;
        double asDouble;
        const char* asString;
    };
    // Reading as int drops the fraction, so 2.75 gives 2, and clamps what does not fit, so 1e40
    // gives the largest int. Text that is a number converts like one: "12.5" reads as 12, true and
    // 12.5.
    const Case cases[] = {
        {"int", 3, true, 3.0, "3"},
        {"bool", 1, true, 1.0, "true"},
        {"double", 2, true, 2.75, "2.75"},
        {"huge", std::numeric_limits<int>::max(), true, 1e40, "1e+40"},
        {"numeric", 12, true, 12.5, "12.5"},
        {"word", -9, false, -9.0, "hello"},  // not a number: the defaults below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // No convertible row yields -9 or false, so seeing them means that the caller's default
        // was used.
        EXPECT_EQ(store()->getIntegerForKey(c.key, -9), c.asInt);
        EXPECT_EQ(store()->getBoolForKey(c.key, false), c.asBool);
        EXPECT_EQ(store()->getDoubleForKey(c.key, -9.0), c.asDouble);
        EXPECT_EQ(store()->getStringForKey(c.key), c.asString);
    }
}

TEST_F(UserDefaultTest, SetsAndFlushesAreTraced)
{
    engine::TraceCapture trace;
    store()->setIntegerForKey("SpineIndex", 1);
    store()->setBoolForKey("SpineDataFlag_", false);
    store()->setFloatForKey("AdScaleRatio", 1.5f);
    store()->setDoubleForKey("d", 0.25);
    store()->setStringForKey("1000", "x%d\"");
    store()->flush();
    const auto events = trace.events("settings");
    // Five sets and one flush make six events. The assertion is fatal because the lines below
    // index into the list.
    ASSERT_EQ(events.size(), 6u);
    // The columns are op, key, type and value. The last row shows that a percent sign and a quote
    // come through the trace unchanged.
    const char* expected[][4] = {
        {"set", "SpineIndex", "int", "1"},       {"set", "SpineDataFlag_", "bool", "false"},
        {"set", "AdScaleRatio", "float", "1.5"}, {"set", "d", "double", "0.25"},
        {"set", "1000", "string", "x%d\""},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].fieldText("op"), expected[i][0]);
        EXPECT_EQ(events[i].fieldText("key"), expected[i][1]);
        EXPECT_EQ(events[i].fieldText("type"), expected[i][2]);
        EXPECT_EQ(events[i].fieldText("value"), expected[i][3]);
    }
    EXPECT_EQ(events[5].fieldText("op"), "flush");
    EXPECT_EQ(events[5].fieldText("ok"), "true");
}

// A file that does not read back is reported once, set aside and replaced; the
// entries that could still be read survive.
TEST_F(UserDefaultTest, CorruptFileIsSetAsideAndReplaced)
{
    struct Case {
        const char* name;
        std::string text;
        bool keepsGood;  // the line "good=int:5" is still read
    };
    // Damage to one line costs that line only, while a bad header costs the whole file. The "no
    // header" text repeats its good line, so one would still be left to read if the first were
    // taken for the header. "cut short" lacks the final line feed, which marks its last entry as
    // incomplete. "too large" is the header and one entry plus kMaxFileBytes line feeds, so it is
    // over the cap by the length of those two lines.
    const Case cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n binary", false},
        {"empty", "", false},
        {"no header", "good=int:5\ngood=int:5\n", false},
        {"cut short", "# bridal settings 1\ngood=int:5\nhalf=string:abc", true},
        {"no equals", "# bridal settings 1\ngood=int:5\njust words\n", true},
        {"unknown type", "# bridal settings 1\nx=long:1\ngood=int:5\n", true},
        {"bad number", "# bridal settings 1\nx=int:12abc\ngood=int:5\n", true},
        {"int overflow", "# bridal settings 1\nx=int:99999999999\ngood=int:5\n", true},
        {"bad bool", "# bridal settings 1\nx=bool:yes\ngood=int:5\n", true},
        {"bad escape", "# bridal settings 1\nx=string:a\\qb\ngood=int:5\n", true},
        {"cut escape", "# bridal settings 1\nx=string:a\\x4\ngood=int:5\n", true},
        // Sound, but past the size cap: not read at all.
        {"too large", "# bridal settings 1\ngood=int:5\n" + std::string(UserDefault::kMaxFileBytes, '\n'),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy from the previous case must go, or the new one would be stored under a numbered
        // name and the comparison below would read the old bytes.
        fs::remove(dir_ / (std::string(UserDefault::kFileName) + ".corrupt"));
        write(file(), c.text);
        store()->reload();
        // The capture can start after reload() because that call only forgets; the file is read
        // and reported by the first get.
        engine::LogCapture log;
        EXPECT_EQ(store()->getIntegerForKey("good"), c.keepsGood ? 5 : 0);
        // The second read has to be answered from memory: loading again could add another log
        // line.
        EXPECT_EQ(store()->getIntegerForKey("good"), c.keepsGood ? 5 : 0);
        EXPECT_EQ(log.count("corrupt"), 1u);
        EXPECT_EQ(read(dir_ / (std::string(UserDefault::kFileName) + ".corrupt")), c.text);
        // No setter has run since the load, yet this flush has to write the surviving entries.
        // Otherwise the reload would find no 5, or would meet the corrupt file again and log a
        // second line.
        ASSERT_TRUE(store()->flush());
        store()->reload();
        EXPECT_EQ(store()->getIntegerForKey("good"), c.keepsGood ? 5 : 0);
        EXPECT_EQ(log.count("corrupt"), 1u) << "the replacement reads back cleanly";
    }
}

// Each corruption keeps its own copy: a second one never overwrites the first.
TEST_F(UserDefaultTest, EverySetAsideCopyIsKept)
{
    const std::string base = dir_ / (std::string(UserDefault::kFileName) + ".corrupt");
    const std::string texts[] = {"first bad file", "second bad file", "third bad file"};
    for (const std::string& text : texts) {
        // Copies from earlier rounds are left in place here, so each round has to find the next
        // free name.
        write(file(), text);
        store()->reload();
        engine::LogCapture log;
        store()->getIntegerForKey("any");
        EXPECT_EQ(log.count("corrupt"), 1u);
    }
    // The first copy has no number and the second is ".2", so there is no ".1".
    EXPECT_EQ(read(base), texts[0]);
    EXPECT_EQ(read(base + ".2"), texts[1]);
    EXPECT_EQ(read(base + ".3"), texts[2]);
}

// A file saved by an editor with a byte-order mark or CR LF line ends is the same file.
TEST_F(UserDefaultTest, ByteOrderMarkAndCrLfLineEndsReadAsTheSameFile)
{
    // Only a CR that ends a line is dropped. The value holds a backslash and an r in the file,
    // which is an escape and decodes to a real CR inside "a\rb".
    const char* texts[] = {
        "\xEF\xBB\xBF# bridal settings 1\ngood=int:5\nname=string:a\\rb\n",
        "# bridal settings 1\r\ngood=int:5\r\nname=string:a\\rb\r\n",
        "\xEF\xBB\xBF# bridal settings 1\r\ngood=int:5\r\nname=string:a\\rb\r\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        write(file(), text);
        store()->reload();
        engine::LogCapture log;
        EXPECT_EQ(store()->getIntegerForKey("good"), 5);
        EXPECT_EQ(store()->getStringForKey("name"), "a\rb");
        EXPECT_EQ(log.count("corrupt"), 0u);
        EXPECT_FALSE(fs::exists(dir_ / (std::string(UserDefault::kFileName) + ".corrupt")));
    }
}

TEST_F(UserDefaultTest, StaleTempFileOfAGoneWriterIsRemoved)
{
    // A pid that is surely not running: a child that has already been reaped.
    const pid_t child = ::fork();
    // _exit leaves at once, so the child does not run the exit handlers or flush the stream
    // buffers it inherited from the test program.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const fs::path stale = dir_ / (std::string(UserDefault::kFileName) + ".tmp" + std::to_string(child));
    // This process is still running, so a temporary file with its pid may be in use and has to be
    // spared.
    const fs::path live = dir_ / (std::string(UserDefault::kFileName) + ".tmp" + std::to_string(::getpid()));
    write(stale, "half");
    write(live, "half");
    store()->reload();
    // The key does not matter: the read makes the store open its folder, and the stale file must
    // be gone after that.
    store()->getIntegerForKey("x");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
}

// Whatever stands at the path that is not a regular file is never opened for reading, never
// waited on, never moved and never written: one line, and the store runs on the defaults.
TEST_F(UserDefaultTest, WhatIsNotARegularFileIsLeftAsItIsAndNeverWritten)
{
    // This file is the target of one of the links below. Following that link on a read would give
    // 5 for "good", and following it on a write would change soundText.
    const fs::path sound = dir_ / "elsewhere.txt";
    const std::string soundText = "# bridal settings 1\ngood=int:5\n";
    write(sound, soundText);
    struct Case {
        const char* name;
        bool (*make)(const fs::path& at, const fs::path& sound);  // false: not possible here
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& at, const fs::path&) { return ::mkfifo(at.c_str(), 0600) == 0; }},
        {"link to a sound settings file",
         [](const fs::path& at, const fs::path& settings) {
             fs::create_symlink(settings, at);
             return true;
         }},
        {"link to a device",
         [](const fs::path& at, const fs::path&) {
             fs::create_symlink("/dev/zero", at);
             return true;
         }},
        {"dangling link",
         [](const fs::path& at, const fs::path&) {
             fs::create_symlink("/nonexistent/settings", at);
             return true;
         }},
        {"folder", [](const fs::path& at, const fs::path&) { return fs::create_directory(at); }},
        {"device",
         [](const fs::path& at, const fs::path&) {
             return ::mknod(at.c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0;  // as root only
         }},
        {"unreadable file",
         [](const fs::path& at, const fs::path& settings) {
             // The copied file is sound, so the missing read permission is the only reason for the
             // store to reject it.
             fs::copy_file(settings, at);
             fs::permissions(at, fs::perms::none);
             return ::access(at.c_str(), R_OK) != 0;  // root reads it all the same
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a link and not what it points to, so the sound file survives the
        // cases that link to it.
        fs::remove_all(file());
        if (!c.make(file(), sound)) continue;
        struct stat before {};
        // lstat describes the entry itself. stat would follow the links and fail outright on the
        // dangling one.
        ASSERT_EQ(::lstat(file().c_str(), &before), 0);
        store()->reload();
        engine::LogCapture log;
        // The default of -1 differs both from the 5 in the sound file and from the built-in
        // default of 0.
        EXPECT_EQ(store()->getIntegerForKey("good", -1), -1);
        EXPECT_EQ(log.count("left as it is"), 1u);
        store()->setIntegerForKey("good", 7);
        EXPECT_EQ(store()->getIntegerForKey("good"), 7);  // in memory
        // The store still works in memory, but flush() has to report that nothing was saved. The
        // log count stays at one, so the refusal adds no second line.
        EXPECT_FALSE(store()->flush());
        EXPECT_EQ(log.count("left as it is"), 1u);
        struct stat after {};
        ASSERT_EQ(::lstat(file().c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(read(sound), soundText);
        // symlink_status looks at the entry itself. A plain exists() follows links and would miss
        // a dangling link that had been moved to the copy name.
        EXPECT_FALSE(
            fs::exists(fs::symlink_status(dir_ / (std::string(UserDefault::kFileName) + ".corrupt"))));
    }
}

// A corrupt file that cannot be set aside (every copy name taken, or link() failing) is never
// destroyed: it stays as it is and the store runs on the defaults without writing there.
TEST_F(UserDefaultTest, CorruptFileThatCannotBeSetAsideIsKept)
{
    const std::string base = dir_ / (std::string(UserDefault::kFileName) + ".corrupt");
    // Takes every name the store may use: the bare one for n = 1, then ".2" and so on up to the
    // limit.
    for (int n = 1; n <= UserDefault::kMaxSetAsideCopies; ++n)
        write(n == 1 ? base : base + "." + std::to_string(n), "copy " + std::to_string(n));
    struct Case {
        const char* name;
        int linkError;
    };
    // In the first case link() really runs and fails because each name exists. The other two free
    // the bare name, so the failure comes from linkFailure alone.
    const Case cases[] = {
        {"every copy name taken", 0}, {"no hard links here", EPERM}, {"too many links", EMLINK}};
    const std::string corrupt = "# bridal settings 1\ngood=int:5\nno equals\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.linkError != 0) fs::remove(base);  // a name is free: link() itself fails
        write(file(), corrupt);
        linkFailure = c.linkError;
        store()->reload();
        engine::LogCapture log;
        // The line good=int:5 is readable, and its value would be kept if the file could be set
        // aside. Here it is not used, so the store starts from the defaults.
        EXPECT_EQ(store()->getIntegerForKey("good"), 0);
        EXPECT_EQ(log.count("no copy of it can be set aside"), 1u);
        store()->setIntegerForKey("other", 1);
        EXPECT_FALSE(store()->flush());
        // Discards "other", which was never saved, before the next case begins.
        store()->reload();
        // The variable is shared by the whole program, so it has to be zero again before another
        // test needs a real link. The checks in this loop are non-fatal, so this line is reached
        // even when one fails.
        linkFailure = 0;
        EXPECT_EQ(read(file()), corrupt);
        // The store may not go past its limit by inventing one more name.
        EXPECT_FALSE(fs::exists(base + "." + std::to_string(UserDefault::kMaxSetAsideCopies + 1)));
        EXPECT_EQ(read(base + ".999"), "copy 999");
    }
}

// A writer killed at any point leaves the old file or the new one, never a torn
// one. The child rewrites every key with a new generation in a loop; the parent
// kills it after a varying number of flushes and reads the file back.
TEST_F(UserDefaultTest, KilledWriterLeavesAWholeFile)
{
    constexpr int kKeys = 8;
    // Eight values of 16 KiB make a file of more than 128 KiB, which gives the kill a fair chance
    // to land in the middle of a write.
    const std::string filler(std::size_t{16} * 1024, 'w');
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            // Every key gets the same generation before a single flush, so a whole file holds one
            // generation throughout. The bound ends the child even if the kill never comes.
            for (int gen = 1; gen < 100000; ++gen) {
                for (int k = 0; k < kKeys; ++k)
                    store()->setStringForKey("key" + std::to_string(k), std::to_string(gen) + filler);
                store()->setIntegerForKey("gen", gen);
                store()->flush();
                const char tick = 't';
                // The tick goes out after flush() has returned, so one tick read by the parent
                // means that at least one complete file has been written.
                if (::write(pipeFds[1], &tick, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // The parent has closed its own write end, so if the child dies early read() returns 0 and
        // the assertion fails instead of waiting forever.
        char tick = 0;
        // Waits for one to four ticks: round 0 waits for one and round 7 for four. The child keeps
        // writing meanwhile, so the kill falls at an arbitrary point of a later generation.
        for (int seen = 0; seen <= round % 4; ++seen)
            ASSERT_EQ(::read(pipeFds[0], &tick, 1), 1);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(pipeFds[0]);

        engine::LogCapture log;
        // The child changed only its own copy of memory, so its values can reach the parent
        // through the file alone. Without the reload the parent would answer from what it loaded
        // in the previous round.
        store()->reload();
        const int gen = store()->getIntegerForKey("gen");
        EXPECT_GE(gen, 1);
        // The generation read from the file decides what each key must hold, so a file mixing two
        // generations fails here even if every line parses.
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(store()->getStringForKey("key" + std::to_string(k)), std::to_string(gen) + filler);
        EXPECT_EQ(log.count("corrupt"), 0u);
    }
}

}  // namespace
