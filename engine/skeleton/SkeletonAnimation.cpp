/*
 * Animates a skeleton as a scene node and draws it in batches. Each update advances the animation
 * state, applies it to the skeleton and then refreshes the bones' world transforms; drawing and
 * the bounding box read that result. Both go through forEachShownAttachment, which hands out
 * vertices in skeleton space, one attachment at a time and back to front. Drawing gathers
 * neighbours that can share a call and flushes when one cannot. An init must have succeeded before
 * other methods are used, as they follow skeleton_ and state_ unchecked.
 */
#include "engine/skeleton/SkeletonAnimation.hpp"

#include "engine/skeleton/AnimationState.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/MeshAttachment.hpp"
#include "engine/skeleton/RegionAttachment.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonData.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// GL blend factors of each slot blend mode, for straight and premultiplied textures.
struct BlendRow {
    BlendMode mode;
    BlendFunc straight;
    BlendFunc premultiplied;
};

// Premultiplied colours already contain their alpha, so Normal and Additive use ONE as source
// factor in place of SRC_ALPHA. Multiply and Screen use the same factors for both kinds of
// texture.
constexpr BlendRow kBlends[] = {
    {BlendMode::Normal,
     {BlendFunc::SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA},
     {BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA}},
    {BlendMode::Additive, {BlendFunc::SRC_ALPHA, BlendFunc::ONE}, {BlendFunc::ONE, BlendFunc::ONE}},
    {BlendMode::Multiply,
     {BlendFunc::DST_COLOR, BlendFunc::ONE_MINUS_SRC_ALPHA},
     {BlendFunc::DST_COLOR, BlendFunc::ONE_MINUS_SRC_ALPHA}},
    {BlendMode::Screen,
     {BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_COLOR},
     {BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_COLOR}},
};

BlendFunc blendFor(BlendMode mode, bool premultiplied)
{
    for (const BlendRow& row : kBlends)
        if (row.mode == mode) return premultiplied ? row.premultiplied : row.straight;
    // Reached only for a mode without a row in the table.
    return BlendFunc::ALPHA_PREMULTIPLIED;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamping first keeps the value from wrapping in the cast; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Alpha of what a slot shows before the node's own opacity: slot colour values
// outside 0..1 are clamped here, where they are used.
float shownAlpha(const Slot& slot, const Attachment& attachment, const Skeleton& skeleton)
{
    // Only the slot's alpha is clamped, and before the product: a slot at 1.5 with an attachment
    // at 0.5 gives 0.5, not 0.75.
    return clamp01(slot.getColor().a) * attachment.getColor().a * skeleton.getColor().a;
}

// Vertices of one shown attachment never exceed this batch's 16-bit indices.
constexpr std::size_t kMaxBatchVertices = std::numeric_limits<std::uint16_t>::max();

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile, float scale)
{
    return createAutoreleased<SkeletonAnimation>(jsonFile, atlasFile, scale);
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data)
{
    return createAutoreleased<SkeletonAnimation>(data);
}

SkeletonAnimation::SkeletonAnimation() = default;
// Defined here because deleting the unique_ptr members needs the full Skeleton and AnimationState
// types, which the header only declares.
SkeletonAnimation::~SkeletonAnimation() = default;

// Ends in the overload that swaps null for empty data, so even a plain init leaves a skeleton and
// a state behind.
bool SkeletonAnimation::init() { return init(static_cast<SkeletonData*>(nullptr)); }

bool SkeletonAnimation::init(const std::string& jsonFile, const std::string& atlasFile, float scale)
{
    // A null result from the loader is accepted too and becomes an empty skeleton below.
    return init(SkeletonData::createWithJsonFile(jsonFile, atlasFile, scale));
}

bool SkeletonAnimation::init(SkeletonData* data)
{
    if (!Node::init()) return false;
    // Replaced before both objects are built, so the skeleton and the animation state always work
    // on the same data.
    if (!data) data = SkeletonData::createEmpty("(no skeleton data)");
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    scheduleUpdate();
    return true;
}

SkeletonData* SkeletonAnimation::getSkeletonData() const { return skeleton_->getData(); }

Slot* SkeletonAnimation::findSlot(std::string_view name) const { return skeleton_->findSlot(name); }
Bone* SkeletonAnimation::findBone(std::string_view name) const { return skeleton_->findBone(name); }

bool SkeletonAnimation::setAttachment(std::string_view slotName, std::string_view attachmentName)
{
    return skeleton_->setAttachment(slotName, attachmentName);
}

void SkeletonAnimation::setToSetupPose() { skeleton_->setToSetupPose(); }
void SkeletonAnimation::setBonesToSetupPose() { skeleton_->setBonesToSetupPose(); }
void SkeletonAnimation::setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }
void SkeletonAnimation::updateWorldTransform() { skeleton_->updateWorldTransform(); }

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, std::string_view name, bool loop)
{
    return state_->setAnimation(trackIndex, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, std::string_view name, bool loop, float delay)
{
    return state_->addAnimation(trackIndex, name, loop, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const { return state_->getCurrent(trackIndex); }
void SkeletonAnimation::clearTracks() { state_->clearTracks(); }
void SkeletonAnimation::clearTrack(int trackIndex) { state_->clearTrack(trackIndex); }
void SkeletonAnimation::setTimeScale(float scale) { state_->setTimeScale(scale); }
float SkeletonAnimation::getTimeScale() const { return state_->getTimeScale(); }

// Names are copied into the list, so it stays usable after the node is gone.
std::vector<SkeletonAnimation::AnimationInfo> SkeletonAnimation::getAnimationList() const
{
    std::vector<AnimationInfo> list;
    for (const AnimationClip& animation : getSkeletonData()->getAnimations())
        list.push_back({animation.getName(), animation.getDuration()});
    return list;
}

std::vector<SkeletonAnimation::SlotInfo> SkeletonAnimation::getSlotList() const
{
    std::vector<SlotInfo> list;
    for (const Slot& slot : skeleton_->getSlots())
        list.push_back({slot.getName(), slot.getData().index});
    return list;
}

std::vector<SkeletonAnimation::BoneInfo> SkeletonAnimation::getBoneList() const
{
    // Positions are in skeleton space, without the node's own transform, and as fresh as the last
    // updateWorldTransform.
    std::vector<BoneInfo> list;
    for (const Bone& bone : skeleton_->getBones())
        list.push_back({bone.getData().name, bone.getWorldX(), bone.getWorldY()});
    return list;
}

void SkeletonAnimation::update(float dt)
{
    // The order matters: time moves first, apply then poses the skeleton for that time, and world
    // transforms come last because they are built from the pose. Swapping the last two would draw
    // bones one frame behind.
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

// The vertices live in a scratch buffer that the next attachment overwrites. A visitor must
// therefore not keep the pointer, nor start another walk, for example through getBoundingBox,
// while it still needs them.
template <class Visit> void SkeletonAnimation::forEachShownAttachment(Visit&& visit) const
{
    for (const Slot* slot : skeleton_->getDrawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        // Skips empty slots and those whose slot, attachment and skeleton alpha multiply to zero.
        // The node's opacity is left out, so a fully faded node still has its box.
        if (!attachment || shownAlpha(*slot, *attachment, *skeleton_) <= 0.0f) continue;
        if (attachment->getType() == AttachmentType::Region) {
            worldVertices_.resize(4);
            static_cast<const RegionAttachment*>(attachment)
                ->computeWorldVertices(slot->getBone(), worldVertices_.data());
        } else {
            // The cast is unchecked: whatever is not a region must be a mesh.
            const auto* mesh = static_cast<const MeshAttachment*>(attachment);
            if (mesh->getVertexCount() == 0) continue;
            // Sized exactly, since the buffer's size is passed on as the vertex count.
            worldVertices_.resize(mesh->getVertexCount());
            mesh->computeWorldVertices(*skeleton_, *slot, worldVertices_.data());
        }
        visit(*slot, *attachment, worldVertices_.data(), worldVertices_.size());
    }
}

Rect SkeletonAnimation::getBoundingBox() const
{
    // Every vertex is transformed, not the corners of a skeleton-space box, so the box stays tight
    // when the node is rotated.
    const AffineTransform& toParent = getNodeToParentTransform();
    // The limits start inside out, so the first vertex replaces all four.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    forEachShownAttachment([&](const Slot&, const Attachment&, const Vec2* vertices, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const Vec2 p = toParent.apply(vertices[i]);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    });
    // Still inside out means that no vertex was visited.
    if (minX > maxX) return Rect(getPosition(), Size::ZERO);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Draws what has been gathered with the current texture and blend, then empties the buffers. At
// most one of quads and triangles is filled, because draw flushes when the kind changes. With
// nothing gathered it makes no draw call.
void SkeletonAnimation::flushBatch(Renderer& renderer)
{
    if (!quads_.empty()) renderer.drawQuads(batchTexture_, batchBlend_, quads_.data(), quads_.size());
    if (!triangleIndices_.empty())
        renderer.drawTriangles(batchTexture_, batchBlend_, triangleVertices_.data(), triangleVertices_.size(),
                               triangleIndices_.data(), triangleIndices_.size());
    quads_.clear();
    triangleVertices_.clear();
    triangleIndices_.clear();
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const Color3B nodeColor = getColor();
    // Bytes become fractions once per draw, as they are the same for all attachments.
    const float nodeR = nodeColor.r / 255.0f, nodeG = nodeColor.g / 255.0f, nodeB = nodeColor.b / 255.0f;
    const float nodeA = getOpacity() / 255.0f;
    const Color4F& tint = skeleton_->getColor();
    forEachShownAttachment([&](const Slot& slot, const Attachment& attachment, const Vec2* vertices,
                               std::size_t count) {
        Texture2D* texture = attachment.getTexture();
        if (!texture) return;  // missing region or page image: nothing to show
        const bool premultiplied = attachment.hasPremultipliedAlpha();
        const BlendFunc blend = blendFor(slot.getData().blendMode, premultiplied);
        const Color4F& s = slot.getColor();
        const Color4F& a = attachment.getColor();
        // Unlike the visibility test, this includes the node's opacity. Values above 1 are cut off
        // later, in toByte.
        const float alpha = shownAlpha(slot, attachment, *skeleton_) * nodeA;
        // For premultiplied textures the colour must carry the alpha as well, because the blend no
        // longer applies it. White at alpha 0.5 becomes 128, 128, 128, 128, while a straight
        // texture gets 255, 255, 255, 128.
        const float k = premultiplied ? alpha : 1.0f;
        const Color4B color(toByte(clamp01(s.r) * a.r * tint.r * nodeR * k),
                            toByte(clamp01(s.g) * a.g * tint.g * nodeG * k),
                            toByte(clamp01(s.b) * a.b * tint.b * nodeB * k), toByte(alpha));
        const bool isRegion = attachment.getType() == AttachmentType::Region;
        // Only neighbours in draw order may share a batch, or overlapping parts would swap depth.
        // A new texture, blend or kind of geometry ends it, and so does a mesh that would take the
        // vertex count past 65535: 65000 + 600 flushes first. The first attachment always
        // switches, since batchTexture_ starts out null.
        const bool switching = texture != batchTexture_ || !(blend == batchBlend_) ||
                               (isRegion ? !triangleIndices_.empty() : !quads_.empty()) ||
                               triangleVertices_.size() + count > kMaxBatchVertices;
        if (switching) {
            // Must come before the two assignments, as the gathered geometry belongs to the old
            // texture and blend.
            flushBatch(renderer);
            batchTexture_ = texture;
            batchBlend_ = blend;
        }
        // Vertices go to world space here, so attachments on different bones can share one draw
        // call.
        const auto vertex = [&](std::size_t i, Vec2 uv) {
            return V2F_C4B_T2F{nodeToWorld.apply(vertices[i]), color, Tex2F{uv.x, uv.y}};
        };
        if (isRegion) {
            const auto& uvs = static_cast<const RegionAttachment&>(attachment).getUVs();
            // The quad takes its top-left corner before its top-right one, so corners 3 and 2
            // trade places with their texture coordinates.
            quads_.push_back({vertex(0, uvs[0]), vertex(1, uvs[1]), vertex(3, uvs[3]), vertex(2, uvs[2])});
            return;
        }
        const auto& mesh = static_cast<const MeshAttachment&>(attachment);
        // Taken before this mesh's vertices are added and after any flush. With 4 vertices already
        // gathered, the mesh's indices 0, 1, 2 become 4, 5, 6.
        const auto base = static_cast<std::uint16_t>(triangleVertices_.size());
        // Needs one texture coordinate per vertex, so refreshUVs must have run after the mesh
        // geometry was filled in.
        for (std::size_t i = 0; i < count; ++i)
            triangleVertices_.push_back(vertex(i, mesh.getUVs()[i]));
        for (std::uint16_t index : mesh.triangles)
            triangleIndices_.push_back(static_cast<std::uint16_t>(base + index));
    });
    // The last batch has no successor to push it out, so it is flushed here, while batchTexture_
    // is still set.
    flushBatch(renderer);
    // Forgets the raw pointer, so that no texture is referred to between frames and the next draw
    // starts with a fresh batch.
    batchTexture_ = nullptr;
}

}  // namespace engine
