// Spinners: turn their object clockwise, as the viewer sees it, at a fixed rate.
#pragma once
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace isle::frame {

template <class Self, int DegreesPerSecond>
class Spinner : public engine::Clonable<Self> {
public:
    void Update() override {
        this->transform().localRotationZ -= DegreesPerSecond * engine::Runtime::Current().time().deltaTime;
    }
};

class CircleLoading : public Spinner<CircleLoading, 150> {};
class Rotate : public Spinner<Rotate, 100> {};

}  // namespace isle::frame
