#include "engine/platform/FileUtils.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string defaultWritablePath()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/bridal/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/bridal/";
    return "/tmp/bridal/";
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

std::string notRegular(const std::string& path, FileKind kind)
{
    return std::string(fileCap(kind).description) + " is not a regular file: " + quoted(path);
}

std::string tooLarge(const std::string& path, FileKind kind, std::uint64_t size)
{
    return std::string(fileCap(kind).description) + " too large (" + std::to_string(size) +
           " bytes; at most " + std::to_string(maxReadBytes(kind)) + "): " + quoted(path);
}

std::string cannotOpen(const std::string& path, FileKind kind, int error)
{
    return std::string("cannot open the ") + fileCap(kind).description + " " + quoted(path) + ": " +
           std::strerror(error);
}

// "" when `st` is a regular file within the cap of `kind`.
std::string checkStat(const struct stat& st, const std::string& path, FileKind kind)
{
    if (!S_ISREG(st.st_mode)) return notRegular(path, kind);
    if (static_cast<std::uint64_t>(st.st_size) > maxReadBytes(kind))
        return tooLarge(path, kind, static_cast<std::uint64_t>(st.st_size));
    return {};
}

}  // namespace

std::string checkRegularFile(const std::string& path, FileKind kind)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return cannotOpen(path, kind, errno);
    return checkStat(st, path, kind);
}

std::string readRegularFile(const std::string& path, FileKind kind, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    // A device or FIFO is never opened (opening one can block or act); the descriptor is checked
    // again, so what is read is what was checked even if the name changed in between.
    if (std::string problem = checkRegularFile(path, kind); !problem.empty()) return problem;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return cannotOpen(path, kind, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) st.st_mode = 0;
    if (std::string problem = checkStat(st, path, kind); !problem.empty()) {
        ::close(fd);
        return problem;
    }
    const std::uint64_t most = maxReadBytes(kind);
    // One byte more than the file's size is asked for, so a file that grew is seen.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > most) break;
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(most + 1, used * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return "read error in the " + std::string(fileCap(kind).description) + " " + quoted(path) + ": " +
                   std::strerror(error);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (used > most) {
        bytes.clear();
        return tooLarge(path, kind, used);
    }
    bytes.resize(used);
    return {};
}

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
    if (recordLookups_) recordLookup(filename);
    for (const std::string& root : searchPaths_) {
        std::string candidate = root + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    if (searchPaths_.empty() && isRegularFile(filename)) return filename;
    return {};
}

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

bool FileUtils::isSafeAssetReference(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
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

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename, FileKind kind) const
{
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        logf(LogLevel::Warning, "files", "file not found: \"%s\" (searched %zu asset paths)",
             filename.c_str(), searchPaths_.size());
        return {};
    }
    std::vector<std::uint8_t> data;
    if (const std::string problem = readRegularFile(path, kind, data); !problem.empty()) {
        logf(LogLevel::Warning, "files", "%s", problem.c_str());
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename, FileKind kind) const
{
    const std::vector<std::uint8_t> data = getDataFromFile(filename, kind);
    return {data.begin(), data.end()};
}

std::string FileUtils::getWritablePath() const
{
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!createDirectories(writablePath_))
        logf(LogLevel::Error, "files", "cannot create the writable directory \"%s\"", writablePath_.c_str());
    return writablePath_;
}

void FileUtils::setWritablePath(std::string path) { writablePath_ = withSlash(std::move(path)); }

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const
{
    const bool ok = writeFileAtomically(fullPath, data.data(), data.size());
    if (!ok) logf(LogLevel::Error, "files", "cannot write \"%s\"", fullPath.c_str());
    const std::string root = getWritablePath();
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
    return std::filesystem::is_directory(path, ec);
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size)
{
    // Replacing by rename is for regular files: a device, FIFO, socket, folder or symbolic link
    // at the target would be swapped for a plain file (a screenshot aimed at /dev/null would
    // replace the device node), so such a target is refused.
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        logf(LogLevel::Error, "files", "not writing \"%s\": it exists and is not a regular file",
             path.c_str());
        return false;
    }
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t written = 0;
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
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with its directory.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
