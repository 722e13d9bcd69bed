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
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    if (GLContext::getCurrent()) {
        auto image = RefPtr<Image>::adopt(new Image());
        if (!image->initWithImageFile(path) || !texture->initWithImage(image.get()))
            return nullptr;  // logged
    } else {
        // Logic-only: the size from the header is all a texture needs, so only the
        // header is read.
        if (!Image::checkFileSize(path, fileOrPath)) return nullptr;
        std::uint8_t head[Image::kPngHeaderBytes];
        const long got = readHead(path, head);
        if (got < 0) return nullptr;
        int width = 0, height = 0;
        if (!Image::readPngSize(head, static_cast<std::size_t>(got), width, height)) {
            logf(LogLevel::Warning, "textures", "not a readable PNG: \"%s\"", fileOrPath.c_str());
            return nullptr;
        }
        texture->initWithSize(width, height);
    }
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
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
