#pragma once
/// \class hop::Camera
/// Camera: looks along its object's +z axis (forward); up is the object's +y. Screen points are
/// pixels with the origin at the bottom-left of the camera's pixel rectangle, y up; a screen
/// point's z is a distance in world units in front of the camera.
#include <cstddef>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/matrix.h"
#include "hop/platform/math/ray.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/render_entry.h"

namespace hop {

/// What a camera clears its viewport to before drawing: Skybox and SolidColor clear to the
/// background colour; Depth and Nothing draw over what earlier cameras drew.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
  public:
    /// True: orthographic projection; false: perspective
    bool orthographic = true;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// The nearest and farthest distances drawn, in world units ahead of the camera.
    ///@{
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ///@}
    /// Cameras draw in increasing depth order.
    float depth = 0.0f;
    /// What the viewport is cleared to (see CameraClearFlags)
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// How the viewport is cleared before drawing
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Viewport in normalised screen coordinates (of the layout column when `inColumn`).
    Rect rect{0, 0, 1, 1};
    /// The layers drawn, one bit per layer (-1: all)
    int32_t cullingMask = -1;
    /// Draws into the screen's layout column (Screen::column()) instead of the whole screen: on a
    /// screen wider than the column the camera sees the same world as at the column's aspect.
    bool inColumn = false;
    /// The narrowest view (width / height; 0: none): on a narrower pixel rectangle the view keeps
    /// this aspect's width and grows in height (orthographic cameras), so what sits near the
    /// sides stays in sight.
    float minAspect = 0;

    /// The enabled camera on the first active object tagged "MainCamera", or null: the first such
    /// object of the active scene's, then the kept scene's objects, whose first camera is
    /// enabled. Cameras count from the moment they are added (also before they wake). Visits the
    /// cameras only, not the scenes' objects.
    static Camera* main();

    /// Width / height of the pixel rectangle, unless set with SetAspect.
    float aspect() const;
    /// Fixes the aspect at `a`; ResetAspect goes back to the pixel rectangle's.
    ///@{
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }
    ///@}
    /// The viewport in screen pixels (origin bottom-left).
    Rect pixelRect() const;
    /// The viewport's size in whole pixels.
    ///@{
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    ///@}

    /// Between world points and screen points (pixels, z the distance ahead) or viewport points
    /// (0-1 over the viewport, z the distance ahead).
    ///@{
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    ///@}
    /// Orthographic: starts on the near plane under the point, along forward. Perspective: from
    /// the near plane through the point, away from the camera.
    Ray ScreenPointToRay(Vector3 screen) const;

    /// World -> camera space (x right, y up, z forward = distance ahead).
    Matrix4x4 worldToCameraMatrix() const;
    /// Half extents of the view at `distance` ahead, in world units.
    Vector2 HalfExtentsAt(float distance) const;

    Camera();
    ~Camera() override;
    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    friend class RenderSystem;
    float aspect_ = 0;
    RenderEntry render_;
    std::size_t listed_ = 0;  ///< place in the list of every camera that exists
};

}  // namespace hop
