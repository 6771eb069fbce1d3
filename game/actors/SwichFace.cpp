/*
 * Shows a face by moving the texture offset of the head's material. For a boss x is the face and y
 * the mood: bossIdle changes only x, swichAttempt and swichDead only y, so neither undoes the
 * other. Other heads get both coordinates at once, except that an alarmed cop keeps his face.
 */
#include "game/actors/SwichFace.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

ENG_COMPONENT(SwichFace) { t.field("_head", &SwichFace::_head); }

namespace {
// Columns of the boss faces in the atlas, by face type.
constexpr float kBossFaceX[] = {0.0f, 0.16666f, 0.33332f, 0.49997997f};
}

void SwichFace::awake() {
    if (!_head) _head = getComponent<eng::Renderer>();
}

eng::Vec2 SwichFace::faceOffset() const {
    eng::Renderer* head = _head.get();
    if (!head) return eng::Vec2(0);
    // Reads the shared material while the head has no copy of its own, so that asking for the
    // offset does not create one.
    return head->hasOwnMaterial() || !head->sharedMaterial ? head->material().mainTextureOffset
                                                           : head->sharedMaterial->mainTextureOffset;
}

void SwichFace::setOffset(const eng::Vec2& offset) {
    // Each head gets its own material copy, so faces change one head at a time.
    if (eng::Renderer* head = _head.get()) head->material().mainTextureOffset = offset;
}

void SwichFace::swichAttempt(bool isBoss, bool cop) {
    eng::Vec2 at = faceOffset();
    if (isBoss) {
        setOffset({at.x, eng::Random::range(0, 100) >= 50 ? 0.49668f : 0.66334f});
    } else if (!cop) {
        setOffset({eng::Random::range(0, 100) >= 50 ? 0.5f : 0.25f, 0.75f});
    }
}

void SwichFace::swichDead(bool isBoss, bool) {
    if (isBoss) setOffset({faceOffset().x, 0.16336f});
    else setOffset({0.75f, 0.0f});
}

void SwichFace::bossIdle(int type) {
    // Types outside the table take its nearest end: 7 becomes 3, column 0.49997997.
    setOffset({kBossFaceX[std::clamp(type, 0, 3)], faceOffset().y});
}
