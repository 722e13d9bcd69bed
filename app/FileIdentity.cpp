/*
 * Compares two paths by device and inode when stat reaches both, else by their resolved spelling.
 */
#include "app/FileIdentity.hpp"

#include <filesystem>
#include <sys/stat.h>

namespace host {
namespace {

namespace fs = std::filesystem;

fs::path resolved(const std::string& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return fs::path(path).lexically_normal();
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

}  // namespace

bool FileIdentity::same(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    // stat follows symbolic links; an output not created yet fails here and goes to the comparison
    // of spellings.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolved(a) == resolved(b);
}

}  // namespace host
