#pragma once
// A directional light shining along its object's +Z. The first enabled one
// lights the scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace eng {

enum class LightType { Directional };

class Light : public Component {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;

    // The light of the scene, or nullptr.
    static Light* sun();
    // Unit vector the light travels along.
    Vec3 direction() const;

    void onEnable() override;
    void onDisable() override;

};

}  // namespace eng

ENG_ENUM_NAMES(eng::LightType, "Directional")
