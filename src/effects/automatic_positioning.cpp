/*
 * Shifts an object sideways so that its margin to the nearer screen edge equals the one it had on
 * the reference screen. OnEnable and Start both lead to SetPos, which finds a camera, picks a
 * reference width by orientation, measures the visible world width and rewrites x alone. In
 * automatic mode IsObjectPositionSet blocks a second run, which would take the already moved x for
 * the laid-out one.
 */
#include "hop/effects/automatic_positioning.h"

#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(AutomaticPositioning)

void AutomaticPositioning::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("IsProportionatePositioningEnabled", IsProportionatePositioningEnabled);
    v("UICamera", UICamera);
    v("isRunAutomatic", isRunAutomatic);
}

void AutomaticPositioning::OnEnable() {
    // OrigPos still holds the marker when an earlier attempt found no camera, so enabling the
    // object again retries.
    if (isRunAutomatic && OrigPos == kUnpositioned) SetPos();
}

void AutomaticPositioning::Start() {
    if (isRunAutomatic) SetPos();
}

void AutomaticPositioning::SetPos() {
    if (IsObjectPositionSet) return;
    // The camera found is kept in UICamera, so later calls skip the tag lookup. This happens even
    // when positioning is switched off.
    if (!UICamera)
        if (GameObject* go = GameObject::FindWithTag("MainCamera"))
            UICamera = go->GetComponent<Camera>();
    if (!IsProportionatePositioningEnabled) return;
    Camera* camera = UICamera.get();
    if (!camera) {
        // A scene construction error: say so instead of failing on the missing camera.
        Debug::LogError("AutomaticPositioning on \"" + gameObject()->name +
                        "\": no UICamera set and no camera on an object tagged \"MainCamera\"");
        return;
    }

    float referenceWidth;
    if (camera->aspect() < 1) {
        BaseDeviceAspect = {9, 16};
        referenceWidth = kPortraitReferenceWidth;
    } else {
        BaseDeviceAspect = {4, 3};
        referenceWidth = kLandscapeReferenceWidth;
    }
    const float size = camera->orthographicSize;
    // Half-width of the reference screen at this orthographic size (W * size / 10).
    const float referenceHalf = (referenceWidth - referenceWidth * ((5 - size) / 5)) * 0.5f;
    // Taking the difference of both edges cancels the camera's own x. The new x below is counted
    // from 0 of the parent's space, or of the world, as the middle of the view.
    const float right = camera->ScreenToWorldPoint({static_cast<float>(Screen::width()), 0, 1}).x;
    const float left = camera->ScreenToWorldPoint({0, 0, 1}).x;
    const float visible = right - left;

    Transform* t = transform();
    const bool local = t->parent() != nullptr;
    Vector3 p = local ? t->localPosition() : t->position();
    if (p.x == 0) {
        OrigPos = 0;  // centred: stays where it is
    } else {
        // In landscape at size 5 referenceHalf is 6.66034: x = -5 gives a margin of 1.66034, and
        // in a view 16 wide x becomes 1.66034 - 8 = -6.33966.
        if (p.x < 0) {
            OrigPos = referenceHalf + p.x;  // distance from the left edge
            p.x = OrigPos - visible * 0.5f;
        } else {
            OrigPos = referenceHalf - p.x;  // distance from the right edge
            p.x = visible * 0.5f - OrigPos;
        }
        if (local)
            t->SetLocalPosition(p);
        else
            t->SetPosition(p);
    }
    if (isRunAutomatic) IsObjectPositionSet = true;
}

}  // namespace hop
