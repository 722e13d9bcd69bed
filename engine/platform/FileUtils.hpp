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

// What a file is read as. Each kind has its own size cap, far above any real file of that kind,
// so a huge or endless file is refused before it is read.
enum class FileKind { Picture, Atlas, Skeleton, Particles, Font, Settings, Script, Trace, Manifest };

struct FileCap {
    FileKind kind;
    const char* description;  // what a log line calls such a file
    std::uint64_t maxBytes;   // the largest file of the kind that is read at all
};
inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
inline constexpr FileCap kFileCaps[] = {
    {FileKind::Picture, "image file", 64 * kMiB},
    {FileKind::Atlas, "atlas", 8 * kMiB},
    {FileKind::Skeleton, "skeleton file", 32 * kMiB},
    {FileKind::Particles, "particle description", 16 * kMiB},
    {FileKind::Font, "font file", 32 * kMiB},
    {FileKind::Settings, "settings file", 16 * kMiB},
    {FileKind::Script, "script", 16 * kMiB},
    {FileKind::Trace, "trace file", 1024 * kMiB},
    {FileKind::Manifest, "manifest file", 4 * kMiB},
};
constexpr const FileCap& fileCap(FileKind kind)
{
    for (const FileCap& cap : kFileCaps)
        if (cap.kind == kind) return cap;
    return kFileCaps[0];
}
constexpr std::uint64_t maxReadBytes(FileKind kind) { return fileCap(kind).maxBytes; }

// Whether the file at `path` may be read as `kind`, from its metadata alone (nothing is opened):
// "" when it is a regular file within the kind's cap, else one line naming the file and what is
// wrong (missing, not a regular file, too large).
std::string checkRegularFile(const std::string& path, FileKind kind);
// Reads the whole of the file at `path` into `bytes` through readRegularFile with the kind's cap,
// after following links to the file they name: a FIFO, device, socket or folder is refused
// without being opened for reading or waited on, a file larger than the cap before any of it is
// read, one that grows past it while it is read as soon as it does. Returns "" on success, else
// one line naming the file and what is wrong; it logs nothing, so it serves worker threads and
// tools alike.
std::string readFile(const std::string& path, FileKind kind, std::vector<std::uint8_t>& bytes);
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

    // The whole file, read as readRegularFile does with the cap of `kind`; empty when it is
    // missing, unreadable, not a regular file or too large (one log line naming it).
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename, FileKind kind) const;
    std::string getStringFromFile(const std::string& filename, FileKind kind) const;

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
