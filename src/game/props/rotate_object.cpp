/*
 * Turns an object about one of its own axes each frame until the game is over, with the axis
 * picked by name.
 */
#include "game/props/rotate_object.h"

#include "game/gamescene.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(RotateObject)

Vector3 RotateObject::AxisOf(const std::string& name) {
    if (name == "X" || name == "x") return {1, 0, 0};
    if (name == "Y" || name == "y") return {0, 1, 0};
    if (name == "Z" || name == "z") return {0, 0, 1};
    // Update() takes zero as no axis and skips the turn.
    return Vector3::zero();
}

void RotateObject::Update() {
    if (gamescene::isGameOver) return;
    const Vector3 axis = AxisOf(rotaionAxis);
    if (axis == Vector3::zero()) return;
    // The speed is per second: 90 over a 0.02 second frame turns by 1.8.
    transform()->Rotate(axis * (rotationSpeed * Time::deltaTime()), Space::Self);
}

void RotateObject::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("rotationSpeed", rotationSpeed);
    v("rotaionAxis", rotaionAxis);
}

}  // namespace hop
