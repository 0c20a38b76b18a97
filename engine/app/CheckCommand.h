#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace eng::app {
// `dronehouse check [SCENE...]`: checks each named scene (every shipped one
// when none is named) against its components' declared needs. Prints one
// "scene:object:component:field: what is wrong" line per fault on `out`;
// returns 0 when every scene is clean, 1 otherwise.
int RunCheckCommand(const std::vector<std::string>& scenes, const std::string& contentDir, std::ostream& out,
                    std::ostream& err);
}  // namespace eng::app
