// Press-and-hold on an exchange button: a tap acts once, a hold acts from 0.8 s on every 0.1 s until the
// pointer lifts or the stock runs out; sliding off stops without acting. The owner's task host runs it.
#pragma once
#include <functional>

#include "engine/game_object.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::ui {

class HoldToRepeat {
public:
    static constexpr float HOLD_START = 0.8f;
    static constexpr float HOLD_STEP = 0.1f;

    float touchTime = 0;  // seconds counted of the current press
    bool Holding() const { return task_ != 0; }

    // Pointer down. Starts counting when `button` takes touches and no hold runs. `hasStock` is asked
    // before each step, `act` is one exchange, `save` ends every press that acted.
    void Press(engine::Component& host, engine::Image* button, std::function<bool()> hasStock, std::function<void()> act,
               std::function<void()> save);
    // Pointer up: a press released before the repeat began acts once and saves; one that repeated saves.
    void Release(engine::Component& host, engine::Image* button);
    // Pointer left the button: stops, no exchange.
    void Exit(engine::Component& host, engine::Image* button);

private:
    engine::Task Hold();
    void Stop(engine::Component& host);
    engine::TaskId task_ = 0;
    bool acted_ = false;  // the repeat exchanged during this press
    std::function<bool()> hasStock_;
    std::function<void()> act_, save_;
};

}  // namespace isle::ui
