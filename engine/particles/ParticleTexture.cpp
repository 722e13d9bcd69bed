/*
 * Picks the picture for a particle description by trying sources in a fixed order: the named file
 * beside the description, the same name in the search paths, then the image bytes carried in the
 * description. Files go through the shared texture cache, while embedded images are decoded into a
 * new texture on each call. Every failure ends in a null result after a log line, so callers must
 * accept null.
 */
#include "engine/particles/ParticleTexture.hpp"

#include "engine/core/Log.hpp"
#include "engine/particles/ParticleDescription.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {
namespace {

// The texture file's full path: beside the description, else in the search paths; "" when neither.
std::string texturePath(const std::string& name, const std::string& descriptionPath)
{
    if (name.empty()) return {};
    FileUtils* files = FileUtils::getInstance();
    // The slash stays in the prefix: "fx/smoke.plist" naming "dot.png" tries "fx/dot.png" first. A
    // description path without a slash goes straight to the plain lookup.
    const std::size_t slash = descriptionPath.rfind('/');
    if (slash != std::string::npos) {
        std::string beside = files->fullPathForFilename(descriptionPath.substr(0, slash + 1) + name);
        if (!beside.empty()) return beside;
    }
    return files->fullPathForFilename(name);
}

// Builds a texture outside the cache; the description path serves only to name the image in log
// lines. Returns null if the bytes cannot be decoded.
RefPtr<Texture2D> textureFromImageBytes(const std::vector<std::uint8_t>& bytes,
                                        const std::string& descriptionPath)
{
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    const std::string what = "the image inside \"" + descriptionPath + "\"";
    if (GLContext::getCurrent()) {
        auto image = RefPtr<Image>::adopt(new Image());
        if (!image->initWithImageData(bytes.data(), bytes.size(), what) ||
            !texture->initWithImage(image.get()))
            return nullptr;  // the image has logged why
    } else {
        // With no GL context there is nothing to upload pixels to, so the texture gets just the
        // dimensions from the PNG header. This branch accepts PNG data alone.
        int width = 0, height = 0;
        if (!Image::readPngSize(bytes.data(), bytes.size(), width, height)) {
            logf(LogLevel::Warning, "particles", "%s is not a readable PNG; the particles draw untextured",
                 what.c_str());
            return nullptr;
        }
        texture->initWithSize(width, height);
    }
    return texture;
}

}  // namespace

RefPtr<Texture2D> loadParticleTexture(const ParticleDescription& description,
                                      const std::string& descriptionPath)
{
    // The name is checked before any lookup, so a refused one never reaches the file system. An
    // empty name skips the check, because isSafeAssetReference() rejects empty names and the
    // warning would be misleading. A refused name still leaves the embedded image usable.
    if (!description.textureFileName.empty() &&
        !FileUtils::isSafeAssetReference(description.textureFileName)) {
        logf(LogLevel::Warning, "particles",
             "\"%s\": texture \"%s\" names a file outside the asset folder; not read",
             descriptionPath.c_str(), description.textureFileName.c_str());
        return description.textureImage.empty()
                   ? nullptr
                   : textureFromImageBytes(description.textureImage, descriptionPath);
    }
    const std::string path = texturePath(description.textureFileName, descriptionPath);
    if (!path.empty()) {
        if (Texture2D* cached = TextureCache::getInstance()->addImage(path)) return RefPtr<Texture2D>(cached);
        // The cache has logged the unreadable file; the embedded image may still serve.
        if (description.textureImage.empty()) return nullptr;
    }
    // Reached when no file was found, or when one was found but could not be loaded.
    if (!description.textureImage.empty())
        return textureFromImageBytes(description.textureImage, descriptionPath);
    // Both sources are exhausted here; the two messages tell a description that names nothing from
    // one whose file is missing.
    if (description.textureFileName.empty()) {
        logf(LogLevel::Warning, "particles",
             "\"%s\" names no texture and carries no image; the particles draw untextured",
             descriptionPath.c_str());
    } else {
        logf(LogLevel::Warning, "particles",
             "\"%s\": texture \"%s\" not found and no image inside; the particles draw untextured",
             descriptionPath.c_str(), description.textureFileName.c_str());
    }
    return nullptr;
}

}  // namespace engine
