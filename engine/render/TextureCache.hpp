#pragma once
// Textures by file: one texture per full path, shared by every node that shows it.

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

  private:
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
