#include "engine/render/TextureCache.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// Reads the PNG header at the start of `path` into `head`; how many bytes it got,
// or -1 (logged) when the file cannot be opened.
long readHead(const std::string& path, std::uint8_t (&head)[Image::kPngHeaderBytes])
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        logf(LogLevel::Warning, "textures", "cannot open \"%s\"", path.c_str());
        return -1;
    }
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return static_cast<long>(got);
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
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.texture.get();
    // The header gives the size, so neither path decodes before it knows what the picture needs.
    if (!Image::checkFileSize(path, fileOrPath)) return nullptr;
    std::uint8_t head[Image::kPngHeaderBytes];
    const long got = readHead(path, head);
    if (got < 0) return nullptr;
    int width = 0, height = 0;
    if (!Image::readPngSize(head, static_cast<std::size_t>(got), width, height)) {
        logf(LogLevel::Warning, "textures", "not a readable PNG: \"%s\"", fileOrPath.c_str());
        return nullptr;
    }
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    std::size_t bytes = 0;
    if (GLContext::getCurrent()) {
        // Decoded pictures are RGBA at most: four bytes a pixel.
        const std::size_t most = std::size_t(width) * std::size_t(height) * 4;
        if (!makeRoom(most)) {
            logf(LogLevel::Warning, "textures",
                 "\"%s\" (%dx%d, %zu MiB) does not fit in the texture budget of %zu MiB (%zu MiB held by "
                 "textures in use); not loaded",
                 fileOrPath.c_str(), width, height, most >> 20, budget_ >> 20, used_ >> 20);
            return nullptr;
        }
        auto image = RefPtr<Image>::adopt(new Image());
        if (!image->initWithImageFile(path) || !texture->initWithImage(image.get()))
            return nullptr;  // logged
        bytes = std::size_t(texture->getPixelsWide()) * std::size_t(texture->getPixelsHigh()) *
                bytesPerPixel(texture->getPixelFormat());
    } else {
        // Logic-only: the size from the header is all a texture needs.
        texture->initWithSize(width, height);
    }
    texture->setPath(path);
    Texture2D* raw = texture.get();
    textures_.emplace(path, Entry{std::move(texture), bytes});
    used_ += bytes;
    return raw;
}

bool TextureCache::makeRoom(std::size_t bytes)
{
    if (bytes <= budget_ && used_ <= budget_ - bytes) return true;
    removeUnusedTextures();
    return bytes <= budget_ && used_ <= budget_ - bytes;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(key);
        it = textures_.find(path);
    }
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.texture.get() == texture) {
            used_ -= it->second.bytes;
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
    used_ = 0;
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture->getReferenceCount() == 1) {
            used_ -= it->second.bytes;
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
