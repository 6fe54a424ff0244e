// What the sample runner does in place of a player: one step a line, "<delay> <verb> <argument>",
// the delay in real seconds after the previous step. Verbs: "key NAME" presses a sample key,
// "click PATH" presses the button at an object path once it is there, "type PATH TEXT" fills an
// input field, "quit" ends the run. Blank lines and lines from '#' on are skipped.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace isle::engine {
class Runtime;
}

namespace isle::sdk::samples {

class SampleScript {
public:
    enum class Verb { Key, Click, Type, Quit };
    struct Line {
        float delay = 0;
        Verb verb = Verb::Key;
        std::string target;
        std::string text;
    };

    // None, with the line and its fault in `error`, for a malformed script.
    static std::optional<SampleScript> Parse(const std::string& text, std::string& error);

    // Runs what is due at the runtime's real time; true once the script is through (or has failed).
    bool Step(engine::Runtime& rt);
    bool failed() const { return failed_; }
    const std::vector<Line>& lines() const { return lines_; }

private:
    // False while the step's object is not there yet.
    bool Run(engine::Runtime& rt, const Line& line);

    std::vector<Line> lines_;
    size_t next_ = 0;
    double since_ = -1;  // real time the current step became due to wait from
    bool failed_ = false;
};

}  // namespace isle::sdk::samples
