#pragma once
// Marks the ad facade (MaxAds implements it), which the level controller
// keeps a reference to.
class SessionAds {
public:
    virtual ~SessionAds() = default;
};
