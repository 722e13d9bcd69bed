#pragma once
// The pack's record of what it holds: for each manifest row (by name) the hash of the
// row and of the generator that made it, and the files it wrote. A row whose hash is
// unchanged and whose files all exist is not made again.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

struct IndexEntry {
    std::string hash;
    std::vector<std::string> files;

    bool operator==(const IndexEntry&) const = default;
};

class PackIndex {
  public:
    // One line per row: hash, then the files, tab-separated. Unknown or broken lines are
    // dropped (their rows are simply made again).
    static PackIndex parse(std::string_view text);
    std::string serialise() const;

    const IndexEntry* find(std::string_view name) const;
    void set(const std::string& name, IndexEntry entry) { entries_[name] = std::move(entry); }
    const std::map<std::string, IndexEntry, std::less<>>& entries() const { return entries_; }

    bool operator==(const PackIndex&) const = default;

  private:
    std::map<std::string, IndexEntry, std::less<>> entries_;
};

}  // namespace assets
