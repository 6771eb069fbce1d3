#pragma once
// Bandits and civilians from a recipe: each a prefab instance with its relax
// and attack (or escape) paths as point objects whose names carry the
// level-design data ("w2.5" wait, "r" walk back, "s3" shoot, "cl1" cover).
#include "JsonOut.h"

namespace levelgen {

class ActorPlacer {
public:
    // role: "bandit" or "civil"; the component the paths are set on.
    Json place(const Json& actor, int index, const std::string& role) const;
    // The path objects made for the actors placed so far (one root "Paths").
    Json paths() const { return paths_; }

private:
    std::string pathObject(const Json& path, const std::string& name) const;
    mutable Json paths_ = object("Paths", vec3(0, 0, 0));
};

}  // namespace levelgen
