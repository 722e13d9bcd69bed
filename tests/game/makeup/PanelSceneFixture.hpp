#pragma once
// A panel dress-up scene on the scene fixture. Points come from the nodes' boxes, so the tests
// follow the layout rather than restate it.

#include "engine/platform/FileUtils.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/Slot.hpp"
#include "engine/skeleton/TrackEntry.hpp"

#include "game/SceneFixture.hpp"
#include "game/makeup/PanelDressupScene.hpp"
#include "game/shell/Globals.hpp"

#include <algorithm>
#include <filesystem>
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

template <class SceneClass> class PanelSceneFixture : public gametest::SceneFixture {
  protected:
    using PanelPages = PanelDressupScene::PanelPages;

    // Builds the scene (a new visit) and lets it take its first frame. Touches without a space
    // are in world space.
    SceneClass* open()
    {
        scene_ = SceneFixture::open<SceneClass>();
        layer_ = nullptr;
        return scene_;
    }

    // --- Panels ---
    static bool onPage(const PanelPages& panel, int k) { return k / 3 == panel.page(); }
    // Turns `panel` to the page of entry `k` with its arrows and lets the turn finish. A turn
    // that does not move the page towards entry `k` fails the test.
    void turnTo(PanelPages& panel, int k)
    {
        while (panel.page() != k / 3) {
            const int before = panel.page();
            tapNode(panel.page() < k / 3 ? panel.nextArrow() : panel.previousArrow());
            advance(0.4);
            if ((panel.page() - before) * (k / 3 - before) <= 0) {
                ADD_FAILURE() << "the arrow did not turn the panel from page " << before << " towards entry "
                              << k;
                return;
            }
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

    SceneClass* scene_ = nullptr;
};

}  // namespace makeuptest
