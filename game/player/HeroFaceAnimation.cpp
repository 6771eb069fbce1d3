/*
 * Blinks the hero's eyes by shifting the face texture for a tenth of a second at random intervals.
 * awake stores the open-eye offset and starts the endless blink sequence; dead stops that sequence
 * and leaves the eyes shut.
 */
#include "game/player/HeroFaceAnimation.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameControll.h"
#include "game/core/SessionHero.h"

ENG_COMPONENT(HeroFaceAnimation) { t.method("dead", &HeroFaceAnimation::dead); }

eng::Ref<HeroFaceAnimation> HeroFaceAnimation::heroFaceInstance;

namespace {
// Closed eyes sit a quarter of the face texture below the open ones.
constexpr float kClosedEyes = 0.25f;

bool heroIsDead() {
    GameControll* gc = GameControll::gameControll.get();
    SessionHero* hero = gc ? gc->heroHook() : nullptr;
    return hero && hero->isHeroDead();
}
}  // namespace

void HeroFaceAnimation::awake() {
    heroFaceInstance = this;
    _head = getComponent<eng::MeshRenderer>();
    _startOffset = offset();
    _blinking = startSequence(blink());
}

void HeroFaceAnimation::onDestroy() {
    // Clears the shared reference only if it still points here, so a newer face that has replaced
    // this one stays registered.
    if (heroFaceInstance == this) heroFaceInstance.reset();
}

eng::Vec2 HeroFaceAnimation::offset() const {
    eng::MeshRenderer* head = _head.get();
    if (!head) return eng::Vec2(0);
    const eng::Vec4 st = head->textureScaleOffset();
    return eng::Vec2(st.z, st.w);
}

void HeroFaceAnimation::setOffset(const eng::Vec2& o) {
    if (eng::MeshRenderer* head = _head.get()) head->material().mainTextureOffset = o;
}

bool HeroFaceAnimation::eyesClosed() const { return offset().y < _startOffset.y - kClosedEyes * 0.5f; }

eng::Task HeroFaceAnimation::blink() {
    while (true) {
        _startOffset = offset();
        co_await eng::WaitSeconds(eng::Random::range(5.0f, 10.0f));
        if (_dead || heroIsDead()) co_return;
        setOffset(_startOffset - eng::Vec2(0, kClosedEyes));
        co_await eng::WaitSeconds(0.1f);
        if (_dead) co_return;
        setOffset(_startOffset);
    }
}

void HeroFaceAnimation::dead() {
    if (_dead) return;
    _dead = true;
    // The blink must stop first, or its pending step could open the eyes again.
    if (_blinking) stopSequence(_blinking);
    setOffset(_startOffset - eng::Vec2(0, kClosedEyes));
}
