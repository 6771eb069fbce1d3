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

    // A civilian's object name for the looks randomisers: exactly "civil_man"
    // for a man (hat by chance, men's faces), "civil_woman" for a woman. The
    // recipe's "looks" sets it; by default it is the prefab's kind, the first
    // two words of its file name ("civil_man_walk" -> "civil_man"); empty for
    // other prefabs, which keep the recipe's name.
    static std::string civilLooks(const Json& civil);

private:
    std::string pathObject(const Json& path, const std::string& name) const;
    mutable Json paths_ = object("Paths", vec3(0, 0, 0));
};

}  // namespace levelgen
