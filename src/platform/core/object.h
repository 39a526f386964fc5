#pragma once
// Base of every engine object: scene objects, components and assets.
//
// Each object owns an anchor that weak handles (Ref<T>) point at. Destroying the object clears the
// anchor, so every handle to it reads as null from then on, while the handles themselves stay
// valid to copy and compare.
#include <memory>
#include <string>

namespace hop {

class Object;

struct ObjectAnchor {
    Object* object = nullptr;
};

class Object {
  public:
    Object() : anchor_(std::make_shared<ObjectAnchor>(ObjectAnchor{this})) {}
    explicit Object(std::string n) : Object() { name = std::move(n); }
    virtual ~Object() { anchor_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    // True once the object has been destroyed (handles to it read as null).
    bool destroyed() const { return anchor_->object == nullptr; }
    // True between a deferred Destroy() and the end of the frame that carries it out.
    bool destroyPending() const { return destroyPending_; }

    const std::shared_ptr<ObjectAnchor>& anchor() const { return anchor_; }

  protected:
    // Marks the object dead for every handle; memory is released by its owner.
    void ClearAnchor() { anchor_->object = nullptr; }

  private:
    friend class Scene;
    friend class Engine;
    std::shared_ptr<ObjectAnchor> anchor_;
    bool destroyPending_ = false;
};

}  // namespace hop
