#pragma once
// Whether two paths name one file, for keeping a run's outputs off its inputs and off each other.

#include <string>

namespace host {

class FileIdentity {
  public:
    // Where both exist, the same device and inode (so hard links, symbolic links and "a/../b"
    // spellings are seen through); otherwise the same path once made absolute and resolved as
    // far as it exists.
    static bool same(const std::string& a, const std::string& b);
};

}  // namespace host
