#pragma once
// What the level controller asks of the two camera controllers on the main
// camera: the sniper camera (CameraControll) and the first-person gun camera
// (CameraControllFPS) implement it. A level without them answers as if the
// level had ended, with no bullet perk.
class SessionCamera {
public:
    virtual ~SessionCamera() = default;

    // True for CameraControllFPS.
    virtual bool isFirstPersonCamera() const = 0;
    // The camera's levelEnd flag.
    virtual bool isLevelEnd() const = 0;
    virtual void levelWin() = 0;
    // The shoot button: the sniper camera goes into the scope, the gun
    // camera fires.
    virtual void shotButton() = 0;
    // Sniper camera only: leave the scope, back to cover.
    virtual void gunGoToPlace() {}
    // Sniper camera only: the current bullet perk (CameraControll::PerkType as a number).
    virtual int getPerkType() const { return 0; }
    // The electro bullet's number, for the people it stuns.
    static constexpr int electroPerk = 1;
};
