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
#include "hop/platform/core/transform.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"
#include "hop/sprite/animation_asset.h"
#include "hop/sprite/animation_types.h"

namespace hop {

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
    // Raised when a frame is shown with the signal.
    Animation2DEvents FrameChanged;
    Animation2DEvents Finished;

    /// Stage size and scale of the exported frame data (ScreenWidth is not used by any operation).
    static constexpr float ScreenWidth = 48.0f;
    static constexpr float ScreenHeight = 32.0f;
    static constexpr float ScreenScaleX = 0.1f;
    static constexpr float ScreenScaleY = 0.1f;

    // --- scene settings
    // ---------------------------------------------------------------------------
    std::shared_ptr<AnimationAsset> EventsAsset;
    int32_t CurrentFrame = 0;
    int32_t CurrentEvent = 0;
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
    float elapsedTime = 0;
    int eventFrame = -100;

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
    std::shared_ptr<Mesh> annMesh;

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
    std::array<Vector2, 4> uvs{};

  public:
    Animation2DEvents Started;
    /// Raised only by an outside call of OnProgressEnd().
    Animation2DEvents ProgressEnd;

    /// A free slot for callers; nothing reads or writes it.
    std::any UserData;

    /// Written by OnPause, read by OnResume.
    bool WasPlaying = false;
    bool WasHidden = false;

    // --- records
    // ---------------------------------------------------------------------------------- The
    // current clip, frame and next frame (the last frame's next is itself); null, without a
    // message, when the asset or an index does not lead to one.
    const Animation2DEvent* CurrentEventPtr() const;
    const Animation2DFrame* CurrentFramePtr() const;
    const Animation2DFrame* NextFramePtr() const;
    /// Where the last frame put the object's pivot (the object's own position when the frame left
    /// it in place).
    Vector3 CurrentPosition() const;

    // --- initialisation
    // ---------------------------------------------------------------------------
    void Initialize();
    void ForceInitialize();
    bool IsInitialized() const { return initialized; }

    // --- mesh
    // ------------------------------------------------------------------------------------- Builds
    // a fresh quad mesh on the object's mesh filter (adding one when missing): white, triangles of
    // the current Winding.
    void InitAnimationMesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);
    void SetWindingOrder(WindingMode order);
    void SetColor(Color c);
    void UpdateUVs(const Rect& uvRect);
    void CalcEdges();
    const std::shared_ptr<Mesh>& AnimationMesh() const { return annMesh; }

    // --- frame display
    // ----------------------------------------------------------------------------
    void SetFrame(const Animation2DFrame& frame, bool SendSignal);
    /// The current frame, without the signal.
    void SetFrame();
    void SetFrame(int frame);
    void SetFrame(int frame, bool SendSignal);
    void SetFrame(int evt, int frame);
    void SetFrame(int evt, int frame, bool sendSignal);
    void SetFrameInterpolate(const Animation2DFrame& frame, bool SendSignal);
    /// Moves the object only, between the current and the next frame's pivots.
    void InterpolateFramePosition();
    /// Clamps CurrentEvent and CurrentFrame into range and returns the current frame; null (with an
    /// error line) without an asset, or when the asset has no clips or the clip no frames.
    const Animation2DFrame* GetCurrentFrameSafe();

    // --- events
    // -----------------------------------------------------------------------------------
    void OnStarted() { Started.Raise(this); }
    void OnFinished() { Finished.Raise(this); }
    void OnFrameChanged() { FrameChanged.Raise(this); }
    void OnProgressEnd() { ProgressEnd.Raise(this); }

    // --- playback
    // ---------------------------------------------------------------------------------
    bool IsPlaying() const { return isPlaying; }
    bool IsPaused() const { return isPaused; }
    /// Whether the component has shown a frame since it was made (a play shows its first frame).
    /// One without Autoplay that nothing plays or sets shows nothing and builds no quad; the debug
    /// overlay names such sprites.
    bool HasShownAFrame() const { return shownFrame_; }
    bool GoForward() const { return !HasFlag(currentFlags, AnimationFlags::EVENT_REVERSE); }
    bool GoReverse() const { return HasFlag(currentFlags, AnimationFlags::EVENT_REVERSE); }
    /// Interpolate and the container's AllowInterpolations (reaching the container creates one).
    bool CanInterpolate() const;
    AnimationFlags CurrentFlags() const { return currentFlags; }
    /// Seconds since the current frame was reached (frame mode) or since the clock's origin frame
    /// (interpolation mode).
    float ElapsedTime() const;

    /// `fps` is always the time each frame is shown, in seconds. All forms end in the first one.
    void Play(int evt, int frame, float fps, AnimationFlags flags);
    void Play(int evt, float fps, AnimationFlags flags);
    void Play(int evt, float fps);
    void Play(int evt);
    void Play();
    void Play(int evt, AnimationFlags flags);
    void Play(int evt, int frame);
    void PlayFromFrame(int startFrame);
    void PlayFromFrameSafe(int startFrame);

    void Stop(bool SendSignal);
    void Stop() { Stop(true); }

    /// The callback called when playback advances onto frame `frameNo`, until the play stops.
    /// Handlers of the callback and of the events may stop, restart or re-arm this sprite, or
    /// destroy it: a handler that starts a new play ends the advance that called it (the new play
    /// has shown its own first frame and owns the clock), a stop lets the advance show the frame
    /// it reached, and nothing of a destroyed sprite is touched afterwards.
    void SetEvent(int frameNo, const Animation2DEventHandler& handler);
    void ClearEvent();

    /// Called by the container once per frame while playing.
    void Tick();

    void OnPause(const std::any& param);
    void OnResume(const std::any& param);

    void Show();
    void Hide();
    void EnableAndShow();
    void DisableAndHide();

    // --- editing and cloning
    // ----------------------------------------------------------------------
    void SetFrameInEdit();
    void SetFrameInEdit(const Animation2DFrame& frame);
    void SetExternalMaterialInEdit(std::shared_ptr<Material> newMat);
    static void SetFrameWithoutScript(const AnimationAsset& asset, GameObject* go, Rect uvRect,
                                      int selectedEvent, int selectedFrame);
    static void SetFrameWithoutScript(const Animation2DFrame& frame, GameObject* go, Mesh& annMesh,
                                      Rect uvRect, std::array<Vector2, 4>& uvs,
                                      std::array<Vector3, 4>& vertices);
    Animation2D* Clone();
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

    // --- used by the container to fetch ahead ----------------------------------------------------
    // The bytes of the component that a frame change reads: from the component's fields after
    // the engine object's header (vtable pointer, anchor, name: not read) to guard_.
    static constexpr std::size_t kHotFrom = sizeof(Object);
    std::size_t HotBytes() const {
        return static_cast<std::size_t>(reinterpret_cast<const char*>(&guard_ + 1) -
                                        reinterpret_cast<const char*>(this));
    }

  protected:
    Ref<MeshFilter> annMeshFilter;
    std::array<Color, 4> colors{Color{0, 0, 0, 0}, Color{0, 0, 0, 0}, Color{0, 0, 0, 0},
                                Color{0, 0, 0, 0}};
    std::array<int, 6> faces{};
    float width = 0;
    float height = 0;
    Vector2 topLeft;
    Vector2 bottomRight;
    Color color{0, 0, 0, 0};
    Vector3 offset;
    Rect uvRect;
    Animation2DEventHandler eventHandler;
    /// The two index lists, by WindingMode.
    static constexpr std::array<std::array<int, 6>, 2> Faces{
        {{0, 1, 3, 3, 1, 2}, {0, 3, 1, 3, 2, 1}}};

    void SetFrameSize(const Rect& ptRect, const Vector2& framePos);
    void SetFrameSize(const Rect& ptRect);
    void SetFrameSizeNoCorrect(const Rect& ptRect);

  private:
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
