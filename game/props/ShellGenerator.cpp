/*
 * Stocks inactive shells in awake and hands them out in shellOn, front of the list first. An entry
 * leaves the list once used and is not put back, so the stock only shrinks.
 */
#include "game/props/ShellGenerator.h"

#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(ShellGenerator) { t.method("shellOn", &ShellGenerator::shellOn); }

void ShellGenerator::awake() {
    eng::GameObject* templ = eng::Content::prefab(&gameObject(), "VFX/Shell");
    if (!templ) {
        eng::Debug::logError("ShellGenerator: no shell template 'VFX/Shell'");
        return;
    }
    // Shells become siblings of the generator, not its children.
    eng::Transform* parent = transform().parent();
    for (int i = 0; i < kShells; ++i) {
        // Scatters each shell up to half a unit along x and z, at the generator's own height.
        const eng::Vec3 at = transform().position() +
                             eng::Vec3(eng::Random::range(-0.5f, 0.5f), 0.0f, eng::Random::range(-0.5f, 0.5f));
        const eng::Vec3 turn(eng::Random::range(0.0f, 180.0f), eng::Random::range(0.0f, 180.0f),
                             eng::Random::range(0.0f, 180.0f));
        eng::GameObject* shell = eng::instantiateInactive(*templ, parent);
        shell->transform().setPositionAndRotation(at, eng::math::euler(turn));
        _allShell.push_back(shell);
    }
}

void ShellGenerator::shellOn() {
    while (!_allShell.empty()) {
        eng::Ref<eng::GameObject> shell = _allShell.front();
        // The entry goes before it is tested, so a shell destroyed meanwhile is dropped and the
        // loop tries the next.
        _allShell.erase(_allShell.begin());
        if (eng::GameObject* go = shell.get()) {
            go->setActive(true);
            return;
        }
    }
}
