#pragma once
// The autoplay bot (--autoplay): plays the game through the same input a
// player gives. It drags to aim from cover, presses the shoot button to zoom
// in, corrects the aim with the same finger, leads a moving bandit, holds
// fire while a civilian is in the line, and lifts the finger to fire. A
// barrel whose blast takes two bandits or more is shot first. End
// screens are tapped on their buttons, so the fader takes it to the next
// level. It lives across scene loads and reads the game only to decide.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/dev/BotBarrels.h"
#include "game/dev/BotMetaScreens.h"
#include "game/dev/BotSight.h"

class BanditBase;
class Barrel_explosiv;
class CameraControll;
class CameraControllFPS;

class AutoplayBot : public eng::Component {
public:
    // The finger the bot plays with: touch 0, which the rifle reads.
    static constexpr int kFinger = 0;

    // Shots fired and buttons tapped since the bot started.
    int shots() const { return shots_; }
    int taps() const { return taps_; }

    void start() override;
    void update() override;

private:
    eng::Task play();
    eng::Task tap(eng::Ref<eng::GameObject> button);
    // A target is a bandit's or the congressman's object (bot::BotTargets).
    eng::Task aimFromCover(eng::Ref<CameraControll> rifle, eng::Ref<eng::GameObject> target);
    eng::Task aimInScopeAndFire(eng::Ref<CameraControll> rifle, eng::Ref<eng::GameObject> target);
    eng::Task gunFight(eng::Ref<CameraControllFPS> gun);

    // The end-screen or dialog button a player would tap now, or nullptr;
    // `once` tells a button that is tapped only once per window.
    eng::GameObject* buttonToTap(bool* once = nullptr) const;
    // The sniper rifle of the running level when it will take a new aim.
    CameraControll* readyRifle() const;
    // The finger travel that brings the rifle onto the target, and the
    // camera's remaining error in degrees.
    eng::Vec2 correction(const CameraControll& rifle, const eng::GameObject& target, float& cameraError) const;
    eng::Vec3 aimPoint(const CameraControll& rifle, const eng::GameObject& target) const;

    void press(eng::Vec2 at);
    void moveBy(eng::Vec2 travel);
    void lift();
    // A screen point over the view, away from every button.
    eng::Vec2 openSpot() const;

    std::vector<eng::Ref<eng::GameObject>> tappedOnce_;
    bot::BotSight sight_;
    bot::BotBarrels barrels_;
    // While set, the shot goes to this barrel (its blast takes the target too).
    eng::Ref<Barrel_explosiv> barrel_;
    bot::BotMetaScreens meta_;
    eng::Vec2 finger_{0};
    bool fingerDown_ = false;
    int shots_ = 0;
    int taps_ = 0;
};
