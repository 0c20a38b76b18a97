#pragma once
// Scene and prefab files (YAML under content/scenes and content/prefabs).
//
//   objects:
//     - name: Drone
//       tag: Player          # default "Untagged"
//       layer: 0
//       active: true
//       position: [0, 1, 0]  # local
//       rotation: [0, 90, 0] # local Euler degrees
//       scale: [1, 1, 1]
//       components:
//         - type: Rigidbody
//           mass: 1
//         - type: Magnet
//           pickPoint: /Drone/Pick Point
//         - component: Light  # `component` names the type when it has a field "type"
//           type: Point
//       children:
//         - name: Pick Point
//     - prefab: Bottle       # a copy of content/prefabs/Bottle.yaml
//       name: Bottle (1)     # optional overrides: name, tag, layer, active, position, rotation, scale
//
// A prefab file has the same form with exactly one entry under `objects`.
// Paths in references start at the file's roots ("/Drone/Pick Point");
// "prefab:Name" refers to a prefab's template. Any error stops the load with a
// LoadError naming file, line, object and field.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/World.h"

namespace eng {

// Loads a scene file into the world and brings its objects to life; returns
// the new roots. With `activate` false the objects are made and wired but get
// no Awake or OnEnable (tools that only inspect a scene).
std::vector<GameObject*> LoadSceneFile(World& world, Content& content, const std::filesystem::path& file,
                                       bool activate = true);
// Same, from text (tests); `fileName` is used in messages.
std::vector<GameObject*> LoadSceneText(World& world, Content& content, const std::string& text,
                                       const std::string& fileName, bool activate = true);
// The template object of a prefab (loaded once, kept outside the scene).
GameObject* LoadPrefab(World& world, Content& content, const std::string& name);

}  // namespace eng
