// The move bar on screen and the zoom scaler.
#include "objects/widgets/move_object_ui.h"

#include <memory>

#include "data/wrappers/data_wrapper_item.h"
#include "engine/animator.h"
#include "objects/objects_links.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/settings_services.h"
#include "world/camera_controller.h"

namespace isle::objects {
namespace {

// Passing true hides the HUD and the quest panel, false brings both back. Either may be absent: a
// missing HUD or an unset quest hook is skipped.
void StepAsideHudAndQuests(bool aside) {
    if (ui::UIPlay* hud = ui::UIPlay::Instance()) aside ? hud->Hide() : hud->Show();
    auto& services = ui::SettingsServices::Get();
    if (auto& quests = aside ? services.QuestPanelHide : services.QuestPanelShow) quests();
}

}  // namespace

// ---- the bar ----------------------------------------------------------------------------------------

void MoveObjectUI::Install() {
    world::MapObjectLinks::Get().moveObjectUI = std::make_unique<MoveObjectUI>();
    // The hook looks the bar up when it is called, so it holds no pointer to the one created above
    // and does nothing when none is installed.
    ObjectsLinks::Get().MoveObjectUINo = [] {
        if (auto& bar = world::MapObjectLinks::Get().moveObjectUI) bar->No();
    };
}

void MoveObjectUI::Show(bool isShowInfo) {
    // The base call goes first because Present reads the bar's state through its getters; the
    // other way round the view would draw the state from before the call.
    world::MoveObjectUI::Show(isShowInfo);
    StepAsideHudAndQuests(true);
    if (MoveObjectBar* view = MoveObjectBar::Instance()) {
        view->PlayShow();
        view->Present(*this, true);
    }
}

void MoveObjectUI::SetButtonYesActive(bool isActive) {
    world::MoveObjectUI::SetButtonYesActive(isActive);
    if (MoveObjectBar* view = MoveObjectBar::Instance()) view->Present(*this, isActive);
}

void MoveObjectUI::Hide() {
    world::MoveObjectUI::Hide();
    MoveObjectBar* view = MoveObjectBar::Instance();
    if (!view) {
        // With no view there is no clip to wait for, so the HUD and quests return at once.
        // Otherwise they return from the PlayHide callback, after the clip has run.
        StepAsideHudAndQuests(false);
        return;
    }
    // Passing false dims the yes button and makes it unresponsive for as long as the hide clip
    // plays.
    view->Present(*this, false);
    view->PlayHide([] { StepAsideHudAndQuests(false); });
}

// ---- its scene object -------------------------------------------------------------------------------

void MoveObjectBar::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "buttonNo", no_);
    engine::ReadField(fields, "buttonYes", yes_);
    engine::ReadField(fields, "buttonFlip", flip_);
    engine::ReadField(fields, "panelInfo", info_);
    engine::ReadField(fields, "textGem", gem_);
    engine::ReadField(fields, "textCoin", coin_);
    engine::ReadField(fields, "showAnimation", showAnimation);
    engine::ReadField(fields, "hideAnimation", hideAnimation);
}

void MoveObjectBar::OnRegistration() {
    engine::GameObject& go = gameObject();
    // A wrong path, or an object without the wanted component, gives an empty Ref. The later uses
    // check for that, so a bar may lack some of its parts.
    auto button = [&go](const std::string& path) {
        engine::GameObject* o = go.Find(path);
        return engine::Ref<engine::Button>(o ? o->GetComponent<engine::Button>() : nullptr);
    };
    auto text = [&go](const std::string& path) {
        engine::GameObject* o = go.Find(path);
        return engine::Ref<engine::Text>(o ? o->GetComponent<engine::Text>() : nullptr);
    };
    buttonNo = button(no_);
    buttonYes = button(yes_);
    buttonFlip = button(flip_);
    panelInfo = go.Find(info_);
    textGem = text(gem_);
    textCoin = text(coin_);
    animator = go.GetComponent<engine::Animator>();
    // The buttons reach whichever bar the island has installed when tapped.
    auto bar = [] { return world::MapObjectLinks::Get().moveObjectUI.get(); };
    if (buttonYes) buttonYes->onClick.AddListener([bar] { if (auto* b = bar()) b->Yes(); });
    if (buttonNo) buttonNo->onClick.AddListener([bar] { if (auto* b = bar()) b->No(); });
    if (buttonFlip) buttonFlip->onClick.AddListener([bar] { if (auto* b = bar()) b->Flip(); });
    // The bar starts hidden, after its parts have been found and its listeners attached; PlayShow
    // activates it.
    go.SetActive(false);
}

void MoveObjectBar::Present(const world::MoveObjectUI& bar, bool yesActive) {
    const bool usable = bar.isActive();
    if (engine::Button* yes = buttonYes.get()) {
        yes->gameObject().SetActive(bar.yesShown());
        // Yes needs both the bar to be usable and the current choice to be allowed, whereas its
        // alpha follows yesActive alone. With a usable bar and yesActive false it is still shown
        // if yesShown() says so, but dimmed and not pressable.
        yes->SetInteractable(usable && yesActive);
        if (engine::Graphic* g = yes->graphic()) g->color.a = yesActive ? 1 : MoveObjectUI::DIMMED_ALPHA;
    }
    if (engine::Button* no = buttonNo.get()) {
        no->gameObject().SetActive(bar.noShown());
        no->SetInteractable(usable);
    }
    if (engine::Button* flip = buttonFlip.get()) {
        flip->gameObject().SetActive(bar.flipShown());
        flip->SetInteractable(usable);
    }
    if (engine::GameObject* info = panelInfo.get()) info->SetActive(bar.isShowInfo());
    // The balances are copied as text here, so a later change shows only at the next Present.
    if (engine::Text* t = textCoin.get()) t->SetText(std::to_string(data::DataWrapperItem::Coin()));
    if (engine::Text* t = textGem.get()) t->SetText(std::to_string(data::DataWrapperItem::Gem()));
}

void MoveObjectBar::PlayShow() {
    // Showing again during a hide cancels the waiting task and with it the done callback.
    // Otherwise that task would bring back the HUD and switch off the bar just shown.
    if (hideTask) StopCoroutine(hideTask);
    hideTask = 0;
    gameObject().SetActive(true);
    if (engine::Animator* a = animator.get()) a->PlayFromStart(showAnimation);
}

void MoveObjectBar::PlayHide(std::function<void()> done) {
    // A second hide replaces the first, whose callback is dropped, so only the latest done runs.
    if (hideTask) StopCoroutine(hideTask);
    float seconds = 0;
    // Without an animator or the named state, seconds stays 0 and the hide still goes through
    // HideAfter, which runs the callback and deactivates the bar.
    if (engine::Animator* a = animator.get(); a && a->HasState(hideAnimation)) {
        a->PlayFromStart(hideAnimation);
        seconds = a->GetClipLength(hideAnimation);
    }
    hideTask = StartCoroutine(HideAfter(seconds, std::move(done)));
}

engine::Task MoveObjectBar::HideAfter(float seconds, std::function<void()> done) {
    co_await engine::WaitRealtime{seconds};
    // The id is cleared before done runs, so that a finished task is no longer taken for a pending
    // hide.
    hideTask = 0;
    if (done) done();
    gameObject().SetActive(false);
}

// ---- the zoom scaler --------------------------------------------------------------------------------

void ZoomByCamera::Update() {
    world::CameraController* cc = world::CameraController::Instance();
    engine::Camera* cam = cc ? cc->MainCamera() : nullptr;
    if (!cam) return;
    // The scale follows the camera's view size: at BASE_SIZE it is 1, at twice that it is 2. Under
    // an orthographic camera this keeps the object's size on screen constant while zooming.
    // Without a camera the last scale stays.
    const float s = cam->orthographicSize / BASE_SIZE;
    transform().localScale = {s, s, s};
}

}  // namespace isle::objects
