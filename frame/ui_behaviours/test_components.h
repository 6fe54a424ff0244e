// Scratch components of the screen builders: a test popup and the hooks that open it.
#pragma once
#include "engine/game_object.h"
#include "frame/popup/base_popup.h"

namespace isle::frame {

class TestPopup : public BasePopup<TestPopup> {
public:
    // Colours the first child image green.
    void Initialize() override;
    // Scales that image in from nothing.
    void Show();
};

class Test : public engine::Clonable<Test> {
public:
    engine::Ref<engine::GameObject> player, target, popup;
    // Unused by anything; kept for the screens that name it.
    struct RemoteCatalog {
        std::vector<std::string> m_InternalIds;
    };
    void Move() {}
    void OnClick();
};

class NewBehaviourScript : public engine::Clonable<NewBehaviourScript> {};

}  // namespace isle::frame
