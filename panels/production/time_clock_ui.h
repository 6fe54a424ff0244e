// The clock list of the crafting panel: the clock items that cut the queue's time, with their owned
// counts, a use button (the crafting panel's cut) and a find button that points at Frank.
#pragma once
#include <string>
#include <vector>

#include "engine/ui_widgets.h"

namespace isle::panels {

class TimeClockElement : public engine::Component {
public:
    static constexpr const char* FIND_CHARACTER = "Frank";

    engine::Ref<engine::Text> textName, textInfo, textAmount;
    engine::Ref<engine::GameObject> btnUse;
    std::string id;

    void Init();
    void UpdateAmount();
    void ClickFind();
    // The use button: one clock spent on the crafting panel's queue.
    void OnClickUse();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TimeClockElement>(*this); }
};

class TimeClockUI : public engine::Component {
public:
    std::vector<engine::Ref<TimeClockElement>> elements;
    void Init();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TimeClockUI>(*this); }
};

}  // namespace isle::panels
