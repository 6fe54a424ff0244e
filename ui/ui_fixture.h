// Test fixture of the UI layer: the state wrappers over small tables, a UI root with its two fly-out
// canvases and the toast, the fly-out templates in the pool, and recording fakes behind every seam.
// The HUD is built on demand (its enable reads the seams, so tests set them first).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "engine/instance_pool.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/notify.h"
#include "ui/popup/ui_holder.h"
#include "data/data_install.h"
#include "frame/frame_install.h"
#include "ui/ui_install.h"
#include "world/world_install.h"

namespace isle::ui::testing {

struct UiFixture : data::testing::StateWrapperFixture {
    static constexpr float DT = 1.0f / 60;
    std::vector<std::string> calls;  // every fake's calls, in order
    engine::GameObject* root = nullptr;
    UIHolder* holder = nullptr;
    UIPlay* hud = nullptr;

    UiFixture();

    void BuildRoot();

    UIPlay* BuildHud();

    // T's one instance, made from its shipped template under the UI root, as the game makes it.
    template <class T>
    T* ShippedPopup(const std::string& templateKey) {
        T::AssignPrefab([templateKey](engine::GameObject* parent) {
            return engine::Runtime::Current().scenes().Instantiate(templateKey, parent);
        });
        engine::LogCapture log;
        T* popup = T::Instance();
        if (!popup)
            for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
        return popup;
    }

    void Frames(float seconds) { rt.StepFor(seconds, DT); }
    void Frame() { rt.Step(DT); }
    void Send(frame::Message m) { frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(std::move(m)); }
    void DataChange() { Send(frame::Message(frame::QenMessageType::OnDataChange)); }
    size_t Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    // Recording fake of a seam step: records its name.
    std::function<void()> Rec(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    // The fly-out icons taken from the pool and still flying.
    std::vector<ItemProp*> Icons() const;
    std::string ToastText();
};

}  // namespace isle::ui::testing
