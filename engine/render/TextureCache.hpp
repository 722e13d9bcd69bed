#pragma once
// Textures by file: one texture per full path, shared by every node that shows it.
//
// Memory budget: the decoded pixels of the cache's textures (what their upload holds) stay within
// getMemoryBudget() bytes, 512 MiB unless set. A load that would pass the budget first purges the
// textures no node holds any more; if it still does not fit, it fails with one line naming the
// file, as a file that cannot be decoded does. Logic-only textures (no GL context) hold no pixels.

#include "engine/core/Ref.hpp"

#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;

class TextureCache {
  public:
    static TextureCache* getInstance();

    // The texture of a file (name looked up through FileUtils, or an absolute path).
    // nullptr, with one log line naming the file, when it is missing or cannot be decoded.
    Texture2D* addImage(const std::string& fileOrPath);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Drops textures that no node holds any more.
    void removeUnusedTextures();
    std::size_t size() const { return textures_.size(); }

    static constexpr std::size_t kDefaultMemoryBudget = std::size_t{512} << 20;
    std::size_t getMemoryBudget() const { return budget_; }
    void setMemoryBudget(std::size_t bytes) { budget_ = bytes; }
    // The bytes of decoded pixels the cache's textures hold now.
    std::size_t getMemoryUsed() const { return used_; }

  private:
    struct Entry {
        RefPtr<Texture2D> texture;
        std::size_t bytes = 0;
    };
    // Whether `bytes` more fit, after purging unused textures if they do not at first.
    bool makeRoom(std::size_t bytes);

    std::unordered_map<std::string, Entry> textures_;
    std::size_t budget_ = kDefaultMemoryBudget;
    std::size_t used_ = 0;
};

}  // namespace engine
