/*
 * Runs one press at a time as a coroutine on the host. Press stores the callbacks and starts Hold,
 * which counts up to the threshold and then acts on each pass; Release and Exit stop that task. A
 * nonzero task_ marks a running press, and both Stop and Hold's own end clear it.
 */
#include "ui/storage/hold_to_repeat.h"

#include "engine/input.h"

namespace isle::ui {
namespace {
constexpr engine::Color PRESSED{0.8f, 0.8f, 0.8f, 1};
bool TakesTouches(const engine::Image* button) { return button && button->raycastTarget; }
}  // namespace

void HoldToRepeat::Press(engine::Component& host, engine::Image* button, std::function<bool()> hasStock,
                         std::function<void()> act, std::function<void()> save) {
    touchTime = 0;
    if (!TakesTouches(button) || task_) return;
    button->color = PRESSED;
    hasStock_ = std::move(hasStock);
    act_ = std::move(act);
    save_ = std::move(save);
    acted_ = false;
    task_ = host.StartCoroutine(Hold());
}

engine::Task HoldToRepeat::Hold() {
    while (engine::Input::Current().GetPointer() && hasStock_ && hasStock_()) {
        // Eight passes of 0.1 s fill the count, so the ninth, about 0.8 s after the press, is the
        // first to act.
        if (touchTime < HOLD_START) touchTime += HOLD_STEP;
        else if (act_) {
            act_();
            acted_ = true;
        }
        co_await engine::WaitRealtime{HOLD_STEP};
    }
    // Cleared before saving, so a Release that comes after the hold has ended by itself returns at
    // once and neither acts nor saves again.
    task_ = 0;
    if (save_) save_();
}

void HoldToRepeat::Stop(engine::Component& host) {
    if (task_) host.StopCoroutine(task_);
    task_ = 0;
}

void HoldToRepeat::Release(engine::Component& host, engine::Image* button) {
    if (!task_) return;
    Stop(host);
    if (!TakesTouches(button)) return;
    button->color = engine::Color::White();
    if (touchTime < HOLD_START) {
        if (act_) act_();
        if (save_) save_();
    } else if (acted_ && save_) {
        save_();  // the repeat's exchanges would otherwise wait for some later save
    }
}

void HoldToRepeat::Exit(engine::Component& host, engine::Image* button) {
    Stop(host);
    if (button) button->color = engine::Color::White();
}

}  // namespace isle::ui
