#pragma once
// Checks a scene's wiring against what its component types declare they need
// (list lengths, set fields, bound handlers, tags and names, companions on the
// same object) and reports every unmet rule. A scene that does not load at
// all is one fault, with the loader's own message.
#include <string>
#include <vector>

namespace eng {

class Engine;
class GameObject;

struct SceneFault {
  std::string scene;
  std::string object;     // path, "-" when the fault is the scene's own
  std::string component;  // type name, "-" when none
  std::string field;      // field, handler or rule, "-" when none
  std::string message;
  // "scene:object:component:field: message"
  std::string Format() const;
};

// Checks objects already loaded (and not woken) from one scene file.
std::vector<SceneFault> CheckObjects(const std::string& scene, const std::vector<GameObject*>& roots);

// Loads the named scene of the engine's content into its world without waking
// it, checks it, and removes it again.
std::vector<SceneFault> CheckScene(Engine& engine, const std::string& scene);

// Every scene the game ships: those listed in scenes.yaml, then any other
// file under scenes/.
std::vector<std::string> ShippedScenes(Engine& engine);

}  // namespace eng
