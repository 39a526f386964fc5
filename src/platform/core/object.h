#pragma once
/// \file
/// Base of every engine object: scene objects, components and assets.
///
/// Each object owns an anchor that weak handles (Ref<T>) point at. Destroying the object clears the
/// anchor, so every handle to it reads as null from then on, while the handles themselves stay
/// valid to copy and compare.
///
/// Objects and their anchors are allocated from the engine's pools (pool.h): objects of one size
/// made together lie next to each other in memory.
///
/// The name lives in the anchor, out of the object's own memory, so that the fields a frame reads
/// (flags, the component's pointers, a behaviour's first fields) share the vtable's cache line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "hop/platform/core/pool.h"

namespace hop {

class Object;

/// What weak handles (Ref<T>) point at: the object while it lives, null once it is destroyed.
struct ObjectAnchor {
    Object* object = nullptr;  ///< the object, or null once it is destroyed
    std::string name;          ///< the object's name (Object::name refers to it)
};

/// Base of every engine object (see the file's description).
class Object {
  public:
    /// An unnamed object with its own anchor.
    Object() : Object(MakeAnchor<ObjectAnchor>()) {}
    /// A named object.
    explicit Object(std::string n) : Object() { name = std::move(n); }
    virtual ~Object() {
        anchor_->object = nullptr;
        std::string().swap(name);  // handles may keep the anchor; the name goes with the object
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Every object is deleted through its virtual destructor, so the size given back is the one
    /// that was asked for.
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    /// Gives the memory back to the pool of its size.
    static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }
    /// Over-aligned objects come from the global allocator.
    static void* operator new(std::size_t size, std::align_val_t a) {
        return ::operator new(size, a);
    }
    /// Over-aligned objects bypass the pools; the unsized aligned delete is declared by every
    /// compiler (clang leaves out the sized forms unless -fsized-deallocation is given).
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
        ::operator delete(p, a);
    }
    /// Placement new: constructs in memory the caller provides.
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    /// Matches placement new; frees nothing.
    static void operator delete(void*, void*) noexcept {}

  private:
    std::shared_ptr<ObjectAnchor> anchor_;  ///< before `name`, which is bound to it

  public:
    /// The object's name (scene files' "name"); kept in the anchor.
    std::string& name;

    /// True once the object has been destroyed (handles to it read as null).
    bool destroyed() const { return destroyed_; }
    /// True between a deferred Destroy() and the end of the frame that carries it out.
    bool destroyPending() const { return destroyPending_; }

    /// The anchor handles point at.
    const std::shared_ptr<ObjectAnchor>& anchor() const { return anchor_; }

  protected:
    /// Makes an anchor of type A (an ObjectAnchor with room for a subclass's bookkeeping).
    template <class A>
    static std::shared_ptr<ObjectAnchor> MakeAnchor() {
        return std::allocate_shared<A>(PoolAllocator<A>{});
    }
    /// An object on an anchor made by MakeAnchor (for subclasses with their own anchor type).
    explicit Object(std::shared_ptr<ObjectAnchor> anchor)
        : anchor_(std::move(anchor)), name(anchor_->name) {
        anchor_->object = this;
    }

    /// What the object is, set by the constructors of GameObject, Transform and Behaviour, so the
    /// scene tells them apart without a cast.
    enum class Kind : uint8_t { Other, GameObject, Transform, Behaviour };
    Kind kind_ = Kind::Other;  ///< set by the subclass's constructor

    /// Marks the object dead for every handle; memory is released by its owner.
    void ClearAnchor() {
        anchor_->object = nullptr;
        destroyed_ = true;
    }

  private:
    friend class Scene;
    friend class Engine;
    friend class GameObject;
    bool destroyPending_ = false;
    bool destroyed_ = false;  ///< the anchor is cleared (kept here so that asking is no extra load)
};

}  // namespace hop
