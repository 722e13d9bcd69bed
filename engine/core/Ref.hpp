#pragma once
// Intrusive reference counting for every engine object that nodes, actions and
// caches share.
//
// Lifetime rules, once:
// - A new object starts with a count of 1, owned by whoever called `new`.
// - `create()` factories call autorelease(): the object then belongs to the
//   frame's AutoreleasePool, which releases it when the frame ends unless
//   somebody retained it first (adding it to a parent, running it as an action).
// - A parent retains its children; an ActionManager retains running actions.
// - RefPtr<T> is the owner's handle: it retains on copy and releases on drop.
// Counting is not atomic: engine objects live on the engine thread only.

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    std::uint32_t getReferenceCount() const { return refCount_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    std::uint32_t refCount_ = 1;
};

// Releases the objects handed to it when drained (once per frame by the director).
class AutoreleasePool {
  public:
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases everything added so far; objects autoreleased while draining
    // wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> releasing_;  // the batch being released by drain()
    bool draining_ = false;
};

// Owning handle: retains what it points at, releases it when dropped.
template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* object) : ptr_(object)
    {
        if (ptr_) ptr_->retain();
    }
    RefPtr(const RefPtr& other) : ptr_(other.ptr_)
    {
        if (ptr_) ptr_->retain();
    }
    RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& other) : ptr_(other.get())
    {
        if (ptr_) ptr_->retain();
    }
    ~RefPtr()
    {
        if (ptr_) ptr_->release();
    }

    RefPtr& operator=(const RefPtr& other)
    {
        reset(other.ptr_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(ptr_, std::exchange(other.ptr_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        reset(object);
        return *this;
    }

    // Retains the new object before releasing the old, so self-assignment is safe.
    void reset(T* object = nullptr)
    {
        if (object) object->retain();
        T* old = std::exchange(ptr_, object);
        if (old) old->release();
    }
    // Takes over a reference the caller already holds (a fresh `new`).
    static RefPtr adopt(T* object)
    {
        RefPtr p;
        p.ptr_ = object;
        return p;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.ptr_ == b; }

  private:
    T* ptr_ = nullptr;
};

// The common body of every `create()` factory: build, init, autorelease.
// Returns nullptr (and frees the object) when init fails.
template <class T, class... Args> T* createAutoreleased(Args&&... args)
{
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
