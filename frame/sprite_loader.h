// Puts a catalogue picture on its object's sprite renderer once it has loaded.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"

namespace isle::frame {

class SpriteLoader : public engine::Clonable<SpriteLoader> {
public:
    std::string sprite;  // the picture's catalogue key
    engine::Color color = engine::Color::White();

    void Start() override;
};

}  // namespace isle::frame
