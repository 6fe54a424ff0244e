/*
 * Turns a script text into a list of steps and plays them against the runtime's unscaled clock.
 * Parse checks the whole text first, so one bad line yields no script at all. Step is meant to be
 * called again and again: each call runs the steps that are due, through Run, and remembers its
 * place for the next call. A failure is final, and later calls run nothing more.
 */
#include "sdk/samples/sample_script.h"

#include <cstdlib>
#include <sstream>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "sdk/samples/sample_keys.h"

namespace isle::sdk::samples {
namespace {

constexpr const char* CLS = "SampleScript";

}  // namespace

std::optional<SampleScript> SampleScript::Parse(const std::string& text, std::string& error) {
    SampleScript script;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        // The cut is made wherever the '#' stands, so the text of a "type" step cannot contain
        // one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string delay, verb;
        // A line with nothing left is skipped but still counted, which keeps the numbers in error
        // messages true to the text.
        if (!(words >> delay)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        char* end = nullptr;
        Line line;
        line.delay = std::strtof(delay.c_str(), &end);
        // strtof stops at the first character it cannot use, so "1x" leaves `end` on the 'x'. The
        // negated comparison refuses NaN as well as negative values.
        if (*end != '\0' || !(line.delay >= 0)) return fail("bad delay '" + delay + "'");
        if (!(words >> verb)) return fail("no verb");
        if (verb == "quit") {
            line.verb = Verb::Quit;
        } else if (verb == "key" || verb == "click" || verb == "type") {
            line.verb = verb == "key" ? Verb::Key : verb == "click" ? Verb::Click : Verb::Type;
            if (!(words >> line.target)) return fail(verb + " needs a target");
            if (line.verb == Verb::Type) {
                std::getline(words >> std::ws, line.text);
                // Also removes the '\r' of a Windows line end. For an empty or blank text the
                // search gives npos, and npos + 1 wraps to 0, so everything is erased and the next
                // check refuses the line.
                line.text.erase(line.text.find_last_not_of(" \t\r") + 1);
                if (line.text.empty()) return fail("type needs a text");
            }
        } else {
            return fail("unknown verb '" + verb + "'");
        }
        std::string extra;
        if (line.verb != Verb::Type && (words >> extra)) return fail("unexpected '" + extra + "'");
        script.lines_.push_back(std::move(line));
    }
    return script;
}

bool SampleScript::Step(engine::Runtime& rt) {
    const double now = rt.time().unscaledTime;
    while (!failed_ && next_ < lines_.size()) {
        // The first call starts the clock, so the first delay counts from there and not from the
        // start of the runtime.
        if (since_ < 0) since_ = now;
        const Line& line = lines_[next_];
        if (now - since_ < line.delay) return false;
        // A false result leaves next_ and since_ alone: the same step is tried again on the next
        // call, with no new delay.
        if (!Run(rt, line)) return false;
        if (line.verb == Verb::Quit) {
            next_ = lines_.size();
            break;
        }
        ++next_;
        // The next delay counts from this call, not from the moment the step fell due. A following
        // step with delay 0 therefore runs in the same call.
        since_ = now;
    }
    // Reached after a failure too, so the caller has to ask failed() to tell the two apart.
    return true;
}

bool SampleScript::Run(engine::Runtime& rt, const Line& line) {
    switch (line.verb) {
    case Verb::Quit:
        return true;
    case Verb::Key:
        if (!SampleKeys::Current().Press(line.target)) {
            engine::Log::Error(CLS, "no sample binds the key " + line.target);
            // The step still returns true, as false would mean "try again"; failed_ is what ends
            // the loop in Step.
            failed_ = true;
        }
        return true;
    case Verb::Click:
    case Verb::Type: {
        engine::GameObject* go = rt.FindGameObject(line.target);
        if (!go) return false;  // its scene is still on the way
        if (line.verb == Verb::Click) {
            auto* button = go->GetComponent<engine::Button>();
            if (!button) {
                engine::Log::Error(CLS, line.target + " has no button");
                failed_ = true;
                return true;
            }
            button->Press();
        } else {
            auto* field = go->GetComponent<engine::InputField>();
            if (!field) {
                engine::Log::Error(CLS, line.target + " has no input field");
                failed_ = true;
                return true;
            }
            field->SetText(line.text);
        }
        return true;
    }
    }
    return true;
}

}  // namespace isle::sdk::samples
