#include "engine/core/Ref.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(refCount_ > 0 && "retain on a released object");
    ++refCount_;
}

void Ref::release()
{
    assert(refCount_ > 0 && "release on a released object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain()
{
    if (draining_) return;
    draining_ = true;
    // Releasing may autorelease more objects; they go into objects_ again and
    // wait for the next drain. The two buffers trade places and keep their
    // capacity, so a frame's drain allocates nothing once they have grown.
    releasing_.swap(objects_);
    for (Ref* object : releasing_)
        object->release();
    releasing_.clear();
    draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
