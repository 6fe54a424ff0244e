// The curved-text effect of the text renderer, as a state holder: its curve settings and whether it runs.
// A window front-end bends the label's glyphs while it runs; headless, tests read the state.
#pragma once
#include "engine/game_object.h"
#include "engine/scene.h"

namespace isle::engine {

class TextWarpEffect : public Clonable<TextWarpEffect> {
public:
    float curveScale = 1;
    float scaleMultiplier = 1;

    void StartWarp() {
        warping_ = true;
        ++starts_;
    }
    void StopWarp() { warping_ = false; }
    bool warping() const { return warping_; }
    int starts() const { return starts_; }  // how often it was (re)started, for tests and the front-end

    void ReadFields(const nlohmann::json& f) override {
        ReadField(f, "curveScale", curveScale);
        ReadField(f, "scaleMultiplier", scaleMultiplier);
    }

private:
    bool warping_ = false;
    int starts_ = 0;
};

}  // namespace isle::engine
