#include "engine/render/TextureCache.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Texture2D.hpp"

#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Width and height from a PNG's IHDR chunk; false when the data is not a PNG.
bool readPngSize(const std::vector<std::uint8_t>& data, int& width, int& height)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (data[static_cast<std::size_t>(i)] != signature[i]) return false;
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
               (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

TextureCache* TextureCache::getInstance()
{
    static TextureCache instance;
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& fileOrPath)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileOrPath);
    if (path.empty()) {
        logf(LogLevel::Warning, "textures", "image not found: \"%s\"", fileOrPath.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    int width = 0, height = 0;
    if (!readPngSize(FileUtils::getInstance()->getDataFromFile(path), width, height)) {
        logf(LogLevel::Warning, "textures", "not a readable PNG: \"%s\"", fileOrPath.c_str());
        return nullptr;
    }
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    texture->initWithSize(width, height);
    texture->setPath(path);
    Texture2D* raw = texture.get();
    textures_.emplace(path, std::move(texture));
    return raw;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(key);
        it = textures_.find(path);
    }
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

}  // namespace engine
