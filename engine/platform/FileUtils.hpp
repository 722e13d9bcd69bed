#pragma once
// File access for assets and the writable directory.
// Relative names are looked up in the search paths in order (the asset root first);
// absolute paths are used unchanged. Lookups that fail answer "" / false / empty,
// never throw. Readable from any thread; configure it before starting threads.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which file a path named when it was written or read: equal identities are the same file, of
// the same size.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What readRegularFile found at a path.
enum class FileReadStatus {
    Ok,
    Missing,     // nothing at the path
    NotRegular,  // a link, folder, FIFO, socket or device: never opened for reading or waited on
    TooLarge,    // a regular file above the cap: not read
    Failed,      // could not be opened or read (errno tells why)
};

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

    // The writable directory: an absolute path that always ends with '/'. A relative path given
    // to setWritablePath is resolved against the working directory once, when it is set, so a
    // later change of directory or a name joined onto it cannot move it. The first use after it
    // is set opens it: creates it and removes the temporary files that writers which no longer
    // run left there (removeStaleTemporaryFiles).
    std::string getWritablePath() const;
    void setWritablePath(std::string path);

    // Writes atomically (a temp file beside the target, flushed, then renamed) so a
    // crash leaves the old file or the new one, never a torn one. Reports a "file"
    // trace event with the path relative to the writable directory and the outcome.
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    // The bytes this process last wrote to `fullPath` with writeDataToFile, read back only while
    // the path still names that very file: a regular file, not reached through a link, of the same
    // device, inode and size. Empty, with one log line, when that write failed, when there was
    // none, or when the file has been replaced or changed since.
    std::vector<std::uint8_t> readBackWrittenFile(const std::string& fullPath) const;

    // Asset reports: while recording, every relative name looked up is remembered, found or
    // not, so a run can tell which assets it asked for. Off by default.
    void setLookupRecording(bool enabled);
    std::vector<std::string> getLookedUpNames() const;

  private:
    void recordLookup(const std::string& filename) const;
    void rememberWrite(const std::string& fullPath, const FileIdentity* written) const;

    bool recordLookups_ = false;
    mutable std::mutex lookupMutex_;
    mutable std::set<std::string> lookedUp_;
    std::vector<std::string> searchPaths_;
    mutable std::mutex writableMutex_;
    mutable std::string writablePath_;
    mutable bool writableOpened_ = false;
    mutable std::mutex writtenMutex_;
    mutable std::map<std::string, FileIdentity> written_;  // by full path, the last good write
};

// Creates `path` and its parents; true when it exists as a directory afterwards.
bool createDirectories(const std::string& path);

// Writes to `path` through a temporary file beside it, fsync and rename. The temporary file is
// "<path>.tmp<pid>.<16 random hex digits>", created exclusively and without following links, so
// nothing planted under any name can be written through; its pid lets a later run tell a writer
// that is gone. An existing target keeps its permission bits; a new one gets 0666 less the umask.
// No trace; the one log line is for a target that exists and is not a regular file (a device,
// FIFO, folder or link), which is refused. `written`, when given, receives the new file's identity.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         FileIdentity* written = nullptr);

// Reads `path` into `out` only when it is a regular file of at most `maxBytes`: a link, folder,
// FIFO or device is reported without being opened for reading, and the opened descriptor is
// checked again (no final link followed, no blocking open). `identity`, when given, receives the
// file read. No log line: the caller names the file in its own; on Failed errno says why.
FileReadStatus readRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                               FileIdentity* identity = nullptr);

// Removes from `folder` the temporary files of atomic writes ("<name>.tmp<pid>" and
// "<name>.tmp<pid>.<hex>") whose writing process no longer runs; files of live processes, this
// one included, and everything else are kept. Returns how many were removed.
std::size_t removeStaleTemporaryFiles(const std::string& folder);

}  // namespace engine
