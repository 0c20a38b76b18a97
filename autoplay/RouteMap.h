#pragma once
// The routes a pilot flies, read from route markers in the scene: plain
// objects (no components) under one root object, kept apart from the play
// content so that nothing collides with them or counts them.
//
//   AutoplayRoutes                 the root
//     Room Kitchen                 a room: position = its middle at the height
//                                  flown there; scale x, z = its floor plan
//     Room LivingRoom
//     Door Kitchen LivingRoom      a doorway between two rooms; its children
//       Kitchen side               are the way points through it, in order
//       LivingRoom side            from the first room to the second, each
//                                  at the height it is passed at
//
// A route from one point to another crosses the doorways of the fewest rooms
// between the two points' rooms, then ends at the goal.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace autoplay {

class RouteMap {
 public:
  static constexpr const char* kRootName = "AutoplayRoutes";
  static constexpr const char* kRoomPrefix = "Room ";
  static constexpr const char* kDoorPrefix = "Door ";

  struct Room {
    std::string name;
    eng::Vector3 middle;    // world; y is the height flown in the room
    eng::Vector2 halfSize;  // of the floor plan, along x and z
  };
  struct Door {
    int from = 0, to = 0;               // rooms
    std::vector<eng::Vector3> points;  // world, in order from `from` to `to`
  };

  // Reads the markers under the scene's root object. Fails (nothing returned,
  // `error` saying which marker) on a missing root, a scene without rooms, a
  // doorway naming a room that is not there, or one without way points.
  static std::optional<RouteMap> FromScene(std::string* error);
  static std::optional<RouteMap> FromRoot(const eng::GameObject& root, std::string* error);

  const std::vector<Room>& rooms() const { return rooms_; }
  const std::vector<Door>& doors() const { return doors_; }

  // The room whose floor plan holds `p` (the first, where plans meet); outside
  // every plan, the room with the nearest middle.
  int RoomOf(eng::Vector3 p) const;
  // Way points from `from` to `to`: the doorways' points, then `to` itself at
  // the height of its room. Rooms no doorway joins: straight to `to`.
  std::vector<eng::Vector3> Route(eng::Vector3 from, eng::Vector3 to) const;

 private:
  int FindRoom(const std::string& name) const;

  std::vector<Room> rooms_;
  std::vector<Door> doors_;
};

}  // namespace autoplay
