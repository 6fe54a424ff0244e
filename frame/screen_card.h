// What the screens before an island show (the splash, the loading screen, the intro) while no art
// ships: a full-screen canvas with a backdrop drawn from a picture key, a title, a bar and a line of
// text, so a window shows them from their first frame.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class ScreenCard {
public:
    // Under `owner`, on a canvas of its own drawn at `sortingOrder`.
    static ScreenCard Build(engine::GameObject& owner, const std::string& backdropKey, const std::string& title,
                            int sortingOrder);
    void Show(float barFill, const std::string& line, float alpha = 1) const;
    bool built() const { return static_cast<bool>(group_); }

private:
    engine::Ref<engine::CanvasGroup> group_;
    engine::Ref<engine::Image> bar_;
    engine::Ref<engine::Text> line_;
};

}  // namespace isle::frame
