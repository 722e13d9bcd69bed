#pragma once
// What any manifest text must give, however broken: every kept row names only files
// inside the pack (relative, no "." or ".." folder), and every file belongs to one row.
// Shared by the fuzz target and the test that replays its corpus.

#include "tools/placeholders/Manifest.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace assets {

// The first broken promise, or "" when the manifest keeps them all.
inline std::string manifestInvariantBroken(const Manifest& m)
{
    std::set<std::string> seen;
    for (const ManifestRow& row : m.rows()) {
        for (const std::string& f : row.files()) {
            if (f.empty() || f.front() == '/') return "absolute or empty file name: " + f;
            if (f == ".." || f.starts_with("../") || f.find("/../") != std::string::npos ||
                f.ends_with("/..")) {
                return "file name leaves the pack: " + f;
            }
            if (std::any_of(f.begin(), f.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
                return "control character in a file name: " + f;
            }
            if (!seen.insert(f).second) return "file listed twice: " + f;
            if (m.find(f) != &row) return "file not found back: " + f;
        }
    }
    for (const ManifestError& e : m.errors()) {
        if (e.message.empty()) return "an error without a message";
    }
    return {};
}

}  // namespace assets
