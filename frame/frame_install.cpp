/*
 * Connects the engine's registries and the frame's service hooks through one entry point,
 * InstallFrame. Component types are registered first, then the scenes and the icon pictures, and
 * last the popup builders and the sound hooks. Both sound hooks lead to PlayFrameSfx, which looks
 * up the audio manager at each call, so none has to exist during installation. The runtime passed
 * in supplies the scene registry and the assets.
 */
#include "engine/bounded_json.h"
#include "frame/frame_install.h"

#include <nlohmann/json.hpp>

#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/sprite_catalog.h"
#include "engine/ui_widgets.h"
#include "frame/animation/animation_components.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/scene_controller.h"
#include "frame/splash_ui_controller.h"
#include "frame/sprites/sprite_atlas_loader.h"
#include "frame/ui_behaviours/button_helpers.h"
#include "frame/ui_behaviours/canvas_dynamic_adjust.h"
#include "frame/ui_behaviours/fps_display.h"
#include "frame/ui_behaviours/layout_group_helper.h"
#include "frame/ui_behaviours/rotators.h"
#include "frame/ui_behaviours/scroll_view_helper.h"
#include "frame/ui_behaviours/sprite_horizontal_layout.h"
#include "frame/ui_behaviours/sprite_replace_util.h"
#include "frame/ui_behaviours/test_components.h"
#include "frame/ui_behaviours/ui_behaviour_services.h"
#include "frame/ui_behaviours/version_text.h"
#include "frame/ui_behaviours/warp_text_controller.h"

namespace isle::frame {
namespace {

// The shared UI behaviours, under the type names scene and template documents give them.
void RegisterUiBehaviours() {
    using engine::ComponentRegistry;
    // The string is what documents refer to, independent of the C++ name. If a class is renamed,
    // its string has to stay, or documents that use it no longer find the type.
    ComponentRegistry::Register<ButtonAudioClick>("ButtonAudioClick");
    ComponentRegistry::Register<ButtonDelayClick>("ButtonDelayClick");
    ComponentRegistry::Register<ButtonOneTimeClick>("ButtonOneTimeClick");
    ComponentRegistry::Register<InteractableButtonOnEnable>("InteractableButtonOnEnable");
    ComponentRegistry::Register<CanvasDynamicAdjust>("CanvasDynamicAdjust");
    ComponentRegistry::Register<SafeAreaExcludePanel>("SafeAreaExcludePanel");
    ComponentRegistry::Register<FPSDisplay>("FPSDisplay");
    ComponentRegistry::Register<LayoutGroupHelper>("LayoutGroupHelper");
    ComponentRegistry::Register<LayoutGroupElementHelper>("LayoutGroupElementHelper");
    ComponentRegistry::Register<CircleLoading>("CircleLoading");
    ComponentRegistry::Register<Rotate>("Rotate");
    ComponentRegistry::Register<ScrollViewHelper>("ScrollViewHelper");
    ComponentRegistry::Register<SpriteHorizontalLayout>("SpriteHorizontalLayout");
    ComponentRegistry::Register<SpriteReplaceUtil>("SpriteReplaceUtil");
    ComponentRegistry::Register<VersionText>("VersionText");
    ComponentRegistry::Register<WarpTextController>("WarpTextController");
    ComponentRegistry::Register<Test>("Test");
    ComponentRegistry::Register<NewBehaviourScript>("NewBehaviourScript");
}

// The catalogue stand-in serves the icon pictures the game ships, listed in "icon_catalog".
void InstallIconPictures(engine::Runtime& rt) {
    // A missing asset becomes a null JSON value, which is not an array, so it ends in the same
    // warning as a document of the wrong shape. Start-up goes on without icons.
    auto text = rt.assets().Get("icon_catalog");
    auto keys = text ? engine::ParseJsonText(*text, false) : nlohmann::json();
    if (!keys.is_array()) {
        engine::Log::Warn("isle", "the icon list is missing or unreadable; icons show empty");
        return;
    }
    auto& catalog = engine::SpriteCatalog::Current();
    // Entries that are not strings are skipped without a message. An entry "coin" is added as
    // "Icons/coin.png".
    for (const auto& key : keys)
        if (key.is_string()) catalog.Add("Icons/" + key.get<std::string>() + ".png");
}

// Without a registered AudioManager the clip is dropped silently, so popups and buttons work
// before the managers are up.
void PlayFrameSfx(const std::string& clip) {
    if (auto* audio = ManagerContainer::GetManager<AudioManager>()) audio->PlaySfx(clip);
}

}  // namespace

// FrameFixture calls this before it registers its own scene builders and loads its first scene, so
// the component names are known by the time objects are built.
void InstallFrame(engine::Runtime& rt) {
    engine::RegisterEngineComponents();
    engine::ConnectUiToTouchInput();
    RegisterSceneComponents();
    RegisterSplashComponents();
    RegisterSpriteComponents();
    RegisterAnimationComponents();
    RegisterUiBehaviours();
    SceneController::RegisterScenes(rt.scenes());
    InstallIconPictures(rt);
    // The shared reward popup in the game's own shape, with the frame's sound.
    PopupGift::AssignPrefab(&PopupGift::BuildTemplate);
    // The popup and the UI behaviours have separate hooks but share one function, so a change to
    // how frame sounds play reaches both.
    PopupGiftServices::Get().PlaySfx = PlayFrameSfx;
    UiBehaviourServices::Get().PlaySfx = PlayFrameSfx;
    // The screen builders' scratch popup.
    TestPopup::AssignPrefab([](engine::GameObject* parent) {
        // Each call builds a new object under the given parent. The image child is created before
        // TestPopup is attached, so the component finds it in place from the start.
        auto* go = engine::GameObject::Create("TestPopup", parent);
        engine::GameObject::Create("image", go)->AddComponent<engine::Image>();
        go->AddComponent<TestPopup>();
        return go;
    });
}

}  // namespace isle::frame
