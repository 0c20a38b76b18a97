#include "roomtour/rotate_xyz.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

// Registered by hand: the scene name has a space, which a class name cannot.
[[maybe_unused]] static const bool kRotateXyzRegistered =
    eng::Registry::Register<rotate_xyz>("rotate xyz", [](eng::TypeBuilder<rotate_xyz>& t) {
      t.field("x", &rotate_xyz::x);
      t.field("y", &rotate_xyz::y);
      t.field("z", &rotate_xyz::z);
    });

void rotate_xyz::Update() { transform().Rotate(eng::Vector3{x, y, z}, eng::Space::Self); }
