#pragma once
// Dresses a car in one of its looks (a random one at the start and whenever
// a path car comes round again) and, once the car is destroyed, in the burnt
// version of the current look for good.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CarConteinerMeshCity;
class CarConteinerMeshCityExplosiv;

class CarSwicherCity : public eng::Component {
public:
    // Each carries a CarConteinerMeshCity and, optionally, its burnt version.
    std::vector<eng::Ref<eng::GameObject>> _allBody;
    int _inner = 0;
    int _LastInner = 0;
    int _break = 10;
    bool _explosiv = false;
    eng::Ref<CarConteinerMeshCity> _cont;
    eng::Ref<CarConteinerMeshCityExplosiv> _contExp;

    void getRandom();
    void swichMesh();
    void swichExplosiv(bool _twist);

    void start() override;

private:
    bool _started = false;
};
