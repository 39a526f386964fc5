#pragma once
/// \class hop::Animation2D
/// Animation2D: shows the frames of an AnimationAsset on a quad mesh of its own (four vertices, two
/// triangles) drawn by the object's MeshRenderer with the frame's material, and plays its clips.
///
/// Display (animation2d_frames.cpp, with the frame-mode advance; the mesh set-up and interpolated
/// display in animation2d.cpp): a frame's quad has corners c - B, c + A, c + B, c - A for the
/// frame's corner vectors A and B and a centre c; texture coordinates follow Winding. With
/// LocalTransform the quad is centred at the frame's Correct offset, so the frame's anchor sits on
/// the object's origin; without it the quad sits at the frame's absolute stage position inside the
/// object. Showing a frame copies the frame's precomputed quad into the mesh's four-entry lists in
/// place and allocates nothing; a sprite that stays where it is leaves its transform untouched.
///
/// Playback (animation2d_playback.cpp): a playing component is registered with the scene's
/// AnimationContainer, which calls Tick() once per frame. Two clocks: frame mode advances one frame
/// per frame time (several in a long tick); interpolation mode (Interpolate and the container's
/// AllowInterpolations) also glides the object between the pivots of successive frames.
/// Events, in order for one play: FrameChanged (first frame), Started, then per advance the frame
/// callback (when set for that frame) and FrameChanged, and Finished at the end of a non-looping
/// clip, at every loop wrap and on Stop().
///
/// Editing and cloning (animation2d_edit.cpp): edit-time display, display without the component,
/// Clone and CloneAnimationOnly.
///
/// Bad indexes (clip, frame, material) and a missing asset are reported with an error line naming
/// the object; the operation then changes nothing more.
#include <any>
#include <array>
#include <memory>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"
#include "hop/sprite/animation_types.h"

namespace hop {

class Animation2DEvent;
class Animation2DFrame;
class AnimationAsset;
class Material;
class Transform;

class Mesh;
class MeshFilter;
class Renderer;
class GameObject;

class AnimationContainer;

class Animation2D : public Behaviour {
  public:
    // Members are declared in the order a frame change reads them, so that the change touches as
    // few cache lines of the component as it can; what it never reads comes after.

    // --- events (Subscribe / Unsubscribe, or += / -=) -------------------------------------------
    /// Raised when a frame is shown with the signal.
    Animation2DEvents FrameChanged;
    /// Raised at the end of a non-looping clip, at every loop wrap and on Stop().
    Animation2DEvents Finished;

    /// Stage size and scale of the exported frame data (ScreenWidth is not used by any operation).
    ///@{
    static constexpr float ScreenWidth = 48.0f;
    static constexpr float ScreenHeight = 32.0f;
    static constexpr float ScreenScaleX = 0.1f;
    static constexpr float ScreenScaleY = 0.1f;
    ///@}

    // --- scene settings
    // ---------------------------------------------------------------------------
    /// The clips (a sprite-sheet export, ".anim.json").
    std::shared_ptr<AnimationAsset> EventsAsset;
    int32_t CurrentFrame = 0;  ///< index of the frame shown in the current clip
    int32_t CurrentEvent = 0;  ///< index of the current clip
    /// Which index list is on the mesh; changed only through SetWindingOrder.
    WindingMode Winding = WindingMode::CCW;
    /// Play the current clip before the first frame.
    bool Autoplay = false;
    /// Frames placed relative to the object's pivot (true) or at their stage position inside it.
    bool LocalTransform = true;
    /// Glide between frame pivots while playing (also needs the container's AllowInterpolations).
    bool Interpolate = false;
    /// With LocalTransform: showing a frame moves the object to the frame's pivot position.
    bool stayOnPosition = false;
    /// Seconds each frame is shown by the current play (not a rate).
    float currentFps = 1.0f / 30.0f;

  protected:
    float elapsedTime = 0;  ///< the playback clock (see ElapsedTime)
    int eventFrame = -100;  ///< the frame of the SetEvent callback (-100: none)

  private:
    /// Counts the plays started, so that an advance notices a play started by one of its handlers.
    uint32_t plays_ = 0;
    bool shownFrame_ = false;
    AnimationFlags currentFlags = AnimationFlags::EVENT_ONCE;
    bool isPlaying = false;
    bool lastTickInterpolated_ = false;
    bool initialized = false;
    bool isPaused = false;
    /// Awake ran and OnDestroy has not: a destruction will reach OnDestroy (and leave the
    /// container), so the container need not ask the anchor whether the component is gone.
    bool woke_ = false;
    /// The quad last shown was written into the mesh only; `vertices` and `uvs` are brought up to
    /// date from it before anything reads them (SyncQuadCopy).
    bool quadInMesh_ = false;
    /// The last frame left the object where it is: CurrentPosition() is the frame transform's
    /// local position (read when asked, not at every frame).
    bool positionFromTransform_ = false;

  protected:
    std::shared_ptr<Mesh> annMesh;  ///< the quad mesh frames are written into

  private:
    Ref<Renderer> renderer_;
    /// Lets the ticks and handler calls in progress know that a handler freed the component, so
    /// that they touch nothing of it afterwards (cheaper than holding a handle). A component
    /// destroyed but not yet freed reads destroyed().
    struct LifeGuard {
        explicit LifeGuard(Animation2D* a);
        ~LifeGuard();
        LifeGuard(const LifeGuard&) = delete;
        LifeGuard& operator=(const LifeGuard&) = delete;
        Animation2D* owner;
        LifeGuard* outer;
        bool alive = true;
    };
    LifeGuard* guard_ = nullptr;
    // (The frame change reads nothing below this line unless the sprite moves.)

  public:
    /// The transform whose local position frames read and write (own transform when unset).
    Ref<Transform> trans;

  private:
    /// The anchor of the own transform once `trans` was found to name it (see FrameTransform).
    const ObjectAnchor* ownTransAnchor_ = nullptr;
    Vector3 currentPosition;

  protected:
    /// The quad last shown (see quadInMesh_).
    std::array<Vector3, 4> vertices{};
    std::array<Vector2, 4> uvs{};  ///< its texture coordinates

  public:
    /// Raised when a play starts (after its first frame's FrameChanged).
    Animation2DEvents Started;
    /// Raised only by an outside call of OnProgressEnd().
    Animation2DEvents ProgressEnd;

    /// A free slot for callers; nothing reads or writes it.
    std::any UserData;

    /// Written by OnPause, read by OnResume: whether it was playing, and hidden.
    ///@{
    bool WasPlaying = false;
    bool WasHidden = false;
    ///@}

    // --- records ---------------------------------------------------------------------------------
    /// The current clip, frame and next frame (the last frame's next is itself); null, without a
    /// message, when the asset or an index does not lead to one.
    ///@{
    const Animation2DEvent* CurrentEventPtr() const;
    const Animation2DFrame* CurrentFramePtr() const;
    const Animation2DFrame* NextFramePtr() const;
    ///@}
    /// Where the last frame put the object's pivot (the object's own position when the frame left
    /// it in place).
    Vector3 CurrentPosition() const;

    // --- initialisation
    // ----------------------------------------------------------------------------
    /// Takes the object's MeshFilter and a mesh of its own (a copy of a shared asset mesh); once.
    void Initialize();
    /// As Initialize, again even when it already ran.
    void ForceInitialize();
    /// Whether Initialize has run.
    bool IsInitialized() const { return initialized; }

    // --- mesh
    // --------------------------------------------------------------------------------------
    /// Builds a fresh quad mesh on the object's mesh filter (adding one when missing): white,
    /// triangles of the current Winding.
    void InitAnimationMesh();
    /// Shows frames in `mesh` (set on the object's MeshFilter; an error line without one).
    void SetMesh(std::shared_ptr<Mesh> mesh);
    /// Sets Winding and writes its index list into the mesh.
    void SetWindingOrder(WindingMode order);
    /// Colours the quad's four vertices.
    void SetColor(Color c);
    /// Writes the quad's texture coordinates for the sheet rectangle `uvRect`.
    void UpdateUVs(const Rect& uvRect);
    /// Recomputes the quad's edges from its width and height (centred).
    void CalcEdges();
    /// The mesh frames are written into.
    const std::shared_ptr<Mesh>& AnimationMesh() const { return annMesh; }

    // --- frame display
    // -----------------------------------------------------------------------------
    /// Shows `frame` (its material, quad and place); raises FrameChanged with `SendSignal`.
    void SetFrame(const Animation2DFrame& frame, bool SendSignal);
    /// The current frame, without the signal.
    void SetFrame();
    /// Frame `frame` of the current clip, with the signal.
    void SetFrame(int frame);
    /// Frame `frame` of the current clip.
    void SetFrame(int frame, bool SendSignal);
    /// Frame `frame` of clip `evt` (made current), with the signal.
    void SetFrame(int evt, int frame);
    /// Frame `frame` of clip `evt` (made current).
    void SetFrame(int evt, int frame, bool sendSignal);
    /// As SetFrame, gliding the object towards the frame's pivot (interpolation mode).
    void SetFrameInterpolate(const Animation2DFrame& frame, bool SendSignal);
    /// Moves the object only, between the current and the next frame's pivots.
    void InterpolateFramePosition();
    /// Clamps CurrentEvent and CurrentFrame into range and returns the current frame; null (with an
    /// error line) without an asset, or when the asset has no clips or the clip no frames.
    const Animation2DFrame* GetCurrentFrameSafe();

    // --- events
    // ------------------------------------------------------------------------------------
    /// Raise operations: each calls the event's handlers.
    ///@{
    void OnStarted() { Started.Raise(this); }
    void OnFinished() { Finished.Raise(this); }
    void OnFrameChanged() { FrameChanged.Raise(this); }
    void OnProgressEnd() { ProgressEnd.Raise(this); }
    ///@}

    // --- playback
    // ----------------------------------------------------------------------------------
    /// Whether a play is under way.
    bool IsPlaying() const { return isPlaying; }
    /// Between OnPause and OnResume.
    bool IsPaused() const { return isPaused; }
    /// Whether the component has shown a frame since it was made (a play shows its first frame).
    /// One without Autoplay that nothing plays or sets shows nothing and builds no quad; the debug
    /// overlay names such sprites.
    bool HasShownAFrame() const { return shownFrame_; }
    /// The current play runs forwards (no EVENT_REVERSE), or backwards.
    ///@{
    bool GoForward() const { return !HasFlag(currentFlags, AnimationFlags::EVENT_REVERSE); }
    bool GoReverse() const { return HasFlag(currentFlags, AnimationFlags::EVENT_REVERSE); }
    ///@}
    /// Interpolate and the container's AllowInterpolations (reaching the container creates one).
    bool CanInterpolate() const;
    /// The flags of the current play.
    AnimationFlags CurrentFlags() const { return currentFlags; }
    /// Seconds since the current frame was reached (frame mode) or since the clock's origin frame
    /// (interpolation mode).
    float ElapsedTime() const;

    /// Plays clip `evt` from `frame`, each frame shown `fps` seconds (always the time per frame,
    /// not a rate), with `flags`; a play under way stops first (without Finished). All forms end
    /// in this one; those without a value take the clip's own (its Fps and Flags).
    void Play(int evt, int frame, float fps, AnimationFlags flags);
    /// From the clip's first frame (its last with EVENT_REVERSE).
    void Play(int evt, float fps, AnimationFlags flags);
    /// With the clip's flags.
    void Play(int evt, float fps);
    /// With the clip's frame time and flags.
    void Play(int evt);
    /// The current clip, with its frame time and flags.
    void Play();
    /// With the clip's frame time.
    void Play(int evt, AnimationFlags flags);
    /// From `frame`, with the clip's frame time and flags.
    void Play(int evt, int frame);
    /// The current play's clip and settings again, from `startFrame`.
    void PlayFromFrame(int startFrame);
    /// As PlayFromFrame, with `startFrame` clamped into the clip.
    void PlayFromFrameSafe(int startFrame);

    /// Stops the play (leaving the frame shown) and clears the SetEvent callback; raises Finished
    /// with `SendSignal`.
    void Stop(bool SendSignal);
    /// Stops and raises Finished.
    void Stop() { Stop(true); }

    /// The callback called when playback advances onto frame `frameNo`, until the play stops.
    /// Handlers of the callback and of the events may stop, restart or re-arm this sprite, or
    /// destroy it: a handler that starts a new play ends the advance that called it (the new play
    /// has shown its own first frame and owns the clock), a stop lets the advance show the frame
    /// it reached, and nothing of a destroyed sprite is touched afterwards.
    void SetEvent(int frameNo, const Animation2DEventHandler& handler);
    /// Removes the SetEvent callback.
    void ClearEvent();

    /// Called by the container once per frame while playing.
    void Tick();

    /// Pauses: remembers whether it played and was shown, stops (no Finished), hides the renderer.
    void OnPause(const std::any& param);
    /// Undoes OnPause: shows it again if it was shown, plays the current clip if it played.
    void OnResume(const std::any& param);

    /// Activates its object.
    void Show();
    /// Deactivates its object.
    void Hide();
    /// Enables its renderer.
    void EnableAndShow();
    /// Disables its renderer.
    void DisableAndHide();

    // --- editing and cloning
    // -----------------------------------------------------------------------
    /// Edit-time display of the current frame (scale reset, the object moved to its pivot).
    void SetFrameInEdit();
    /// Edit-time display of `frame`.
    void SetFrameInEdit(const Animation2DFrame& frame);
    /// Sets the renderer's shared material.
    void SetExternalMaterialInEdit(std::shared_ptr<Material> newMat);
    /// Shows frame `selectedFrame` of clip `selectedEvent` on `go`'s mesh without a component (an
    /// error line for an index outside the asset).
    static void SetFrameWithoutScript(const AnimationAsset& asset, GameObject* go, Rect uvRect,
                                      int selectedEvent, int selectedFrame);
    /// Writes `frame`'s quad into `annMesh`, `uvs` and `vertices`.
    static void SetFrameWithoutScript(const Animation2DFrame& frame, GameObject* go, Mesh& annMesh,
                                      Rect uvRect, std::array<Vector2, 4>& uvs,
                                      std::array<Vector3, 4>& vertices);
    /// A copy of its object under the same parent, showing the same clip and frame (not playing);
    /// null, with an error line, when the copy has no Animation2D.
    Animation2D* Clone();
    /// A new object with only the sprite (its own mesh), placed like this one, showing the same
    /// clip and frame.
    Animation2D* CloneAnimationOnly();

    // --- engine hooks
    // -----------------------------------------------------------------------------
    ~Animation2D() override;
    void Awake() override;
    void Start() override;
    /// A playing component leaves the container when it is destroyed.
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

    /// Shows frame `frame` of the current clip without the signal and without touching the
    /// renderer's material (copies that keep a material of their own, such as the blur's).
    void ShowFrameKeepMaterial(int frame);

  protected:
    Ref<MeshFilter> annMeshFilter;  ///< the filter that holds the mesh
    /// The quad's vertex colours.
    std::array<Color, 4> colors{Color{0, 0, 0, 0}, Color{0, 0, 0, 0}, Color{0, 0, 0, 0},
                                Color{0, 0, 0, 0}};
    std::array<int, 6> faces{};            ///< the index list in use
    float width = 0;                       ///< quad size for CalcEdges
    float height = 0;                      ///< quad size for CalcEdges
    Vector2 topLeft;                       ///< edges from CalcEdges
    Vector2 bottomRight;                   ///< edges from CalcEdges
    Color color{0, 0, 0, 0};               ///< the colour of SetColor
    Vector3 offset;                        ///< zero after InitAnimationMesh
    Rect uvRect;                           ///< the sheet rectangle last shown
    Animation2DEventHandler eventHandler;  ///< the SetEvent callback
    /// The two index lists, by WindingMode.
    static constexpr std::array<std::array<int, 6>, 2> Faces{
        {{0, 1, 3, 3, 1, 2}, {0, 3, 1, 3, 2, 1}}};

    /// Writes the quad's corners for the frame rectangle `ptRect` centred at `framePos`.
    void SetFrameSize(const Rect& ptRect, const Vector2& framePos);
    /// The same, centred on the origin.
    void SetFrameSize(const Rect& ptRect);
    /// The same as SetFrameSize(ptRect).
    void SetFrameSizeNoCorrect(const Rect& ptRect);

  private:
    // --- used by the container to fetch ahead ----------------------------------------------------
    // The bytes of the component that a frame change reads: from the component's fields after
    // the engine object's header (vtable pointer, anchor, name: not read) to guard_.
    static constexpr std::size_t kHotFrom = sizeof(Object);  ///< offset of the first byte read
    /// Offset of the end of the bytes read.
    std::size_t HotBytes() const {
        return static_cast<std::size_t>(reinterpret_cast<const char*>(&guard_ + 1) -
                                        reinterpret_cast<const char*>(this));
    }

    /// The frame at (evt, frame), or null after an error line naming the object and the index.
    const Animation2DFrame* FrameAt(int evt, int frame) const;
    void ShowFrame(const Animation2DFrame& frame, bool sendSignal, bool setMaterial);
    /// The error line of a frame whose material the asset does not have (or of a missing asset).
    void ReportMaterial(const Animation2DFrame& frame) const;
    /// The frame's texture coordinates and corners: centred on Correct with LocalTransform, on
    /// FramePos without.
    void ShowQuad(const Animation2DFrame& frame);
    /// The same, worked out from the frame's fields (a frame changed since it was built, or a
    /// mesh that is not a quad).
    [[gnu::noinline]] void ShowQuadFromFields(const Animation2DFrame& frame);
    /// Copies the quad last shown from the mesh into `vertices` and `uvs` when they lag behind.
    void SyncQuadCopy();
    /// The transform frames read and write: `trans`, or the own transform when it is unset or
    /// gone.
    Transform* FrameTransform();
    void ApplyWinding(const Animation2DFrame& frame);
    Vector3 PivotOf(const Animation2DFrame& frame) const;
    /// The interpolation target: the next frame in the direction of play, clamped to the clip.
    const Animation2DFrame* FollowingFramePtr() const;
    float InterpolationFraction() const;
    void InitializeNow();
    Renderer* FindRenderer();
    void DumpVertexes();

    void StartPlaying();
    /// False when it ran a handler (which may have changed or freed anything).
    bool NextFrame();
    void TickFrames();
    void TickInterpolated();
    void EndOfClip(int lastShown);
    void SwitchClockMode(bool interpolating);
    /// Calls the frame callback; false when it destroyed the sprite or started a new play.
    bool RunFrameEvent();

    /// Interpolation mode counts frames from this one (the play's start frame, or the frame the
    /// clock last restarted on), forward or backward by the play's direction.
    int clockOrigin_ = 0;
    /// The container this component is registered with and its slot there (-1: none).
    friend class AnimationContainer;
    Ref<AnimationContainer> container_;
    int containerSlot_ = -1;
};

}  // namespace hop
