/*
 * Keeps a flat list of sprites and a page number, and derives from these which entries are
 * visible, which take taps and how the arrows look. Setting arrows or entries only stores
 * pointers; the nodes change once a page is shown, turned to or entered. Page changes pass through
 * the style's four function pointers, which must all be set, and end by refreshing the arrows.
 */
#include "game/toolkit/PagedPanel.hpp"

#include "engine/action/DelayTime.hpp"
#include "engine/action/ScaleActions.hpp"
#include "engine/action/Sequence.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"

#include <utility>

PagedPanel::PagedPanel(const PagedPanelStyle& style) : style_(style)
{
    // The size divides in isShown and sets the stride of a turn, so zero must not get past here.
    if (style_.pageSize < 1) {
        engine::log("PagedPanel: page size %d is not positive; pages of one entry are used", style_.pageSize);
        style_.pageSize = 1;
    }
}

void PagedPanel::setArrows(engine::Sprite* previous, engine::Sprite* next)
{
    previous_ = previous;
    next_ = next;
}

void PagedPanel::setEntries(std::vector<engine::Sprite*> entries)
{
    entries_ = std::move(entries);
    page_ = 0;
}

engine::Sprite* PagedPanel::entryAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return entries_[static_cast<std::size_t>(index)];
}

// With pages of 3, index 7 gives 7 / 3 = 2 and so belongs to page 2. The sign test comes first
// because -1 / 3 truncates to 0, which would pass for page 0.
bool PagedPanel::isShown(int index) const { return index >= 0 && index / style_.pageSize == page_; }

bool PagedPanel::hasPageAfter() const
{
    // Empty entries don't count, so a tail of nullptr slots leaves the Next arrow dimmed.
    for (std::size_t k = static_cast<std::size_t>((page_ + 1) * style_.pageSize); k < entries_.size(); ++k)
        if (entries_[k]) return true;
    return false;
}

bool PagedPanel::isUsable(const engine::Sprite* arrow) const
{
    return arrow && arrow->getOpacity() == style_.usableOpacity;
}

bool PagedPanel::takesTap(int index, const engine::Vec2& world) const
{
    const engine::Sprite* entry = entryAt(index);
    if (!entry || !isShown(index)) return false;
    const engine::Rect box = entry->getBoundingBox();
    if (box.size.width <= 0.0f || box.size.height <= 0.0f) return false;
    const engine::Node* parent = entry->getParent();
    // The bounding box is in the parent's space, so the world point is carried there first; an
    // entry without a parent is tested against the point as it is.
    return box.containsPoint(parent ? parent->convertToNodeSpace(world) : world);
}

void PagedPanel::endActions(engine::Sprite* entry) const
{
    if (!style_.turn.keepsActions) entry->stopAllActions();
}

void PagedPanel::showPage(int page)
{
    if (page < 0) {
        engine::log("PagedPanel: page %d does not exist; page 0 is shown", page);
        page = 0;
    }
    // There is no upper limit: a page past the last entry hides everything and leaves only the
    // Previous arrow usable.
    page_ = page;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        engine::Sprite* entry = entries_[k];
        if (!entry) continue;
        endActions(entry);
        (isShown(static_cast<int>(k)) ? style_.turn.show : style_.turn.hide)(entry);
    }
    updateArrows();
}

void PagedPanel::turnTo(int page)
{
    if (page < 0) {
        engine::log("PagedPanel: page %d does not exist; the turn goes to page 0", page);
        page = 0;
    }
    const int from = page_;
    page_ = page;
    // Only the two pages involved are touched. With pages of 3, turning from 0 to 1 brings in 3, 4
    // and 5 and sends out 0, 1 and 2; slots past the end come back as nullptr and are skipped.
    for (int j = 0; j < style_.pageSize; ++j) {
        if (engine::Sprite* coming = entryAt(page * style_.pageSize + j)) {
            endActions(coming);
            style_.turn.comeIn(coming);
        }
        // Without this, a turn to the page already shown would send out the entries it has just
        // brought in.
        if (from == page) continue;
        if (engine::Sprite* going = entryAt(from * style_.pageSize + j)) {
            endActions(going);
            style_.turn.goOut(going);
        }
    }
    updateArrows();
}

void PagedPanel::leave()
{
    // Covers entries of hidden pages too, and leaves the page number and arrows alone, so a later
    // enter() resumes on the same page.
    for (engine::Sprite* entry : entries_) {
        if (!entry) continue;
        endActions(entry);
        style_.turn.goOut(entry);
    }
}

void PagedPanel::enter() { turnTo(page_); }

void PagedPanel::updateArrows()
{
    if (previous_) previous_->setOpacity(page_ > 0 ? style_.usableOpacity : style_.dimmedOpacity);
    if (next_) next_->setOpacity(hasPageAfter() ? style_.usableOpacity : style_.dimmedOpacity);
}

namespace {

constexpr float kFlattenSeconds = 0.2f;

void scaleToOne(engine::Sprite* entry) { entry->setScale(1.0f); }
void scaleToZero(engine::Sprite* entry) { entry->setScale(0.0f); }
void unfoldAfterTheFold(engine::Sprite* entry)
{
    // The wait equals the fold time, so the new entry starts to grow just as the old one is flat.
    entry->runAction(engine::Sequence::create(engine::DelayTime::create(kFlattenSeconds),
                                              engine::ScaleTo::create(kFlattenSeconds, 1.0f)));
}
void flattenOntoBottomEdge(engine::Sprite* entry)
{
    entry->runAction(engine::ScaleTo::create(kFlattenSeconds, 1.0f, 0.0f));
}

}  // namespace

const PageTurn kFlatteningTurn{scaleToOne, scaleToZero, unfoldAfterTheFold, flattenOntoBottomEdge};
