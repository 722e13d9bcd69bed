/*
 * Turns asset names into full paths, reads files whole under a size cap, and replaces files so
 * that a reader meets the old content or the new. Reading narrows step by step: a name is resolved
 * against the search paths, links are followed, and readRegularFile checks and reads the result.
 * Writing goes through writeFileAtomically, and the identity it reports is kept by path so that
 * readBackWrittenFile can later demand the same file. The lookup record, the writable path and the
 * written identities each have their own mutex; the search paths have none, so they must be set
 * before threads use them.
 */
#include "engine/platform/FileUtils.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Trace.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Follows links, so a link to a regular file counts; a folder, or a path that cannot be examined,
// answers false.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty path stays empty: a slash added to it would turn "nothing given" into the filesystem
// root.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Relative values of these variables are not used: the folder would move with the working
// directory.
std::string defaultWritablePath()
{
    // The one test on the first character rejects an empty value as well as a relative one, and
    // both fall through to the next choice.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/bridal/";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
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

// The error number is a parameter because building the text could change errno, and because
// readFile passes a fixed ENOENT.
std::string cannotOpen(const std::string& path, FileKind kind, int error)
{
    return std::string("cannot open the ") + fileCap(kind).description + " " + quoted(path) + ": " +
           std::strerror(error);
}

// "" when `st` is a regular file within the cap of `kind`.
std::string checkStat(const struct stat& st, const std::string& path, FileKind kind)
{
    if (!S_ISREG(st.st_mode)) return notRegular(path, kind);
    // The size is signed in the stat record and is cast so that it compares with the unsigned cap;
    // a file of exactly the cap passes.
    if (static_cast<std::uint64_t>(st.st_size) > maxReadBytes(kind))
        return tooLarge(path, kind, static_cast<std::uint64_t>(st.st_size));
    return {};
}

// Device and inode together name one file on the machine, since an inode number is unique only
// within its device.
FileIdentity identityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size)};
}

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kTemporaryTokenDigits = 16;

// Sixteen hex digits from the kernel's random source. Without it (no entropy yet at early boot)
// the clock and a counter stand in: the name is then guessable, but the exclusive create still
// never opens a file that is already there.
std::string randomToken()
{
    std::uint64_t bits = 0;
    // A short answer counts as a failure too, so the token is never built from partly filled bits.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        static std::atomic<std::uint64_t> counter{0};
        // The counter keeps two calls within one clock tick, perhaps from two threads, from
        // starting with the same bits.
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (++counter * 0x9E3779B97F4A7C15ull);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token(kTemporaryTokenDigits, '0');
    // Four bits make one digit, lowest first, so the sixteen digits use up all 64 bits: a value
    // ending in 0x2f starts the token with "f2".
    for (char& c : token) {
        c = kHex[bits & 0xf];
        bits >>= 4;
    }
    return token;
}

// The pid in a temporary file's name ("<name>.tmp<pid>" or "<name>.tmp<pid>.<hex>"), or 0 when
// the name is not one.
pid_t temporaryFileWriter(std::string_view name)
{
    // The last mark is the one that counts, because the target's own name may contain ".tmp".
    // "save.json.tmp4242.0123456789abcdef" has its mark at 9, leaving "4242.0123456789abcdef", and
    // gives 4242. A mark at 0 has no target name before it and is rejected.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    std::string_view rest = name.substr(mark + kTemporaryMark.size());
    const std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos) {
        // The token must have the exact length and the lower-case digits randomToken produces, so
        // a user's "notes.tmp12.txt" is not taken for a temporary file and deleted.
        const std::string_view token = rest.substr(dot + 1);
        if (token.size() != kTemporaryTokenDigits ||
            token.find_first_not_of("0123456789abcdef") != std::string_view::npos)
            return 0;
        rest = rest.substr(0, dot);
    }
    // Nine digits at most keep the sum below within a 32-bit pid: 999999999 fits, while ten digits
    // could overflow.
    if (rest.empty() || rest.size() > 9 || rest.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    pid_t pid = 0;
    for (const char c : rest)
        pid = pid * 10 + (c - '0');
    return pid;
}

}  // namespace

// Uses stat, which follows links, so the answer concerns the file that readFile would reach
// through the same path.
std::string checkRegularFile(const std::string& path, FileKind kind)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return cannotOpen(path, kind, errno);
    return checkStat(st, path, kind);
}

std::string readFile(const std::string& path, FileKind kind, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    // Links are followed to the file they name (an asset pack or a script may well be one); what
    // is read there is checked as readRegularFile checks it.
    std::string target = path;
    // readRegularFile refuses a link, so the path is resolved first. When that fails the path is
    // tried as given, and readRegularFile reports the reason. Messages keep the caller's path, not
    // the resolved one.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    switch (readRegularFile(target, static_cast<std::size_t>(maxReadBytes(kind)), bytes)) {
    case FileReadStatus::Ok:
        return {};
    case FileReadStatus::Missing:
        return cannotOpen(path, kind, ENOENT);
    case FileReadStatus::NotRegular:
        return notRegular(path, kind);
    case FileReadStatus::TooLarge: {
        // The status carries no size, so the file is looked at again just for the message; if it
        // has vanished meanwhile, the line says 0 bytes.
        struct stat st {};
        return tooLarge(path, kind,
                        ::stat(target.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0);
    }
    case FileReadStatus::Failed:
        break;
    }
    // errno still describes the failed call here, because readRegularFile restores it after
    // closing the descriptor.
    return std::string("cannot read the ") + fileCap(kind).description + " " + quoted(path) + ": " +
           std::strerror(errno);
}

FileUtils* FileUtils::getInstance()
{
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    searchPaths_.clear();
    // Lookups join root and name by plain concatenation, so each root must end with a slash before
    // it is stored.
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

// The first root holding the file wins: with "mods/" before "assets/", "a.png" comes from
// "mods/a.png" if that exists. Absolute names skip both the search and the record.
std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : std::string{};
    if (recordLookups_) recordLookup(filename);
    for (const std::string& root : searchPaths_) {
        std::string candidate = root + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    // The working directory serves as a root only while no search path is set; otherwise a stray
    // file there could hide a missing asset.
    if (searchPaths_.empty() && isRegularFile(filename)) return filename;
    return {};
}

void FileUtils::setLookupRecording(bool enabled)
{
    recordLookups_ = enabled;
    // Switching off also forgets the names, so they must be fetched with getLookedUpNames before
    // that.
    if (!enabled) {
        std::lock_guard lock(lookupMutex_);
        lookedUp_.clear();
    }
}

std::vector<std::string> FileUtils::getLookedUpNames() const
{
    std::lock_guard lock(lookupMutex_);
    // The set gives each name once, in sorted order, however often it was looked up.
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
    // Compares whole parts between slashes, so "a/../b" is refused at its second part while "a..b"
    // passes. The bound includes the size itself, so a trailing slash just yields a last empty
    // part.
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
    if (const std::string problem = readFile(path, kind, data); !problem.empty()) {
        logf(LogLevel::Warning, "files", "%s", problem.c_str());
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename, FileKind kind) const
{
    // Bytes are copied unchanged, zero bytes included. An empty file and one that could not be
    // read both give "", told apart only by the log line.
    const std::vector<std::uint8_t> data = getDataFromFile(filename, kind);
    return {data.begin(), data.end()};
}

std::string FileUtils::getWritablePath() const
{
    std::lock_guard lock(writableMutex_);
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    // Runs on each call, so a folder deleted during the run is made again. The path is returned
    // even when this fails, and a later write then reports its own error.
    if (!createDirectories(writablePath_)) {
        logf(LogLevel::Error, "files", "cannot create the writable directory \"%s\"", writablePath_.c_str());
    } else if (!writableOpened_) {
        // The cleanup runs once per configured path. The flag is set only after the folder exists,
        // so a failed creation leaves the cleanup to a later call.
        writableOpened_ = true;
        if (const std::size_t removed = removeStaleTemporaryFiles(writablePath_))
            logf(LogLevel::Info, "files",
                 "removed %zu temporary files left in \"%s\" by writers that were stopped", removed,
                 writablePath_.c_str());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(std::string path)
{
    if (!path.empty() && !isAbsolutePath(path)) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        if (ec)
            logf(LogLevel::Error, "files", "cannot resolve the writable directory \"%s\": %s", path.c_str(),
                 ec.message().c_str());
        else
            path = absolute.string();
    }
    std::lock_guard lock(writableMutex_);
    // An empty path stays empty here, which makes the next getWritablePath choose the default
    // again.
    writablePath_ = withSlash(std::move(path));
    writableOpened_ = false;
}

void FileUtils::rememberWrite(const std::string& fullPath, const FileIdentity* written) const
{
    std::lock_guard lock(writtenMutex_);
    if (written)
        written_[fullPath] = *written;
    else
        written_.erase(fullPath);
}

std::vector<std::uint8_t> FileUtils::readBackWrittenFile(const std::string& fullPath) const
{
    FileIdentity expected;
    {
        // The lock covers only the copy of the identity, so slow disk reads do not hold up other
        // threads' writes.
        std::lock_guard lock(writtenMutex_);
        const auto it = written_.find(fullPath);
        if (it == written_.end()) {
            logf(LogLevel::Warning, "files", "not reading \"%s\": this run has not written it",
                 fullPath.c_str());
            return {};
        }
        expected = it->second;
    }
    std::vector<std::uint8_t> data;
    FileIdentity found;
    // The recorded size is the cap, so a file that has grown is refused as too large; one that has
    // shrunk or been replaced fails the identity comparison.
    if (readRegularFile(fullPath, static_cast<std::size_t>(expected.size), data, &found) !=
            FileReadStatus::Ok ||
        found != expected) {
        logf(LogLevel::Warning, "files", "not reading \"%s\": it is no longer the file this run wrote",
             fullPath.c_str());
        return {};
    }
    return data;
}

// The target's folder must already exist, as the write does not create it. The map key is the
// exact path text, so readBackWrittenFile needs the same spelling.
bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const
{
    FileIdentity written;
    const bool ok = writeFileAtomically(fullPath, data.data(), data.size(), &written);
    rememberWrite(fullPath, ok ? &written : nullptr);
    if (!ok) logf(LogLevel::Error, "files", "cannot write \"%s\"", fullPath.c_str());
    const std::string root = getWritablePath();
    // Tests for the root as a prefix: with root "/data/bridal/", "/data/bridal/save/a.json" is
    // traced as "save/a.json". A path outside the root is traced whole.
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
    // Creation reports false for a folder that was already there, so the final state decides
    // instead. The error code overloads keep both calls from throwing.
    return std::filesystem::is_directory(path, ec);
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, FileIdentity* written)
{
    // Replacing by rename is for regular files: a device, FIFO, socket, folder or symbolic link
    // at the target would be swapped for a plain file (a screenshot aimed at /dev/null would
    // replace the device node), so such a target is refused.
    struct stat target {};
    const bool exists = ::lstat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        logf(LogLevel::Error, "files", "not writing \"%s\": it exists and is not a regular file",
             path.c_str());
        return false;
    }
    // Created with the target's own bits, the umask can only take some away (never is the new
    // content more open than the old); fchmod then puts them back. Where the filesystem cannot
    // (no permission bits there), the stricter mode stands and the write goes on.
    const mode_t mode = exists ? (target.st_mode & 0777) : 0666;
    constexpr int kAttempts = 16;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        temp = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "." + randomToken();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name already taken is worth another token; other errors, such as a missing
        // folder, would recur on each attempt.
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    const auto fail = [&] {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (exists) ::fchmod(fd, mode);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    // One write may take only part of the data, so the loop continues from where it stopped. A
    // size of 0 skips it and leaves an empty file. A result of 0 counts as failure, since retrying
    // might never end.
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail();
        done += static_cast<std::size_t>(n);
    }
    struct stat st {};
    // The content must be on disk before the rename, or a crash could leave the final name on
    // incomplete data. The identity is taken from the open descriptor and stays true afterwards,
    // because a rename keeps device and inode.
    if (::fsync(fd) != 0 || ::fstat(fd, &st) != 0) return fail();
    // The fail helper is not used from here on: the descriptor is already given up, and closing
    // its number again could hit a file another thread has just opened.
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (written) *written = identityOf(st);
    // The rename itself reaches the disk only with its directory.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part, so "." stands for its folder. Failure here does not
    // change the result, as the new file is already in place.
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

FileReadStatus readRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                               FileIdentity* identity)
{
    out.clear();
    // Looked at before it is opened: opening a device can act on it (a tape rewinds, a terminal
    // becomes the controlling one).
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0)
        return errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
    if (!S_ISREG(named.st_mode)) return FileReadStatus::NotRegular;
    if (static_cast<std::uintmax_t>(named.st_size) > maxBytes) return FileReadStatus::TooLarge;
    // Something swapped in since the look gets no wait (FIFO) and no follow (link).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) return FileReadStatus::NotRegular;
        return errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
    }
    // close may overwrite errno, which callers read after Failed, so it is saved around the call.
    const auto finish = [fd](FileReadStatus status) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return status;
    };
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return finish(FileReadStatus::Failed);
    // A different device or inode means the path was given to another file between the look and
    // the open, so the earlier checks do not apply to this one.
    if (!S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return finish(FileReadStatus::NotRegular);
    // One byte past the cap tells a file that grew beyond it while it was read.
    const std::size_t known = static_cast<std::size_t>(opened.st_size);
    // The spare byte also lets an unchanged file end without growing the buffer: 100 bytes under a
    // cap of 1000 get 101, the first read can fill 100 and the next returns 0.
    out.resize(std::min(maxBytes, known) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == out.size()) {
            // A full buffer of cap plus one byte proves the file too large, so reading stops.
            // Below that the buffer doubles, but never past cap plus one: with a cap of 1000, 101
            // becomes 202 and the last step is 1001.
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, out.size() * 2));
        }
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return finish(FileReadStatus::Failed);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > maxBytes) {
        out.clear();
        return finish(FileReadStatus::TooLarge);
    }
    out.resize(used);
    // The identity carries the count of bytes actually read, which differs from the size seen at
    // opening if the file changed in between.
    opened.st_size = static_cast<off_t>(used);
    if (identity) *identity = identityOf(opened);
    return finish(FileReadStatus::Ok);
}

std::size_t removeStaleTemporaryFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    const pid_t self = ::getpid();
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t writer = temporaryFileWriter(entry->d_name);
        // Names that are not temporary files give 0. Files with this process's own pid stay, since
        // another thread may be in the middle of writing one.
        if (writer <= 0 || writer == self) continue;
        struct stat st {};
        // Names are resolved against the open folder, so the check and the removal act in that
        // folder even if its path is renamed meanwhile. Links are not followed and are left alone.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        // Only a writer that surely no longer runs: a live one (or one this user may not signal)
        // keeps its file.
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace engine
