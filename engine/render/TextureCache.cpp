#include "engine/render/TextureCache.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/WorkerPool.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture2D.hpp"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// The first bytes of a file: enough for the PNG header and the chunks before the pixel data.
constexpr std::size_t kHeadBytes = 16 * 1024;

// Reads the start of `path` into `head` (resized to what it got); false (logged) when the file
// cannot be opened.
bool readHead(const std::string& path, std::vector<std::uint8_t>& head)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        logf(LogLevel::Warning, "textures", "cannot open \"%s\"", path.c_str());
        return false;
    }
    head.resize(kHeadBytes);
    // A file shorter than the buffer leaves head at its real length, so the header parser is never
    // given the zero padding as file data.
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    return true;
}

}  // namespace

// One picture decoding on a worker thread; the engine thread waits for it and takes the result.
struct TextureCache::DecodeJob {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    RefPtr<Image> image;
    std::string problem;  // the log line of a failure

    void run(const std::string& path, const std::string& what)
    {
        std::vector<std::uint8_t> bytes;
        std::string failure = readFile(path, FileKind::Picture, bytes);
        auto decoded = RefPtr<Image>::adopt(new Image());
        if (failure.empty()) failure = decoded->decodeWithoutLog(bytes.data(), bytes.size(), what);
        std::lock_guard lock(mutex);
        if (failure.empty()) image = std::move(decoded);
        problem = std::move(failure);
        done = true;
        doneChanged.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        doneChanged.wait(lock, [this] { return done; });
    }
};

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
    std::vector<std::uint8_t> head;
    if (!readHead(path, head)) return nullptr;
    int width = 0, height = 0;
    if (!Image::readPngSize(head.data(), head.size(), width, height)) {
        logf(LogLevel::Warning, "textures", "not a readable PNG: \"%s\"", fileOrPath.c_str());
        return nullptr;
    }
    if (batchDepth_ > 0 && GLContext::getCurrent()) {
        const Image::PngInfo info = Image::readPngInfo(head.data(), head.size());
        if (info.status == Image::PngInfo::Status::Known)
            return addPending(path, fileOrPath, info.width, info.height, info.hasAlpha);
        // Unusually long chunks before the pixels: decode it here.
    }
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    std::size_t bytes = 0;
    if (GLContext::getCurrent()) {
        // Decoded pictures are RGBA at most: four bytes a pixel.
        const std::size_t most = std::size_t(width) * std::size_t(height) * 4;
        if (!makeRoom(most)) {
            refuseOverBudget(path, fileOrPath, width, height, most);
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

Texture2D* TextureCache::addPending(const std::string& path, const std::string& what, int width, int height,
                                    bool hasAlpha)
{
    const PixelFormat format = hasAlpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * bytesPerPixel(format);
    if (!makeRoom(bytes)) {
        refuseOverBudget(path, what, width, height, bytes);
        return nullptr;
    }
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!texture->initPending(width, height, format, hasAlpha)) return nullptr;
    texture->setPath(path);
    auto job = std::make_shared<DecodeJob>();
    WorkerPool::shared().post([job, path, what] { job->run(path, what); });
    Texture2D* raw = texture.get();
    pending_.push_back(Pending{texture, path, std::move(job)});
    textures_.emplace(path, Entry{std::move(texture), bytes});
    used_ += bytes;
    return raw;
}

void TextureCache::refuseOverBudget(const std::string& path, const std::string& what, int width, int height,
                                    std::size_t bytes)
{
    // A scene asks for a picture every frame it wants it: one line per file says it all.
    if (!refusedOverBudget_.insert(path).second) return;
    logf(LogLevel::Warning, "textures",
         "\"%s\" (%dx%d, %zu MiB) does not fit in the texture budget of %zu MiB (%zu MiB held by "
         "textures in use); not loaded (said once for this file)",
         what.c_str(), width, height, bytes >> 20, budget_ >> 20, used_ >> 20);
}

void TextureCache::setMemoryBudget(std::size_t bytes)
{
    budget_ = bytes;
    refusedOverBudget_.clear();
}

void TextureCache::finish(Pending& pending)
{
    pending.job->wait();
    Texture2D* texture = pending.texture.get();
    texture->setLoadPending(false);
    const auto it = textures_.find(pending.path);
    // The texture may have been removed while decoding, and the path may even have been loaded
    // again since. Comparing the pointer keeps a failure from erasing that newer entry or
    // subtracting bytes twice.
    const bool cached = it != textures_.end() && it->second.texture.get() == texture;
    if (pending.job->image && texture->initWithImage(pending.job->image.get())) {
        // Lets go of the job's decoded picture now; otherwise finishAll() would hold on to it
        // until its whole list was done.
        pending.job->image.reset();
        return;
    }
    if (!pending.job->problem.empty()) logf(LogLevel::Warning, "image", "%s", pending.job->problem.c_str());
    // Sized but without pixels, it draws nothing; the next request reads the file again.
    if (cached) {
        used_ -= it->second.bytes;
        textures_.erase(it);
    }
}

void TextureCache::finishAll()
{
    // Finishing may not add loads, but take the list first all the same.
    std::vector<Pending> pending = std::move(pending_);
    pending_.clear();
    for (Pending& p : pending)
        finish(p);
}

void TextureCache::endBatch()
{
    // Only the outermost end finishes the loads: after two begins, the first end lowers the depth
    // to 1 and the second to 0. An end without a begin does nothing.
    if (batchDepth_ > 0 && --batchDepth_ == 0) finishAll();
}

void TextureCache::finishLoad(Texture2D* texture)
{
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->texture.get() != texture) continue;
        // The record is moved out before its slot is erased, because finish() still needs it. The
        // erase invalidates the loop's iterator, hence the return straight after.
        Pending pending = std::move(*it);
        pending_.erase(it);
        finish(pending);
        return;
    }
}

bool TextureCache::makeRoom(std::size_t bytes)
{
    // Testing bytes against the budget first keeps the unsigned subtraction from wrapping. With a
    // budget of 512 and a request for 600, budget_ - bytes would be a huge number.
    if (bytes <= budget_ && used_ <= budget_ - bytes) return true;
    removeUnusedTextures();
    return bytes <= budget_ && used_ <= budget_ - bytes;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    // Tries the key as a full path first and resolves it as a file name only on a miss. It loads
    // nothing.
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
    // Jobs are finished first so that none is left pending for an entry about to go. Textures that
    // nodes still hold live on, but no longer count towards used_.
    finishAll();
    textures_.clear();
    used_ = 0;
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that the cache's own reference is the last one.
        if (it->second.texture->getReferenceCount() == 1) {
            used_ -= it->second.bytes;
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
