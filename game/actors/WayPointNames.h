#pragma once
// The level-design meaning of path point names, shared by bandits and
// civilians: "w2.5" waits 2.5 s, a last point "r..." walks the path back,
// "s3" fires three shots, "cl"/"cr" are cover on the left/right with the
// number of further peeks after the two letters (none: endless).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class WayPointNames {
public:
    static bool isWait(const std::string& name);
    // Seconds of a wait point; a point or a comma may separate the fraction.
    // A number that does not parse waits 0 s, with a log line.
    static float waitSeconds(const std::string& name);
    static bool isReverse(const std::string& name);
    static bool isShooting(const std::string& name);
    // Shots of a shooting point; 0 when the number does not parse.
    static int shots(const std::string& name);
    static bool isCover(const std::string& name);
    // Further peeks after the first one; -1 (endless) when not a number.
    static int coverLoops(const std::string& name);
    // -1 for right-hand cover ("cr"), +1 otherwise.
    static int coverSide(const std::string& name);

    // The children of a path parent, in order.
    static std::vector<eng::Ref<eng::Transform>> points(const eng::GameObject* parent);
    // The path parent's WayPointManager loop flag; false without one.
    static bool loops(const eng::GameObject* parent);
};
