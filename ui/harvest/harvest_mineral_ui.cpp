/*
 * Drives one harvest bubble through three states: active, faded and hidden. Show fills and opens
 * it and starts the auto-close; after that, releases seen by Update may fade it, OnClick confirms,
 * refuses or reactivates, and Close or a confirm switches the object off. Bubbles affect each
 * other only through the message bus, where the opening of one closes the rest. isActive_
 * separates active from faded and is cleared by Fade alone, so a bubble hidden while active is
 * still marked active at its next Show.
 */
#include "ui/harvest/harvest_mineral_ui.h"

#include "data/wrappers/data_wrapper_item.h"
#include "engine/runtime.h"
#include "engine/touch_input_gate.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "ui/hud/hud_seams.h"
#include "ui/popup/notify.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {
using frame::QenMessageType;
using engine::GameObject;

int64_t FrameNow() { return engine::Runtime::Current().time().frameCount; }

frame::MessageManager* Bus() { return frame::ManagerExtension::GetManager<frame::MessageManager>(); }

// Walks up the parents and counts the root itself as below. A null object gives false.
bool IsBelow(const GameObject* go, const GameObject& root) {
    for (; go; go = go->parent())
        if (go == &root) return true;
    return false;
}
}  // namespace

void HarvestMineralUI::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "spriteRenderer", rendererPath_);
    engine::ReadField(fields, "panelLock", lockPath_);
    engine::ReadField(fields, "panelUnlock", unlockPath_);
    engine::ReadField(fields, "textAmount", amountPath_);
    engine::ReadField(fields, "textLevelUnlock", levelPath_);
    // The sprite keys are read into locals first, so an empty or absent value keeps the key
    // already set.
    std::string blue, red;
    engine::ReadField(fields, "spriteBubbleBlue", blue);
    engine::ReadField(fields, "spriteBubbleRed", red);
    if (!blue.empty()) spriteBubbleBlue.key = blue;
    if (!red.empty()) spriteBubbleRed.key = red;
}

// Carries over only the configuration. Cost, active mark, pending task and listeners start fresh,
// and a new configurable field has to be added here too.
std::unique_ptr<engine::Component> HarvestMineralUI::Clone() const {
    auto c = std::make_unique<HarvestMineralUI>();
    c->spriteBubbleBlue = spriteBubbleBlue;
    c->spriteBubbleRed = spriteBubbleRed;
    c->rendererPath_ = rendererPath_;
    c->lockPath_ = lockPath_;
    c->unlockPath_ = unlockPath_;
    c->amountPath_ = amountPath_;
    c->levelPath_ = levelPath_;
    return c;
}

// Looks up only what is still empty, so it can run from both Awake and Show, and a reference
// assigned beforehand is kept.
void HarvestMineralUI::ResolveSceneFields() {
    GameObject& self = gameObject();
    if (!spriteRenderer) spriteRenderer = FindPart<engine::SpriteRenderer>(self, rendererPath_);
    if (!panelLock) panelLock = engine::FindBelow(self, lockPath_);
    if (!panelUnlock) panelUnlock = engine::FindBelow(self, unlockPath_);
    if (!textAmount) textAmount = FindPart<engine::Text>(self, amountPath_);
    if (!textLevelUnlock) textLevelUnlock = FindPart<engine::Text>(self, levelPath_);
}

void HarvestMineralUI::OnEnable() {
    // Sent before subscribing: every other open bubble closes, this one does not hear its own message.
    if (frame::MessageManager* bus = Bus()) {
        bus->SendMessage(frame::Message(QenMessageType::OnOpenHarvestUI, engine::Ref<HarvestMineralUI>(this)));
        bus->AddSubscriber(QenMessageType::OnOpenHarvestUI, this);
        bus->AddSubscriber(QenMessageType::OnDataChange, this);
    }
    // No frame has the number -1, so a bubble reopened in the frame of its last tap accepts a tap
    // again.
    blockedFrame_ = -1;
}

void HarvestMineralUI::OnDisable() {
    if (frame::MessageManager* bus = Bus()) {
        bus->RemoveSubscriber(QenMessageType::OnOpenHarvestUI, this);
        bus->RemoveSubscriber(QenMessageType::OnDataChange, this);
    }
    delayCloseTask_ = 0;  // the object's tasks stop with it
    // Raised for any way of being switched off, a confirm and a finished close alike, not only for
    // Close.
    onHide.Invoke();
}

void HarvestMineralUI::Handle(const frame::Message& m) {
    if (m.type == QenMessageType::OnDataChange) {
        // Before the first Show there is no cost to compare with.
        if (cost_) UpdateBackground();
    } else if (m.type == QenMessageType::OnOpenHarvestUI) {
        const auto* other = m.Get<engine::Ref<HarvestMineralUI>>(0);
        if (other && other->get() != this) Close();
    }
}

void HarvestMineralUI::UpdateBackground() {
    if (!cost_ || !spriteRenderer) return;
    // Owning exactly the cost is enough: with a cost of 5, 5 owned gives blue and 4 gives red.
    bool owned = data::DataWrapperItem::GetItem(cost_->id) >= cost_->countValue;
    spriteRenderer->sprite = owned ? spriteBubbleBlue : spriteBubbleRed;
}

bool HarvestMineralUI::HasAutoClose() const { return delayCloseTask_ != 0; }

// An id of 0 means that nothing is pending, which is also what HasAutoClose reads.
void HarvestMineralUI::StopAutoClose() {
    if (delayCloseTask_) StopCoroutine(delayCloseTask_);
    delayCloseTask_ = 0;
}

void HarvestMineralUI::RestartAutoClose() {
    StopAutoClose();
    // While a tutorial runs (and tutorials were not skipped) the auto-close ends at once: none is pending.
    if (!TutorialLinks::Active().empty() && !frame::PlayerPrefController::SkipTutorial()) return;
    delayCloseTask_ = StartCoroutine(DelayClose());
}

engine::Task HarvestMineralUI::DelayClose() {
    co_await engine::WaitSeconds{AUTO_CLOSE_SECONDS};
    // Cleared before Close because this task is about to end; otherwise a later stop would be
    // aimed at a finished task.
    delayCloseTask_ = 0;
    Close();
}

void HarvestMineralUI::Show(bool isUnlock, const data::CountObject& cost, int unlockLevel) {
    ResolveSceneFields();
    // Activation comes first: on a hidden bubble it runs OnEnable, which closes the other bubbles,
    // and the auto-close below needs an active object to run on.
    gameObject().SetActive(true);
    for (GameObject* panel : {panelUnlock.get(), panelLock.get()}) {
        if (!panel) continue;
        // Both panels are reset, whichever will show. Killing the tweens also ends a close still
        // running, whose completion would switch the reopened bubble off.
        engine::Tweens::Kill(panel);
        panel->transform().localScale = {OPEN_SCALE, 0, 0};
        engine::Tweens::ScaleY(*panel, OPEN_SCALE, OPEN_SECONDS).SetEase(engine::Ease::OutBack);
    }
    StopAutoClose();
    // Under this one tutorial Show starts no countdown even if tutorials were skipped. Activate
    // below does not look at the id, so a bubble not marked active can still get one there.
    if (TutorialLinks::Active() != NO_AUTO_CLOSE_TUTORIAL) RestartAutoClose();
    // Stored before UpdateBackground, which compares against it.
    cost_ = cost;
    if (panelLock) panelLock->SetActive(!isUnlock);
    if (panelUnlock) panelUnlock->SetActive(isUnlock);
    UpdateBackground();
    if (textAmount) textAmount->SetText(std::to_string(cost.countValue));
    if (textLevelUnlock) textLevelUnlock->SetText(frame::GameUtils::GetTranslateText("Level ") + std::to_string(unlockLevel));
    // Returns at once for a bubble still marked active; a new or faded one gets full alpha and a
    // fresh countdown.
    Activate();
}

void HarvestMineralUI::SetAlpha(float alpha) {
    // Sprites are set to white with the given alpha, so a tint on them is lost; texts keep their
    // colour. The hidden panel's parts are included, so both panels match.
    for (auto* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) r->color = {1, 1, 1, alpha};
    for (auto* t : gameObject().GetComponentsInChildren<engine::Text>(true)) t->color.a = alpha;
}

void HarvestMineralUI::Activate() {
    if (isActive_) return;
    isActive_ = true;
    SetAlpha(1);
    StopAutoClose();
    if (gameObject().activeInHierarchy()) RestartAutoClose();
}

// Leaves the countdown running: a bubble shown at 0 s and faded at 5 s still closes at 10 s.
void HarvestMineralUI::Fade() {
    isActive_ = false;
    SetAlpha(FADED_ALPHA);
}

// The collider of the object the bubble floats over counts as its own, so tapping that object does
// not fade the bubble.
bool HarvestMineralUI::HitsOwn(engine::Collider2D* c) const {
    return c && (IsBelow(&c->gameObject(), gameObject()) || c == sourceCollider.get());
}

void HarvestMineralUI::Update() {
    if (!isActive_) return;
    auto& gate = engine::TouchInputGate::Current();
    if (!gate.IsPointerUp()) return;
    auto hits = gate.GetAll2DHits();
    if (gate.IsClick()) {
        // A click fades the bubble unless something of its own is among the hits; a click on
        // nothing fades it too. The confirm is left to OnClick.
        for (auto* c : hits)
            if (HitsOwn(c)) return;
        Fade();
    } else if (!hits.empty()) {
        // A drag that ends over any collider fades the bubble, even over its own; one that ends
        // over empty ground leaves it as it was.
        Fade();
    }
}

void HarvestMineralUI::OnClick() {
    // One tap can arrive twice, from the router and from OnMouseUpAsButton; the second in the same
    // frame is dropped.
    if (blockedFrame_ == FrameNow()) return;
    bool lockShown = panelLock && panelLock->activeSelf();
    bool unlockShown = panelUnlock && panelUnlock->activeSelf();
    if (lockShown) {
        if (isActive_)
            Notify::ShowText(frame::GameUtils::GetTranslateText("Not enough level"));
        else
            Activate();
    } else if (unlockShown) {
        if (isActive_) {
            onClick.Invoke();
            engine::Ref<GameObject> self(&gameObject());
            // Switching off is posted, not done here, so the object is still active below and the
            // frame gets blocked against the tap's second delivery. The reference is checked
            // because the object may be destroyed before the post runs.
            engine::Runtime::Current().mainThread().Post([self] {
                if (self) self->SetActive(false);
            });
        } else {
            Activate();
        }
    }
    if (gameObject().activeSelf()) blockedFrame_ = FrameNow();
}

void HarvestMineralUI::Close() {
    engine::Ref<GameObject> self(&gameObject());
    if (panelUnlock) {
        engine::Tweens::Kill(panelUnlock.get());
        engine::Tweens::ScaleY(*panelUnlock, CLOSE_SCALE, CLOSE_SECONDS).SetEase(engine::Ease::InBack);
    }
    if (panelLock) {
        engine::Tweens::Kill(panelLock.get());
        // The lock panel's tween carries the switch-off even when the unlock panel is the one on
        // show. Until it ends, 0.3 s later, the bubble still counts as open; without a lock panel
        // it goes at once.
        engine::Tweens::ScaleY(*panelLock, CLOSE_SCALE, CLOSE_SECONDS).SetEase(engine::Ease::InBack).OnComplete([self] {
            if (self) self->SetActive(false);
        });
    } else {
        gameObject().SetActive(false);
    }
}

HarvestMineralUI* HarvestMineralUI::Build(GameObject& owner) {
    // The child names must match the default paths in the header, such as "unlock/amount" and
    // "lock/level", or the parts are not found.
    auto* go = GameObject::Create("HarvestUI", &owner);
    go->AddComponent<engine::CircleCollider2D>()->radius = 0.6f;
    auto* bg = GameObject::Create("bg", go);
    bg->AddComponent<engine::SpriteRenderer>();
    auto* unlock = GameObject::Create("unlock", go);
    GameObject::Create("amount", unlock)->AddComponent<engine::Text>();
    auto* lock = GameObject::Create("lock", go);
    GameObject::Create("level", lock)->AddComponent<engine::Text>();
    // Switched off before the component is added, so building a bubble does not announce it as
    // open and close another.
    go->SetActive(false);
    auto* ui = go->AddComponent<HarvestMineralUI>();
    ui->spriteBubbleBlue.key = "Gameplay/bubble_blue.png";
    ui->spriteBubbleRed.key = "Gameplay/bubble_red.png";
    return ui;
}

}  // namespace isle::ui
