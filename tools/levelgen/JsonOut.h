#pragma once
// Small builders for the scene file's objects, so the generators read as
// "a box here, a collider there" rather than as JSON plumbing.
#include <string>

#include <nlohmann/json.hpp>

namespace levelgen {

using Json = nlohmann::json;

Json vec3(double x, double y, double z);
// A recipe's point on the ground: [x, z], or [x, y, z] where it has a height.
Json groundPoint(const Json& p);
// The heading in degrees (0 along +Z, 90 along +X) from point a to point b.
double yawBetween(const Json& a, const Json& b);
Json object(const std::string& name, const Json& position, double yawDegrees = 0);
// A drawn primitive ("box", "sphere", "capsule", "cylinder", "plane", "quad").
Json meshRenderer(const std::string& mesh, const std::string& color);
Json boxCollider(const Json& size, const Json& center = vec3(0, 0, 0));
void addComponent(Json& obj, Json component);
void addChild(Json& obj, Json child);
// A child that is only drawn: a primitive of the given size at a local position.
Json part(const std::string& name, const std::string& mesh, const Json& localPosition, const Json& scale,
          const std::string& color);
// "#RRGGBB" darkened or lightened by a factor (1 = unchanged).
std::string shade(const std::string& hex, double factor);

}  // namespace levelgen
