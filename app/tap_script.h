// A developer's replay of taps on the island: a text script of steps run one per frame, with every bus
// message of the harvest printed as it is sent. "confirm" is a tap on the object's open bubble (it
// waits for the bubble).
//
//   wait-island                  until the island has loaded its saved objects
//   own <item> <count>           sets an inventory count
//   tap <object>                 the touch router's tap on a mineral, loot pile or crop plot, by object name
//   confirm <object>             a tap on its open bubble (the harvest request)
//   plant <plot> <seed>          the plot's planting panel opened, the seed dragged over the plot
//   add-time <hours>             moves the developer clock on
//   wait-state <name> <state>    until the character (Amelia, Reze, ...) plays the animation state
//   seconds <s>                  lets time run
//   travel <mapId>               a tap on the world map's entry, then until that island has loaded
//   wait-dialog <dialogId>       until that dialog's panel is on screen
//   next-dialog                  a press of the open dialog's next button
//   wait-tutorial <tutorialId>   until that tutorial runs
//   press-hint <tutorialId>      a press of the running step's hint button, once it shows
//   wait-played <tutorialId>     until that tutorial is recorded as played
// While the script runs, the tutorials' step logs and their start and end messages are printed too.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace isle::app {

class TapScript {
public:
    // Lines of the script; false with the reason printed when a line cannot be read.
    static std::unique_ptr<TapScript> Parse(const std::string& text, std::string& error);
    // Runs what is due this frame; true once every step is done (or one failed: see failed()).
    bool Step(engine::Runtime& rt);
    bool failed() const { return failed_; }

private:
    struct Line {
        int number;
        std::vector<std::string> words;
    };
    std::vector<Line> lines_;
    size_t next_ = 0;
    double waitUntil_ = -1;
    double stepStarted_ = -1;
    bool failed_ = false;
    bool travelling_ = false;
    bool planting_ = false;
    std::shared_ptr<void> printer_;
    bool Fail(const Line& line, const std::string& why);
    // false while the travel is under way.
    bool Travel(engine::Runtime& rt, const Line& line);
    // The dialog and tutorial steps; false while what they wait for has not come.
    bool DialogOrTutorial(const Line& line);
    // false until the planting panel is open.
    bool Plant(engine::Runtime& rt, const Line& line);
};

}  // namespace isle::app
