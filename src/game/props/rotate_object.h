#pragma once
// RotateObject: spins its object about one of its own axes, named by a letter, while the run is
// not over.
#include <string>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/math/vector.h"

namespace hop {

class RotateObject : public Behaviour {
  public:
    // Degrees per second.
    float rotationSpeed = 0;
    // "X"/"x", "Y"/"y" or "Z"/"z"; any other text leaves the object still. Read every frame.
    std::string rotaionAxis;

    // The unit axis an axis name stands for; zero for anything but the six letters.
    static Vector3 AxisOf(const std::string& name);

    void Update() override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace hop
