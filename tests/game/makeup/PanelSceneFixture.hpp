#pragma once
// A panel dress-up scene on the placeholder asset pack, driven by touches through the input
// driver as a player would. Points come from the nodes' boxes, so the tests follow the layout
// rather than restate it. The launch handler's wide layout and choice arrays are in place.

#include "engine/audio/SimpleAudioEngine.hpp"
#include "engine/core/Trace.hpp"
#include "engine/input/InputDriver.hpp"
#include "engine/platform/FileUtils.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/Slot.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/GameFixture.hpp"
#include "game/makeup/PanelDressupScene.hpp"
#include "game/shell/Globals.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace makeuptest {

using engine::Sprite;
using engine::Vec2;

// The pack seen through a folder of links that leaves some files out and adds others (copies of
// a pack file under new names), put in place of the search paths for the object's life.
class PackVariant {
  public:
    PackVariant(const std::set<std::string>& without,
                const std::vector<std::pair<std::string, std::string>>& extra)
    {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            "bridal-pack-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const fs::directory_entry& e : fs::directory_iterator(BRIDAL_ASSET_PACK_DIR)) {
            const std::string file = e.path().filename().string();
            if (!without.contains(file)) fs::create_symlink(e.path(), dir_ / file);
        }
        for (const auto& [file, copyOf] : extra)
            fs::copy_file(fs::path(BRIDAL_ASSET_PACK_DIR) / copyOf, dir_ / file,
                          fs::copy_options::overwrite_existing);
        saved_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.string()});
    }
    ~PackVariant()
    {
        engine::FileUtils::getInstance()->setSearchPaths(saved_);
        std::filesystem::remove_all(dir_);
    }
    PackVariant(const PackVariant&) = delete;
    PackVariant& operator=(const PackVariant&) = delete;

  private:
    std::filesystem::path dir_;
    std::vector<std::string> saved_;
};

template <class SceneClass> class PanelSceneFixture : public gametest::GameFixture {
  protected:
    using PanelPages = PanelDressupScene::PanelPages;

    void SetUp() override
    {
        GameFixture::SetUp();
        isIphone5 = true;
        I5_Width = 120;
        I5_Width1 = 44;
        resetChoiceArrays();
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(BRIDAL_ASSET_PACK_DIR, true);
        engine::SimpleAudioEngine::getInstance()->setClock([] { return director()->getTotalTime(); });
        trace_ = std::make_unique<engine::TraceCapture>();
    }

    void TearDown() override
    {
        trace_.reset();
        engine::SimpleAudioEngine::getInstance()->setClock(nullptr);
        GameFixture::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Builds the scene (a new visit) and lets it take its first frame.
    SceneClass* open()
    {
        director()->replaceScene(SceneClass::createScene());
        advanceFrames(1);
        scene_ = static_cast<SceneClass*>(director()->getRunningScene()->getChildren().front());
        return scene_;
    }

    // --- Touches in world space; each event gets a frame of its own ---
    void down(const Vec2& w)
    {
        input_.touchDown(0, w.x, w.y);
        advanceFrames(1);
    }
    void move(const Vec2& w)
    {
        input_.touchMove(0, w.x, w.y);
        advanceFrames(1);
    }
    void up(const Vec2& w)
    {
        input_.touchUp(0, w.x, w.y);
        advanceFrames(1);
    }
    void tap(const Vec2& w)
    {
        down(w);
        up(w);
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }

    // The centre of a node's box, in world space.
    static Vec2 centreOf(const engine::Node* node)
    {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }

    // --- Panels ---
    static bool onPage(const PanelPages& panel, int k) { return k / 3 == panel.page(); }
    // Turns `panel` to the page of entry `k` with its arrows and lets the turn finish.
    void turnTo(PanelPages& panel, int k)
    {
        while (panel.page() < k / 3) {
            tapNode(panel.nextArrow());
            advance(0.4);
        }
        while (panel.page() > k / 3) {
            tapNode(panel.previousArrow());
            advance(0.4);
        }
    }
    // Switches to category `c` (through its thumbnail's page) when it is not the current one.
    void selectCategory(int c)
    {
        if (scene_->currentCategory == c) return;
        turnTo(scene_->leftPanel, c);
        tapNode(scene_->leftPanel.entries()[static_cast<std::size_t>(c)]);
        advance(0.6);
    }
    // Chooses item `k` of category `c`.
    void choose(int c, int k)
    {
        selectCategory(c);
        PanelPages& items = scene_->currentItemPanel();
        turnTo(items, k);
        tapNode(items.entries()[static_cast<std::size_t>(k)]);
    }
    // The indices of the tinted entries.
    static std::vector<int> tinted(const PanelPages& panel)
    {
        std::vector<int> indices;
        for (std::size_t k = 0; k < panel.entries().size(); ++k)
            if (PanelDressupScene::isSelected(panel.entries()[k])) indices.push_back(static_cast<int>(k));
        return indices;
    }

    // --- What happened ---
    std::vector<std::string> playedSince(double from) const
    {
        std::vector<std::string> files;
        for (const auto& r : audio_->records("playEffect"))
            if (r.time >= from - 1e-9) files.push_back(r.file);
        return files;
    }
    std::vector<std::string> javaCalls() const { return javaMethods(*trace_); }
    // The colour alpha of the slot, -1 when the skeleton has none of that name.
    float slotAlpha(const std::string& name) const
    {
        const engine::Slot* slot = scene_->brideSkeleton->findSlot(name);
        return slot ? slot->getColor().a : -1.0f;
    }
    // Names of the skeleton's slots shown (alpha 1) among those containing `part`.
    std::vector<std::string> shownSlots(const std::string& part) const
    {
        std::vector<std::string> names;
        for (const auto& info : scene_->brideSkeleton->getSlotList())
            if (info.name.find(part) != std::string::npos && slotAlpha(info.name) == 1.0f)
                names.push_back(info.name);
        return names;
    }
    std::string track1() const
    {
        const engine::TrackEntry* entry = scene_->brideSkeleton->getCurrent(1);
        return entry ? entry->getAnimationName() : "";
    }

    engine::InputDriver input_;
    std::unique_ptr<engine::TraceCapture> trace_;
    SceneClass* scene_ = nullptr;
    std::vector<std::string> savedPaths_;
};

}  // namespace makeuptest
