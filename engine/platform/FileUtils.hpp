#pragma once
// File access for assets and the writable directory.
// Relative names are looked up in the search paths in order (the asset root first);
// absolute paths are used unchanged. Lookups that fail answer "" / false / empty,
// never throw. Readable from any thread; configure it before starting threads.

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing file, or "" when no search path holds it.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path.front() == '/'; }
    // Whether a file name read from inside an asset file (an atlas page, a particle texture) may be
    // looked up: relative, and with no ".." part, so it resolves inside the search paths and can
    // never name a file elsewhere on the machine.
    static bool isSafeAssetReference(std::string_view name);

    // The whole file; empty when it is missing or unreadable (one log line).
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // The writable directory: created on first use, always ends with '/'.
    std::string getWritablePath() const;
    void setWritablePath(std::string path);

    // Writes atomically (a temp file beside the target, flushed, then renamed) so a
    // crash leaves the old file or the new one, never a torn one. Reports a "file"
    // trace event with the path relative to the writable directory and the outcome.
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    // Asset reports: while recording, every relative name looked up is remembered, found or
    // not, so a run can tell which assets it asked for. Off by default.
    void setLookupRecording(bool enabled);
    std::vector<std::string> getLookedUpNames() const;

  private:
    void recordLookup(const std::string& filename) const;

    bool recordLookups_ = false;
    mutable std::mutex lookupMutex_;
    mutable std::set<std::string> lookedUp_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
};

// Creates `path` and its parents; true when it exists as a directory afterwards.
bool createDirectories(const std::string& path);
// Writes to `path` through a temp file, fsync and rename. No trace; the one log line is for a
// target that exists and is not a regular file (a device, FIFO, folder or link), which is refused.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

}  // namespace engine
