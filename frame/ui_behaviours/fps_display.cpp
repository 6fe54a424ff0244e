#include "frame/ui_behaviours/fps_display.h"

#include <cmath>
#include <cstdio>

#include "engine/runtime.h"

namespace isle::frame {

void FPSDisplay::Start() {
    timeleft = updateInterval;
    if (!txtFPS) txtFPS = gameObject().GetComponent<engine::Text>();
}

void FPSDisplay::Update() {
    const auto& time = engine::Runtime::Current().time();
    if (time.deltaTime <= 0) return;  // a frozen frame says nothing about the rate
    timeleft -= time.deltaTime;
    accum += time.timeScale / time.deltaTime;
    ++frames;
    if (timeleft > 0) return;
    // Judged as shown, to the hundredth: a steady 30 reads 29.999998 in float and must not turn yellow.
    const float fps = std::round(accum / static_cast<float>(frames) * 100) / 100;
    if (auto* label = txtFPS.get()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f FPS", fps);
        label->SetText(text);
        label->color = fps < 30 ? engine::Color{1, 0.92156863f, 0.015686275f, 1} : engine::Color{0, 1, 0, 1};
    }
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

void FPSDisplay::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "updateInterval", updateInterval); }

}  // namespace isle::frame
