#pragma once
/// \class hop::TransformWatch
/// TransformWatch: a link that a Transform calls whenever its world pose may have changed: when
/// it is moved, rotated, scaled or re-parented, and when one of its parents is. It lets a system
/// that keeps copies of world boxes re-read only what moved instead of checking every object.
///
/// The links are intrusive (a transform chains the links that watch it), so watching allocates
/// nothing; a transform may have any number of them, each watches at most one transform. A
/// transform that is destroyed drops its links (they then watch nothing).
///
/// TransformChanged runs inside the change, possibly several times for one change of a parent:
/// it may record that something moved, but must not read or change any transform.
///
/// One call comes for each change while the watcher keeps up: a change of a parent reaches the
/// transform only once its world pose has been read since its previous change (world values are
/// cached, and a stale cache already stands for "changed"). A watcher therefore reads the world
/// position (or matrix) of what it was told about before it relies on the next call.

namespace hop {

class Transform;

class TransformWatch {
  public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    /// Starts watching `t` (and stops watching the previous transform); null stops watching.
    void Watch(Transform* t);
    /// The transform watched, or null.
    Transform* watched() const { return transform_; }

  protected:
    ~TransformWatch() { Watch(nullptr); }
    /// The watched transform's world pose may have changed (see the file's description).
    virtual void TransformChanged() = 0;

  private:
    friend class Transform;
    Transform* transform_ = nullptr;
    TransformWatch* next_ = nullptr;
};

}  // namespace hop
