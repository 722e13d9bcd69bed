#pragma once
// Textures by file: one texture per full path, shared by every node that shows it.
//
// Memory budget: the decoded pixels of the cache's textures (what their upload holds) stay within
// getMemoryBudget() bytes, 512 MiB unless set. A load that would pass the budget first purges the
// textures no node holds any more; if it still does not fit, it fails with one line naming the
// file, as a file that cannot be decoded does. Logic-only textures (no GL context) hold no pixels.
//
// Batched loads: between beginBatch() and endBatch() (the director opens a batch for each frame's
// update and closes it before the frame is drawn) a picture is not decoded where it is asked for.
// Its texture comes back at once, sized, with its format and alpha known from the file's header,
// and the file is decoded on a worker thread (WorkerPool), so a new scene's pictures decode side
// by side. endBatch() waits for them and uploads them in the order they were asked for, writing
// the log line of any that failed then (a failed texture keeps its size and draws nothing, and the
// next request reads the file again). A draw of a texture still decoding finishes it first. So
// every frame is drawn with all its pictures, and a headless run stays byte for byte the same.

#include "engine/core/Ref.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // A new budget; files refused under the old one are logged again when refused anew.
    void setMemoryBudget(std::size_t bytes);
    // The bytes of decoded pixels the cache's textures hold now.
    std::size_t getMemoryUsed() const { return used_; }

    // Batches nest; loads decode on worker threads while one is open (see above).
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    // Waits for a texture still decoding and uploads it (nothing for any other texture).
    void finishLoad(Texture2D* texture);
    std::size_t getPendingCount() const { return pending_.size(); }

  private:
    struct Entry {
        RefPtr<Texture2D> texture;
        std::size_t bytes = 0;
    };
    struct DecodeJob;
    struct Pending {
        RefPtr<Texture2D> texture;
        std::string path;
        std::shared_ptr<DecodeJob> job;
    };

    // Whether `bytes` more fit, after purging unused textures if they do not at first.
    bool makeRoom(std::size_t bytes);
    // Logs that `path` does not fit in the budget, the first time only.
    void refuseOverBudget(const std::string& path, const std::string& what, int width, int height,
                          std::size_t bytes);
    Texture2D* addPending(const std::string& path, const std::string& what, int width, int height,
                          bool hasAlpha);
    void finish(Pending& pending);
    void finishAll();

    std::unordered_map<std::string, Entry> textures_;
    std::unordered_set<std::string> refusedOverBudget_;  // files whose refusal was logged
    std::size_t budget_ = kDefaultMemoryBudget;
    std::size_t used_ = 0;
    int batchDepth_ = 0;
    std::vector<Pending> pending_;  // in the order they were asked for
};

}  // namespace engine
