/*
 * Runs the level-up popup: the OnLevelUp message leads through Handle to Init, which shows the
 * level, fills the rows of rewards and unlocks from the config and notes the level as pending. The
 * rewards are paid later by GrantPending, on the closing tap or when the application pauses, and
 * the pending list is emptied as it is paid. Close shrinks the popup, brings the HUD back and
 * either restores the dialog that Init hid or lets the HUD show its next popups. Initialize has to
 * run first, as it makes the subscription.
 */
#include "ui/levelup/levelup_ui.h"

#include <algorithm>

#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_plant.h"
#include "data/config/config_wrapper_tree.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/input.h"
#include "engine/skeleton_graphic.h"
#include "engine/tween.h"
#include "engine/ui_widgets.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "frame/sprites/sprite_controller.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/settings_services.h"
#include "ui/ui_parts.h"
#include "world/map/map_manager.h"

namespace isle::ui {
namespace {

// These paths are looked up below the popup's own object and must match the names that
// BuildTemplate gives. A part that is not found is skipped without an error.
constexpr const char* POPUP = "popup";
constexpr const char* TEXT_LEVEL = "popup/textLevel";
constexpr const char* REWARD_PANEL = "popup/rewardPanel";
constexpr const char* UNLOCK_PANEL = "popup/unlockPanel";
constexpr const char* UNLOCK_ITEM_PANEL = "popup/unlockItemPanel";
constexpr const char* ANIMATION = "popup/animation";
constexpr const char* REWARD_TEMPLATE = "templates/reward";
constexpr const char* UNLOCK_TEMPLATE = "templates/unlock";
constexpr const char* TOOL_TEMPLATE = "templates/tool";

// Waits the delay, then for the icon, then scales the element in.
engine::Task Appear(engine::Ref<engine::GameObject> element, engine::Ref<engine::Image> icon, float delay) {
    // The delay counts from the arrival of the icon, because the task is started in the sprite
    // callback.
    co_await engine::WaitSeconds{delay};
    while (icon && !icon->sprite) co_await engine::NextFrame{};
    // The element can be destroyed during the waits, so it is tested again before the tween gets
    // it.
    if (element)
        engine::Tweens::Scale(*element, 1.0f, RewardItemElement::APPEAR_SECONDS).SetEase(engine::Ease::OutBack);
}

// Hides `element`, asks for `id`'s icon and starts the appear task when it arrives.
void LoadAndAppear(engine::Component& element, const std::string& id, float delay) {
    engine::GameObject& go = element.gameObject();
    // Scale zero keeps the element unseen until its icon is there. Without a sprite manager or an
    // image it stays that way.
    go.transform().localScale = {0, 0, 0};
    auto* image = FindPart<engine::Image>(go, "imageItem");
    // Entries are reused from one level-up to the next, so the previous icon has to go before the
    // new one is asked for.
    if (image) image->SetSprite(std::nullopt);
    auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>();
    if (!sprites || !image) return;
    engine::Ref<engine::Component> self(&element);
    engine::Ref<engine::Image> icon(image);
    sprites->GetIconSprite(id, [self, icon, delay](std::optional<engine::Sprite> sprite) {
        // The sprite may arrive after the element is gone. Both references then read as null and
        // nothing is started.
        if (!self || !icon) return;
        icon->SetSprite(std::move(sprite));
        self->StartCoroutine(Appear(engine::Ref<engine::GameObject>(&self->gameObject()), icon, delay));
    });
}

// The search is pinned to position 0, so it tests the prefix. Init uses the answer to choose
// between the two unlock rows.
bool IsToolOrMaterial(const std::string& id) { return id.rfind("t_", 0) == 0 || id.rfind("m_", 0) == 0; }

}  // namespace

// ---- elements -------------------------------------------------------------------------------------

void RewardItemElement::Init(const std::string& id, int amount, float timeDelay) {
    if (auto* t = FindPart<engine::Text>(gameObject(), "textAmount")) t->SetText(std::to_string(amount));
    LoadAndAppear(*this, id, timeDelay);
}

std::string UnlockItemElement::NameKey(const std::string& id) {
    // Ids with this prefix lose everything from the first x on, so b_7x2 gives name_b_7. Without
    // an x, substr takes the whole id.
    if (id.rfind("b_", 0) == 0) return "name_" + id.substr(0, id.find('x'));
    return "name_" + id;
}

void UnlockItemElement::Init(const std::string& id, float timeDelay) {
    if (auto* t = FindPart<engine::Text>(gameObject(), "textName")) t->SetText(frame::GameUtils::GetTranslateText(NameKey(id)));
    LoadAndAppear(*this, id, timeDelay);
}

// ---- LevelupUI -------------------------------------------------------------------------------------

void LevelupUI::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "appearClip", appearClip); }

// Copies the configured clip and nothing else. Pending levels, the close action and the closable
// flag belong to a shown popup and start fresh in the copy.
std::unique_ptr<engine::Component> LevelupUI::Clone() const {
    auto c = std::make_unique<LevelupUI>();
    c->appearClip = appearClip;
    return c;
}

engine::GameObject* LevelupUI::Part(const char* path) { return engine::FindBelow(gameObject(), path); }

// Looks the popup up in the registry without creating it, so asking is possible before it has ever
// been opened.
bool LevelupUI::IsActive() {
    auto& reg = frame::PopupRegistry::Get();
    auto it = reg.instances.find(typeid(LevelupUI));
    auto* live = it == reg.instances.end() ? nullptr : dynamic_cast<LevelupUI*>(it->second.get());
    return live && live->isActiveAndEnabled();
}

// Subscribes to the level-up message. Without a message bus it returns early and also leaves out
// the clean-up, since there is nothing to remove.
void LevelupUI::Initialize() {
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    if (!bus) return;
    bus->AddSubscriber(frame::QenMessageType::OnLevelUp, this);
    // The bus outlives the island; the subscription must not.
    if (auto* map = world::MapManager::Instance())
        map->SubscribeOnDestroy([self = engine::Ref<LevelupUI>(this)] {
            // A popup gone first has left the bus already (its entry reads as dead).
            if (!self) return;
            // The bus is looked up again at this moment, as it may no longer exist when the map is
            // destroyed.
            if (auto* b = frame::ManagerContainer::GetManager<frame::MessageManager>())
                b->RemoveSubscriber(frame::QenMessageType::OnLevelUp, self.get());
        });
}

void LevelupUI::Handle(const frame::Message& message) {
    // The level is read from the player data and not from the message, so the data must hold the
    // new level before the message is sent.
    if (message.type == frame::QenMessageType::OnLevelUp) Init(data::DataWrapperInfo::Level());
}

// The order of the sources matters: Init splits this list into two rows and shows the first
// MAX_UNLOCKS of each, so later sources are the first to be cut.
std::vector<std::string> LevelupUI::UnlocksOf(int level) {
    std::vector<std::string> all;
    for (auto&& part : {data::ConfigWrapperBuilding::GetUnlockByLevelUp(level), data::ConfigWrapperItem::GetUnlockByLevelUp(level),
                        data::ConfigWrapperDecoration::GetUnlockByLevelUp(level), data::ConfigWrapperAnimal::GetUnlockByLevelUp(level),
                        data::ConfigWrapperTree::GetUnlockByLevelUp(level), data::ConfigWrapperPlant::GetUnlockByLevelUp(level),
                        data::ConfigWrapperMap::GetMapUnlockByLevel(level)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Makes the panel show count entries: existing children are reused, missing ones are copied from
// the template, and those left over are hidden.
void LevelupUI::Fill(engine::GameObject* panel, engine::GameObject* tpl, size_t count,
                     const std::function<void(engine::GameObject&, size_t)>& init) {
    if (!panel) return;
    auto& scenes = engine::Runtime::Current().scenes();
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* element = i < panel->childCount() ? panel->GetChild(i) : nullptr;
        if (!element && tpl) element = scenes.Instantiate(*tpl, panel);
        // Without a template there may be fewer children than entries. The loop stops there, and
        // the row shows as many as it has.
        if (!element) break;
        element->SetActive(true);
        init(*element, i);
    }
    for (size_t i = count; i < panel->childCount(); ++i) panel->GetChild(i)->SetActive(false);
    // The shown entries stand side by side, centred in their row.
    constexpr float GAP = 24;
    // The smaller of the two numbers, for the case that the loop above stopped early.
    const size_t shown = std::min(count, panel->childCount());
    for (size_t i = 0; i < shown; ++i) {
        engine::GameObject* element = panel->GetChild(i);
        auto* rect = element->GetComponent<engine::RectTransform>();
        const float pitch = (rect ? rect->size().x : 0) + GAP;
        // Three entries 100 wide have a pitch of 124 and stand at -124, 0 and 124, two stand at
        // -62 and 62. Each entry uses its own width, so the row is evenly spaced when the widths
        // are equal.
        element->transform().localPosition.x = (float(i) - float(shown - 1) / 2) * pitch;
    }
}

// Can run again while the popup is open, when another level-up follows. The view then changes to
// the new level, and the earlier one stays pending.
void LevelupUI::Init(int level) {
    // A dialog on screen steps aside and returns when the popup has closed.
    if (auto& dialog = LevelupLinks::Get().DialogControllerPopup)
        if (engine::GameObject* d = dialog(); d && d->activeSelf()) {
            d->SetActive(false);
            // Set only when a visible dialog was hidden here. A second level-up finds that dialog
            // already inactive and so keeps the first action.
            onClose_ = [ref = engine::Ref<engine::GameObject>(d)] {
                if (ref) ref->SetActive(true);
            };
        }
    // Above whatever opened since it was made: an exchange in the storage levels up under it.
    gameObject().SetAsLastSibling();
    gameObject().SetActive(true);
    SetHudShown(false);
    // A repeated message for a level that is still pending must not pay its rewards twice.
    if (std::find(pendingLevels_.begin(), pendingLevels_.end(), level) == pendingLevels_.end())
        pendingLevels_.push_back(level);

    // Taps are ignored until CLOSABLE_AFTER has passed, so a tap already under way when the popup
    // appears does not close it.
    canClose_ = false;
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(this), [self = engine::Ref<LevelupUI>(this)] {
        if (self) self->canClose_ = true;
    }, CLOSABLE_AFTER);

    PlayAppear(appearClip);
    engine::GameObject* popup = Part(POPUP);
    if (popup) {
        // The popup may still be shrinking from a Close when the next level-up arrives. The tween
        // is stopped and the full scale restored, which Update also needs before it accepts a tap.
        engine::TweenManager::Current().Kill(popup);
        popup->transform().localScale = {1, 1, 1};
    }
    if (auto* t = FindPart<engine::Text>(gameObject(), TEXT_LEVEL)) t->SetText(std::to_string(level));
    std::vector<std::string> unlocks = UnlocksOf(level);
    if (auto* anim = FindPart<engine::SkeletonGraphic>(gameObject(), ANIMATION)) {
        anim->SetAnimation(0, "start", false);
        // Queued behind the start animation, which plays once, and then loops while the popup is
        // open.
        anim->AddAnimation(0, "idle", true, 0);
    }

    const data::LevelData* row = data::ConfigWrapperLevel::GetLevelData(level);
    // A level without a config row still gets its popup, with an empty reward row.
    std::vector<data::CountObject> rewards = row ? row->rewards : std::vector<data::CountObject>{};
    float delay = FIRST_DELAY;
    // Returns the current delay and moves it on by one step. The three rows share it, so after two
    // rewards the first unlock gets FIRST_DELAY plus two steps and the entries appear one after
    // another.
    auto next = [&delay] { return std::exchange(delay, delay + STEP_DELAY); };
    Fill(Part(REWARD_PANEL), Part(REWARD_TEMPLATE), rewards.size(), [&](engine::GameObject& e, size_t i) {
        if (auto* r = e.GetComponent<RewardItemElement>()) r->Init(rewards[i].id, rewards[i].countValue, next());
    });
    std::vector<std::string> things, tools;
    for (auto& id : unlocks) (IsToolOrMaterial(id) ? tools : things).push_back(id);
    for (auto [list, panel, tpl] : {std::tuple{&things, UNLOCK_PANEL, UNLOCK_TEMPLATE}, std::tuple{&tools, UNLOCK_ITEM_PANEL, TOOL_TEMPLATE}}) {
        auto& ids = *list;
        // The limit holds for each row by itself, so tools do not take places from the other
        // unlocks.
        Fill(Part(panel), Part(tpl), std::min(ids.size(), MAX_UNLOCKS), [&](engine::GameObject& e, size_t i) {
            if (auto* u = e.GetComponent<UnlockItemElement>()) u->Init(ids[i], next());
        });
    }
}

// Pays the rewards of the levels shown since the last payment. With fly set, icons also start from
// the reward entries.
void LevelupUI::GrantPending(bool fly) {
    if (pendingLevels_.empty()) return;
    engine::GameObject* panel = Part(REWARD_PANEL);
    // The list is emptied before anything is paid, so a later call finds nothing to grant.
    for (int level : std::exchange(pendingLevels_, {})) {
        const data::LevelData* row = data::ConfigWrapperLevel::GetLevelData(level);
        if (!row) continue;
        for (size_t i = 0; i < row->rewards.size(); ++i) {
            const auto& r = row->rewards[i];
            data::DataWrapperItem::AddItem(r.id, r.countValue);
            frame::GameUtils::LogCurrencyEarn(r.id, "level_up", r.countValue, "Ingame");
            // The panel shows the entries of the latest level. Rewards of an earlier pending level
            // start from the entry with the same index, or from the panel itself if there is none.
            engine::GameObject* from = panel && i < panel->childCount() ? panel->GetChild(i) : panel;
            if (fly && from) ItemProp::Spawn(r.id, r.countValue, *from, true);
        }
    }
    // One save after the whole list. The early return above means that a call with nothing pending
    // does not save.
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

void LevelupUI::Update() {
    if (!canClose_ || !engine::Input::Current().GetPointerUp()) return;
    engine::GameObject* popup = Part(POPUP);
    // A tap counts only when the popup is within 0.02 of its full size: 0.99 passes, 0.95 does
    // not.
    if (popup && std::abs(popup->transform().localScale.x - 1) > 0.02f) return;
    // Cleared first, so further taps during the closing tween are ignored.
    canClose_ = false;
    // Paid before Close, while the reward entries from which the icons fly still have their full
    // size.
    GrantPending(true);
    Close();
}

void LevelupUI::Close() {
    engine::Ref<LevelupUI> self(this);
    // Runs at the end of the closing tween, or directly when there is no popup part to shrink. The
    // popup can be destroyed in between, hence the test.
    auto done = [self] {
        if (!self) return;
        self->gameObject().SetActive(false);
        for (const char* path : {UNLOCK_PANEL, UNLOCK_ITEM_PANEL})
            if (engine::GameObject* p = self->Part(path))
                for (size_t i = 0; i < p->childCount(); ++i) p->GetChild(i)->SetActive(false);
        SetHudShown(true);
        // Taken out before it runs, so it cannot run again at the next close. When a dialog comes
        // back, the HUD's own popups are not started.
        if (auto action = std::exchange(self->onClose_, {})) action();
        else self->CheckAndShowPopupsAfterLevelUp();
    };
    engine::GameObject* popup = Part(POPUP);
    if (!popup) return done();
    engine::TweenManager::Current().Kill(popup);
    engine::Tweens::Scale(*popup, 0.0f, CLOSE_SECONDS).SetEase(engine::Ease::InBack).OnComplete(done);
}

// The popup stays open after the pause. The tap that closes it later finds the pending list empty,
// so it neither pays nor sends icons.
void LevelupUI::OnApplicationPause(bool paused) {
    // The player may never come back to tap: what the popup shows is granted now, once.
    if (paused) GrantPending(false);
}

void LevelupUI::CheckAndShowPopupsAfterLevelUp() {
    // The owner is left empty, as the popup has just been deactivated and the call does not need
    // it. The HUD is looked up when the delay has passed, since it may be gone by then.
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(), [] {
        if (auto* hud = UIPlay::Instance()) hud->CheckAndShowPopups();
    }, QUEUE_DELAY);
}

// Builds the popup's objects in code, with the names that the path constants and the FindPart
// calls look for. Renaming a part here means changing it there too.
engine::GameObject* LevelupUI::BuildTemplate(engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(TEMPLATE_KEY, parent);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<LevelupUI>();
    auto* popup = engine::GameObject::Create(POPUP, go);
    AddChild<engine::Text>(*popup, "textLevel");
    AddChild<engine::SkeletonGraphic>(*popup, "animation");
    for (const char* name : {"rewardPanel", "unlockPanel", "unlockItemPanel"}) AddChild<engine::RectTransform>(*popup, name);
    auto* templates = engine::GameObject::Create("templates", go);
    // The patterns are never shown themselves. Fill copies them into a panel and activates the
    // copy.
    templates->SetActive(false);
    auto element = [templates](const char* name, const char* label, bool reward) {
        auto* e = engine::GameObject::Create(name, templates);
        e->AddComponent<engine::RectTransform>();
        // Init asks each entry for one of these two components, so a template with the wrong one
        // would give entries that are never filled.
        if (reward) e->AddComponent<RewardItemElement>();
        else e->AddComponent<UnlockItemElement>();
        AddChild<engine::Text>(*e, label);
        AddChild<engine::Image>(*e, "imageItem");
    };
    element("reward", "textAmount", true);
    element("unlock", "textName", false);
    element("tool", "textName", false);
    return go;
}

}  // namespace isle::ui
