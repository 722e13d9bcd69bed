/*
 * Resolves asset names to paths, reads whole files and writes files by replacement. Reads go
 * through fullPathForFilename(), which takes absolute paths as they are and tries other names
 * against the search roots in order. Writes take a full path and bypass the search; the data goes
 * to a temporary file that is renamed over the target, so readers see the old content or the new.
 * Failures are reported by empty results or false rather than by exceptions of this code's own.
 */
#include "engine/platform/FileUtils.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// stat follows symbolic links, so a link to a regular file counts, while folders and devices do
// not.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty path stays empty; adding a slash would turn it into the file system root.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// An environment variable that is set but empty counts as unset and falls through to the next
// choice.
std::string defaultWritablePath()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/bridal/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/bridal/";
    return "/tmp/bridal/";
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    searchPaths_.clear();
    for (std::string& p : paths)
        searchPaths_.push_back(withSlash(std::move(p)));
}

// Earlier roots win, so adding at the front lets a folder override files of the same name in the
// others.
void FileUtils::addSearchPath(std::string path, bool front)
{
    path = withSlash(std::move(path));
    if (front)
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    else
        searchPaths_.push_back(std::move(path));
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : std::string{};
    // Recorded before the search, so names that are never found are listed too; absolute paths
    // have returned already.
    if (recordLookups_) recordLookup(filename);
    for (const std::string& root : searchPaths_) {
        std::string candidate = root + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    // The working directory is tried only when no search paths are set. With paths set, a miss in
    // all of them is final.
    if (searchPaths_.empty() && isRegularFile(filename)) return filename;
    return {};
}

// Switching recording off also discards the names gathered so far, so read them first.
void FileUtils::setLookupRecording(bool enabled)
{
    recordLookups_ = enabled;
    if (!enabled) {
        std::lock_guard lock(lookupMutex_);
        lookedUp_.clear();
    }
}

std::vector<std::string> FileUtils::getLookedUpNames() const
{
    std::lock_guard lock(lookupMutex_);
    return {lookedUp_.begin(), lookedUp_.end()};
}

void FileUtils::recordLookup(const std::string& filename) const
{
    std::lock_guard lock(lookupMutex_);
    lookedUp_.insert(filename);
}

// A check on the text alone, with no file access. It refuses empty names, absolute paths, embedded
// NUL bytes, which would cut the name short in C calls, and any ".." component. "fx/../a.png" is
// refused, while "a..b.png" passes because no whole component equals "..".
bool FileUtils::isSafeAssetReference(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Without a further slash, find() gives npos and min() turns it into the name's length.
        // The last component is then still checked, and start moves past the end to stop the loop.
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    return !fullPathForFilename(filename).empty();
}

// An empty result can mean a missing file, a read error or a file that really is empty; only the
// log tells them apart.
std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const
{
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        logf(LogLevel::Warning, "files", "file not found: \"%s\" (searched %zu asset paths)",
             filename.c_str(), searchPaths_.size());
        return {};
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        logf(LogLevel::Warning, "files", "cannot open \"%s\"", path.c_str());
        return {};
    }
    // Read straight into a buffer sized from the file, then on in chunks in case it grew.
    std::vector<std::uint8_t> data;
    // The size is just a hint: if it is unavailable or zero, the buffer starts empty and the chunk
    // loop reads everything.
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = std::fread(data.data(), 1, data.size(), f);
    // A full buffer does not prove the end of the file, so reading continues until fread returns
    // nothing. A short count means the end or an error, and there is nothing more to fetch.
    if (used == data.size()) {
        std::uint8_t chunk[65536];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(used), chunk, chunk + n);
            used += n;
        }
    }
    // Cuts off the unread tail when the file turned out shorter than its reported size.
    data.resize(used);
    // The error flag must be read before fclose, which ends the stream's life.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        logf(LogLevel::Warning, "files", "read error in \"%s\"", path.c_str());
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    const std::vector<std::uint8_t> data = getDataFromFile(filename);
    return {data.begin(), data.end()};
}

std::string FileUtils::getWritablePath() const
{
    // The default is chosen on first need and kept. The directory is created on each call, so one
    // deleted in the meantime comes back; if that fails, the path is still returned.
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!createDirectories(writablePath_))
        logf(LogLevel::Error, "files", "cannot create the writable directory \"%s\"", writablePath_.c_str());
    return writablePath_;
}

// Creates nothing yet; getWritablePath() does that. An empty path brings back the default.
void FileUtils::setWritablePath(std::string path) { writablePath_ = withSlash(std::move(path)); }

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const
{
    const bool ok = writeFileAtomically(fullPath, data.data(), data.size());
    if (!ok) logf(LogLevel::Error, "files", "cannot write \"%s\"", fullPath.c_str());
    const std::string root = getWritablePath();
    // The trace holds paths relative to the writable root: with root "/data/", "/data/save/a.txt"
    // is recorded as "save/a.txt". Paths elsewhere are recorded whole.
    const std::string relative = fullPath.rfind(root, 0) == 0 ? fullPath.substr(root.size()) : fullPath;
    Trace::emit("file", {{"path", relative}, {"ok", ok}});
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const
{
    return writeDataToFile(std::vector<std::uint8_t>(text.begin(), text.end()), fullPath);
}

bool createDirectories(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false when the folder already exists, so the outcome is judged by
    // whether a directory is there afterwards.
    return std::filesystem::is_directory(path, ec);
}

// The parent directory must already exist. On a false return, the target keeps its former content.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    // Replacing by rename is for regular files: a device, FIFO, socket, folder or symbolic link
    // at the target would be swapped for a plain file (a screenshot aimed at /dev/null would
    // replace the device node), so such a target is refused.
    struct stat target {};
    // lstat looks at the link itself rather than what it points to. A target that does not exist
    // passes.
    if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        logf(LogLevel::Error, "files", "not writing \"%s\": it exists and is not a regular file",
             path.c_str());
        return false;
    }
    // The temporary file sits beside the target because rename cannot cross file systems. The
    // process id keeps two processes from sharing one temporary name.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t written = 0;
    // write may accept fewer bytes than asked, so the loop resumes at the offset reached; an
    // interrupted call is retried.
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Comes after the data was synced; otherwise a crash could leave the final name pointing at
    // incomplete content.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with its directory.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent, which means the current directory. The file is already
    // in place, so failing to open the directory does not change the result.
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
