// A replay of what a player does on the island: a text script of steps, run one per frame, that only
// touch the screen through the engine's input, wait and look. A target is found by name (or path of
// names) and touched where it shows on screen (a world object on a part of it that is the front-most
// hit), so a covered target takes nothing: one covered all over, or inactive, is waited for. Every bus
// message of the harvest is printed as it is sent, the tutorials' step logs and their start and end
// messages too, and the toasts the player reads.
//
//   tap <object>                 press and release on the object or UI element, once it shows
//   hold <object> <s>            press on it, release s seconds of game time later
//   drag <from> <over>... <to>   press on the first, move through the others, release on the last;
//                                "+dx,dy" instead of a name is a turn that many pixels on
//   confirm <object>             until the object's harvest bubble opens, then a tap on the bubble
//   next-dialog                  a tap on the open dialog's next area
//   press-hint <tutorialId>      a tap on the running step's hint, once it shows
//   seconds <s>                  lets game time run
//   wait-island [<mapId>]        until the island (that island) has loaded its saved objects
//   wait-object <object>         until the object shows
//   wait-over <mark> <area>      until the mark's middle lies well inside the area (the middle half
//                                across), as an eye follows a moving hook to its target
//   wait-state <name> <state>    until the character (Amelia, Reze, ...) plays the animation state
//   wait-dialog <dialogId>       until that dialog's panel is on screen
//   wait-tutorial <tutorialId>   until that tutorial runs
//   wait-played <tutorialId>     until that tutorial is recorded as played
//   travel <mapId>               taps on the HUD's map button and the island's entry on the world map,
//                                then until that island has loaded
//   wait-quest <questId>         until that quest is recorded as completed
//   tap-first <object>...        taps the first of the objects that shows (the order card with its tick)
//   tap-quest <questId>          taps that quest's entry on the quest list, once it shows
//   read-orders                  prints what each card of the open order board asks
//   check-item <itemId>          prints the owned amount
//   check-text <object>          prints the label the object shows
//   wait-toast <text>            until a toast reads the text (the rest of the line); one shown and
//                                gone since the last wait-toast counts
//   wait-text <object> <words>   until the label the object shows begins with the words
//   type <text>                  keys the text (the rest of the line) into the focused text field,
//                                once a tap has focused one
//   away <hours>                 the game in the background that long, then back (the in-process
//                                servers' clock of a developer run moves on)
//   report                       prints the quests completed, the level and the owned amounts that
//                                changed since the island first stood
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/runtime.h"

namespace isle::app {

// Where a finger touches the object now: a point of it on the screen where it, or a child of it, is the
// front-most hit (a UI element's rectangle, a world object's collider), as the script's touches go. None,
// and why (" has no size", " is covered by <path>", " is inactive", ...), while no finger reaches it.
std::optional<engine::Vec2> TouchPointOf(engine::GameObject& go, std::string* why = nullptr);

class TapScript {
public:
    TapScript();
    ~TapScript();
    // Lines of the script; null with the reason when a line cannot be read.
    static std::unique_ptr<TapScript> Parse(const std::string& text, std::string& error);
    // Runs what is due this frame; true once every step is done (or one failed: see failed()).
    bool Step(engine::Runtime& rt);
    bool failed() const { return failed_; }

private:
    struct Line {
        int number;
        std::vector<std::string> words;
    };
    // A finger on the screen: pressed at the first point, moved through the rest, released at the last.
    struct Gesture {
        std::vector<engine::Vec2> points;
        size_t reached = 0;
        double releaseAt = -1;  // game time; a hold's release
        double pressedAt = 0;   // the input's clock
        bool pressed = false;
        bool lookAgain = false;  // a pan bringing the targets on screen, or a second tap: the step looks again after it
    };
    struct BusPrinter;
    std::vector<Line> lines_;
    size_t next_ = 0;
    double waitUntil_ = -1;
    double stepStarted_ = -1;
    double retapAt_ = -1;  // a confirm's next tap on its object
    bool bubbleDragged_ = false;  // a confirm's bubble, brought onto the screen
    float lastCameraSize_ = -1;  // the camera's zoom a frame ago, while the island's opening settles
    bool failed_ = false;
    std::optional<Gesture> gesture_;
    bool travelling_ = false;
    std::string waitingFor_;  // what the step waits for, for the time-out's line
    std::optional<engine::Vec2> lastTouch_;  // where the last finger went down, and what it met there,
    std::string lastMet_;                    // for the time-out's line
    std::unique_ptr<BusPrinter> printer_;
    std::vector<std::pair<std::string, int>> startItems_;  // owned amounts when the island first stood
    bool started_ = false;
    std::string toastShown_;               // the toast's text last frame; empty while none shows
    std::vector<std::string> toastsSeen_;  // toasts read since the last wait-toast took one
    void WatchToast();
    void Report() const;
    bool Fail(const Line& line, const std::string& why);
    // The step of the line; false while it waits.
    bool Run(engine::Runtime& rt, const Line& line);
    bool PanToward(engine::Runtime& rt, engine::Vec2 target);
    bool Touch(engine::Runtime& rt, const Line& line);
    bool DialogOrTutorial(engine::Runtime& rt, const Line& line);
    bool Travel(engine::Runtime& rt, const Line& line);
    // Moves the finger of the gesture under way; false until it is lifted.
    bool Advance(engine::Runtime& rt);
};

}  // namespace isle::app
