/*
 * Turns named marker objects into a small graph, with rooms as nodes and doorways as edges, and
 * searches it for way points. FromRoot fills the graph in two passes; doorways then hold indices
 * into rooms_, so the order of that vector must not change afterwards. Route maps both end points
 * to rooms through RoomOf, searches the doorways between them and strings their points together.
 * The queries only read the finished map and keep nothing between calls.
 */
#include "autoplay/RouteMap.h"

#include <cmath>
#include <deque>
#include <limits>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace autoplay {

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

std::optional<RouteMap> RouteMap::FromScene(std::string* error) {
  const eng::GameObject* root = eng::Engine::exists() ? eng::Find(kRootName) : nullptr;
  if (!root) {
    if (error) *error = std::string("the scene has no route markers (no object \"") + kRootName + "\")";
    return std::nullopt;
  }
  return FromRoot(*root, error);
}

std::optional<RouteMap> RouteMap::FromRoot(const eng::GameObject& root, std::string* error) {
  // "route marker "AutoplayRoutes/Door A B": what is wrong with it".
  auto fail = [&](const std::string& marker, const std::string& why) -> std::optional<RouteMap> {
    if (error) *error = "route marker \"" + root.name() + (marker.empty() ? "" : "/" + marker) + "\": " + why;
    return std::nullopt;
  };
  RouteMap map;
  const eng::Transform& t = root.transform();
  // Rooms first: doorways name them.
  for (const eng::Transform* c : t.children()) {
    const std::string& name = c->gameObject().name();
    if (!StartsWith(name, kRoomPrefix)) continue;
    const eng::Vector3 s = c->lossyScale();
    // The absolute value keeps a mirrored marker usable: scale x -6 and z 4 give half sizes 3 and
    // 2, while a negative half size could never hold a point in RoomOf.
    map.rooms_.push_back({name.substr(std::char_traits<char>::length(kRoomPrefix)), c->position(),
                          {std::fabs(s.x) * 0.5f, std::fabs(s.z) * 0.5f}});
  }
  if (map.rooms_.empty()) return fail("", "holds no room (objects named \"Room NAME\")");
  for (const eng::Transform* c : t.children()) {
    const std::string& name = c->gameObject().name();
    if (!StartsWith(name, kDoorPrefix)) continue;
    const std::vector<std::string> rooms = Words(name.substr(std::char_traits<char>::length(kDoorPrefix)));
    // Names are split at white space, so a room called "Living Room" can be stored but no doorway
    // can name it: "Door Living Room Kitchen" counts as three.
    if (rooms.size() != 2) return fail(name, "names " + std::to_string(rooms.size()) + " rooms, not two");
    Door d;
    d.from = map.FindRoom(rooms[0]);
    d.to = map.FindRoom(rooms[1]);
    if (d.from < 0 || d.to < 0) return fail(name, "names a room that has no marker");
    for (const eng::Transform* p : c->children()) d.points.push_back(p->position());
    if (d.points.empty()) return fail(name, "has no way points");
    map.doors_.push_back(std::move(d));
  }
  return map;
}

int RouteMap::FindRoom(const std::string& name) const {
  for (std::size_t i = 0; i < rooms_.size(); ++i)
    if (rooms_[i].name == name) return static_cast<int>(i);
  return -1;
}

int RouteMap::RoomOf(eng::Vector3 p) const {
  int nearest = -1;
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < rooms_.size(); ++i) {
    const Room& r = rooms_[i];
    const float dx = p.x - r.middle.x, dz = p.z - r.middle.z;
    if (std::fabs(dx) <= r.halfSize.x && std::fabs(dz) <= r.halfSize.y) return static_cast<int>(i);
    // Squared distances are enough for comparing. The strict test keeps the earlier room on a tie,
    // and -1 remains when there are no rooms.
    if (const float d = dx * dx + dz * dz; d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

std::vector<eng::Vector3> RouteMap::Route(eng::Vector3 from, eng::Vector3 to) const {
  std::vector<eng::Vector3> points;
  const int a = RoomOf(from), b = RoomOf(to);
  if (a >= 0 && b >= 0 && a != b) {
    // Breadth first over the doorways: the fewest rooms crossed.
    std::vector<int> via(rooms_.size(), -1);  // the doorway a room was first reached through
    std::vector<bool> seen(rooms_.size(), false);
    std::deque<int> open{a};
    seen[a] = true;
    while (!open.empty() && !seen[b]) {
      const int room = open.front();
      open.pop_front();
      for (std::size_t i = 0; i < doors_.size(); ++i) {
        const Door& d = doors_[i];
        // A doorway can be crossed from either end; -1 means it does not touch this room.
        const int next = d.from == room ? d.to : d.to == room ? d.from : -1;
        if (next < 0 || seen[next]) continue;
        seen[next] = true;
        via[next] = static_cast<int>(i);
        open.push_back(next);
      }
    }
    if (seen[b]) {
      std::vector<int> crossed;
      // Walk back from the goal: the other end of the doorway a room was reached through is the
      // room before it. This lists the doorways last to first, hence the reversed reading below.
      for (int room = b; room != a;) {
        const Door& d = doors_[via[room]];
        crossed.push_back(via[room]);
        room = d.to == room ? d.from : d.to;
      }
      int room = a;
      for (auto it = crossed.rbegin(); it != crossed.rend(); ++it) {
        const Door& d = doors_[*it];
        // Points are stored in the from-to direction, so a doorway from 0 to 1 with points p, q
        // adds q, p when flown from 1 to 0.
        if (d.from == room) {
          points.insert(points.end(), d.points.begin(), d.points.end());
          room = d.to;
        } else {
          points.insert(points.end(), d.points.rbegin(), d.points.rend());
          room = d.from;
        }
      }
    }
  }
  // The goal is added even when no search ran or none succeeded, so the result is never empty.
  points.push_back({to.x, b >= 0 ? rooms_[b].middle.y : to.y, to.z});
  return points;
}

}  // namespace autoplay
