/*
 * Converts the pack's record between its text form and a map of entries. Writing leaves out the
 * map key, and parsing takes the first file on each line as the key, so an entry keeps its name
 * through a round trip only if it was stored under the name of its first file.
 */
#include "tools/placeholders/PackIndex.hpp"

namespace assets {
namespace {

constexpr std::string_view kHeader = "# placeholder pack index 1";

// Empty fields are kept: a line ending in a tab gives an empty last field, and an empty line gives
// one empty field, which parse then drops.
std::vector<std::string> splitTabs(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos <= line.size()) {
        std::size_t end = line.find('\t', pos);
        if (end == std::string_view::npos) end = line.size();
        fields.emplace_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    return fields;
}

}  // namespace

PackIndex PackIndex::parse(std::string_view text)
{
    PackIndex index;
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            if (line != kHeader) return {};  // another format: start afresh
            first = false;
            continue;
        }
        std::vector<std::string> fields = splitTabs(line);
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) continue;
        IndexEntry entry{fields[0], {fields.begin() + 1, fields.end()}};
        // std::move is only a cast, so the key is still intact when it is copied into the map. If
        // a name occurs twice, the later line wins.
        index.entries_[entry.files.front()] = std::move(entry);
    }
    return index;
}

std::string PackIndex::serialise() const
{
    std::string text(kHeader);
    text += '\n';
    for (const auto& [name, entry] : entries_) {
        text += entry.hash;
        for (const std::string& f : entry.files)
            text += '\t' + f;
        text += '\n';
    }
    return text;
}

const IndexEntry* PackIndex::find(std::string_view name) const
{
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace assets
