// The build's version on a label, followed a second later by "t" and the player's class.
#pragma once
#include "engine/game_object.h"
#include "engine/task.h"

namespace isle::frame {

class VersionText : public engine::Clonable<VersionText> {
public:
    void Start() override;

private:
    engine::Task Show();
};

}  // namespace isle::frame
