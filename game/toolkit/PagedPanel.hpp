#pragma once
// A panel of entries shown in pages of a fixed size and turned by two arrows: page p shows
// entries p x size to p x size + size - 1. An entry may be empty (nullptr). Only the entries
// of the page shown take taps, and only where their box has an area: an entry flattened to
// (1, 0) keeps a box of zero height on the row below it, whose edges would count as inside.
//
// An arrow is usable at the style's usable opacity and dimmed at its dimmed one. After every
// change of page the Previous arrow is usable past page 0 and the Next arrow while a non-empty
// entry follows the page shown; the scene tests an arrow's opacity before it turns the page.
//
// How entries come and go is the style's turn: instant forms for a page shown at once,
// animated forms for a turn. A turn first stops every action of the entries it moves, so a
// tap bounce started on an entry never outlives the page that hides it, unless the style
// keeps them (a page shown by opacity alone, whose entries run slides or pulses of their own).
//
// The panel points into the scene's tree and owns nothing: the scene owns every node and
// keeps the panel no longer than its nodes. Engine thread only.

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
}

// How an entry comes onto the page shown and leaves it.
struct PageTurn {
    void (*show)(engine::Sprite*);    // instantly on the page shown
    void (*hide)(engine::Sprite*);    // instantly off it
    void (*comeIn)(engine::Sprite*);  // during a turn, onto the new page
    void (*goOut)(engine::Sprite*);   // during a turn, off the old page
    bool keepsActions = false;        // true: a turn leaves the entries' running actions alone
};

struct PagedPanelStyle {
    int pageSize;
    std::uint8_t usableOpacity;
    std::uint8_t dimmedOpacity;
    PageTurn turn;
};

class PagedPanel {
  public:
    explicit PagedPanel(const PagedPanelStyle& style);

    // The arrows (either may be nullptr) and the entries, which start at page 0; neither
    // changes a node.
    void setArrows(engine::Sprite* previous, engine::Sprite* next);
    void setEntries(std::vector<engine::Sprite*> entries);

    const PagedPanelStyle& style() const { return style_; }
    int page() const { return page_; }
    int pageSize() const { return style_.pageSize; }
    const std::vector<engine::Sprite*>& entries() const { return entries_; }
    // The entry at `index`, or nullptr when it is empty or outside the entries.
    engine::Sprite* entryAt(int index) const;
    engine::Sprite* previousArrow() const { return previous_; }
    engine::Sprite* nextArrow() const { return next_; }

    // Whether entry `index` belongs to the page shown.
    bool isShown(int index) const;
    // Whether a non-empty entry follows the page shown.
    bool hasPageAfter() const;
    // Whether `arrow` stands at the usable opacity.
    bool isUsable(const engine::Sprite* arrow) const;
    // Whether entry `index` takes a tap at `world` (world space): it is on the page shown and its
    // box, in its parent's space, has an area and holds the point.
    bool takesTap(int index, const engine::Vec2& world) const;

    // Shows `page` at once: the turn's instant forms, every entry's actions stopped first unless
    // the style keeps them; then the arrows.
    void showPage(int page);
    // Turns to `page`: the entries of the page shown go out, those of `page` come in, in entry
    // order; then the arrows. Turning to the page shown brings its entries in again.
    void turnTo(int page);
    void turnForward() { turnTo(page_ + 1); }
    void turnBack() { turnTo(page_ - 1); }
    // Every entry goes out (animated), as when the panel hands its place to another set.
    void leave();
    // The page shown comes in (animated), as after new entries were set.
    void enter();
    // The arrows' opacities for the page shown.
    void updateArrows();

  private:
    void endActions(engine::Sprite* entry) const;

    PagedPanelStyle style_;
    std::vector<engine::Sprite*> entries_;
    engine::Sprite* previous_ = nullptr;
    engine::Sprite* next_ = nullptr;
    int page_ = 0;
};

// The turn of the panels whose entries fold away: an entry leaving flattens onto its bottom
// edge (x scale 1, y scale 0) over 0.2 s; one coming waits 0.2 s for it and scales to 1 over
// 0.2 s. Shown at once: scale 1; hidden: scale 0.
extern const PageTurn kFlatteningTurn;
