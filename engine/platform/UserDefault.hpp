#pragma once
// The persistent key-value settings store.
//
// Values live in memory and are written to "UserDefault.txt" in the writable
// directory by flush(), when the application enters the background and when the
// process exits normally; a set without a flush is lost only if the process is
// killed. Every write is atomic (temp file, fsync, rename): a reader finds the old
// file or the new one, never a torn one.
//
// File format (UTF-8 text, one entry per line, sorted by key):
//     # bridal settings 1
//     <key>=<type>:<value>
// <type> is int, bool, float, double or string. Keys and string values may hold
// any bytes; backslash, line breaks, tabs, other control bytes and (in keys) '='
// are escaped as \\ \n \r \t \xHH \=. Numbers are written in their shortest exact
// form. A file that does not read back (bad header, bad line, missing final line
// break, larger than kMaxFileBytes) is reported with one log line, set aside as
// "UserDefault.txt.corrupt" (or ".corrupt.2", ".3", ... when earlier copies are there: each is
// kept), and replaced by a fresh file holding whatever entries could still be read. A leading
// UTF-8 byte-order mark and CR LF line ends are read as if they were not there.
//
// What must not be replaced is never written over: when the path holds anything but a regular
// file (a link, folder, FIFO or device; none is opened for reading or waited on), when the file
// cannot be read, or when a corrupt file cannot be set aside (kMaxSetAsideCopies copies there
// already, or a filesystem without hard links), one log line says so and the store runs on the
// defaults for the rest of the run, in memory only: flush() then reports false for its changes.
//
// Absent keys read as the given default (0, false, 0.0, "" unless one is passed).
// A value stored as another type is converted where that makes sense (numbers and
// bools among each other, numeric text); otherwise the default is returned.
// Every set reports a "settings" trace event {op: set, key, type, value}; every
// flush reports {op: flush, ok}. Thread-safe.

#include "engine/platform/FileUtils.hpp"

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class UserDefault {
  public:
    static constexpr const char* kFileName = "UserDefault.txt";
    // A settings file holds a few hundred short entries; anything this large is not one.
    static constexpr std::size_t kMaxFileBytes = maxReadBytes(FileKind::Settings);
    // "<file>.corrupt" and ".corrupt.2" up to this number.
    static constexpr int kMaxSetAsideCopies = 999;

    static UserDefault* getInstance();
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    // Every key the store holds, in sorted order.
    std::vector<std::string> getKeys();
    void deleteValueForKey(const std::string& key);

    // Writes the store when it has changes. True when the file is up to date.
    bool flush();

    // Forgets unsaved changes and reads the file again from the writable directory
    // as it is now (tests point FileUtils at a temp directory, then reload).
    void reload();
    // The file the store reads and writes.
    std::string getFilePath();

    using Value = std::variant<int, bool, float, double, std::string>;

  private:
    UserDefault() = default;

    void loadLocked();
    std::optional<Value> lookup(const std::string& key);
    void set(const std::string& key, Value value);
    bool writeLocked();

    std::mutex mutex_;
    std::map<std::string, Value> values_;
    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool fileWritable_ = true;  // false while the file at path_ must be left as it is
};

}  // namespace engine
