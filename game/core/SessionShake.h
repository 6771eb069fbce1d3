#pragma once
// The main camera's shake and haptic pulse, for the hits and blasts of actors,
// props and cars. CameraShake implements it; without a main camera or a shake
// on it the calls do nothing.
class SessionShake {
public:
    virtual ~SessionShake() = default;

    virtual void Shake() = 0;
    // The short haptic pulse, when vibration is on.
    virtual void vibrate() = 0;

    // The shake on the main camera, when it has one.
    static SessionShake* onMainCamera();
    static void shakeMainCamera();
    static void vibrateMainCamera();
};
