// The build's version on a label, followed a second later by "t" and the player's class.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/task.h"

namespace isle::frame {

class VersionText : public engine::Clonable<VersionText> {
public:
    void Start() override;

    // The "version" of the shipped "build_version" asset (empty, logged, when it is missing).
    static std::string ShippedVersion();
    // The player's class level (0 until the player-class manager is up).
    static int ClassLevel();
    // "<version>t<class>".
    static std::string WithClass(const std::string& version);

private:
    engine::Task Show();
};

}  // namespace isle::frame
