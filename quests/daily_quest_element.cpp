/*
 * Shows one board entry as a row and pays out its reward. InitData ties the row to a quest id by
 * looking up the design data and the quest kind, and Init then sets text, slider and buttons from
 * the saved entry, so it can run again after a change. Either lookup may come back empty, and the
 * row then shows what it has. BindParts has to run before both, since they skip widgets that are
 * not bound.
 */
#include "quests/daily_quest_element.h"

#include <algorithm>

#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/sprites/sprite_controller.h"
#include "quests/daily_quest_controller.h"
#include "quests/quest_links.h"
#include "ui/settings/panel_motion.h"

namespace isle::quests {
namespace {
constexpr engine::Color ROW_PLATE{0.24f, 0.26f, 0.34f, 1};
}  // namespace

void DailyQuestElement::InitData(const std::string& id) {
    questId = id;
    data = data::ConfigWrapperQuest::GetDailyQuestData(id);
    auto* controller = DailyQuestController::Instance();
    dataSO = controller ? controller->GetDailyQuestSO(id) : nullptr;
    if (data) {
        if (textReward) textReward->SetText(std::to_string(data->reward.countValue));
        if (iconReward)
            if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
                sprites->GetIconSprite(data->reward.id, [image = iconReward](std::optional<engine::Sprite> s) {
                    // The sprite may arrive after the image is gone, so the captured Ref is tested
                    // first.
                    if (image) image->SetSprite(std::move(s));
                });
    }
    Init();
}

int DailyQuestElement::Quality() const {
    if (dataSO) return dataSO->quality;
    // Gives 0 when neither source is found; OnClickClaim still pays nothing then, as it also needs
    // data.
    return data ? data->requirement : 0;
}

// The target is held between 1 and SLIDER_CAP before dividing: 500'000 of 2'000'000 gives 500'000
// / 1'000'000 = 0.5, and a target of 0 gives 0 / 1 = 0. The result is clamped too, so 3 of 2 stays
// at 1.
float DailyQuestElement::SliderValue(int progress, int quality) {
    int q = std::min(quality, SLIDER_CAP);
    if (q < 2) q = 1;
    return std::clamp(static_cast<float>(progress) / static_cast<float>(q), 0.0f, 1.0f);
}

void DailyQuestElement::Init() {
    if (textDescription) textDescription->SetText(frame::GameUtils::GetTranslateText("des_" + questId));
    auto* controller = DailyQuestController::Instance();
    auto* entry = controller ? controller->GetDailyQuestProgress(questId) : nullptr;
    const int progress = entry ? entry->progress : 0;
    const bool claimed = entry && entry->hasReceiveReward;
    const int quality = Quality();
    // Progress past the target shows as the target: 3 of 2 reads 2/2. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    if (textProgress)
        textProgress->SetText(std::to_string(std::clamp(progress, 0, std::max(quality, 0))) + "/" + std::to_string(quality));
    const bool done = progress >= quality;
    // Go shows while the count is short, claim once it is reached but unpaid, and claimed after
    // the payout.
    if (btnGo) {
        btnGo->gameObject().SetActive(!done);
        btnGo->SetInteractable(true);
    }
    if (btnClaim) btnClaim->gameObject().SetActive(done && !claimed);
    if (btnClaimed) btnClaimed->SetActive(claimed);
    // Ready rows move to the top and claimed ones to the bottom; rows still in progress are not
    // moved.
    if (claimed)
        gameObject().SetAsLastSibling();
    else if (done)
        gameObject().SetAsFirstSibling();
    if (progressSlider) progressSlider->SetValue(SliderValue(progress, quality));
}

void DailyQuestElement::OnClickGo() {
    if (dataSO) QuestLinks::Get().Find(dataSO->findSourceId, true);
}

void DailyQuestElement::OnClickClaim() {
    auto* controller = DailyQuestController::Instance();
    auto* entry = controller ? controller->GetDailyQuestProgress(questId) : nullptr;
    // Claimable once: a second tap, or a tap before the count is reached, pays nothing.
    if (!entry || entry->hasReceiveReward || entry->progress < Quality() || !data) return;
    // The payout is not repeated, because CompleteDailyQuest below marks the entry and the next
    // tap stops at the check above.
    data::DataWrapperItem::AddItem(data->reward.id, data->reward.countValue);
    frame::GameUtils::LogCurrencyEarn(data->reward.id, "Daily_Quest", data->reward.countValue, "Daily_Quest");
    auto& gift = frame::PopupGiftServices::Get();
    if (gift.SpawnFromTransform && iconReward)
        gift.SpawnFromTransform(data->reward.id, data->reward.countValue, iconReward->gameObject(), true);
    // The entry is marked before the message goes out, because the HUD button recomputes its dot
    // on that message and would otherwise still count this quest as ready.
    data::DataWrapperQuest::CompleteDailyQuest(questId);
    if (dataSO) dataSO->Unload(KindHolder::DailyBoard);
    SendMessage(frame::Message(frame::QenMessageType::OnCompleteDailyQuest));
    auto& links = QuestLinks::Get();
    if (links.LogDailyQuest) links.LogDailyQuest(questId);
    RequestSave();
}

void DailyQuestElement::BindParts() {
    auto& go = gameObject();
    // A part that is missing ends up as a null Ref, which Init and the bindings below skip.
    auto find = [&](const char* name) { return go.Find(name); };
    auto text = [&](const char* name) {
        auto* o = find(name);
        return engine::Ref<engine::Text>(o ? o->GetComponent<engine::Text>() : nullptr);
    };
    textProgress = text("TextProgress");
    textReward = text("TextReward");
    textDescription = text("TextDescription");
    auto* icon = find("IconReward");
    iconReward = engine::Ref<engine::Image>(icon ? icon->GetComponent<engine::Image>() : nullptr);
    auto button = [&](const char* name) {
        auto* o = find(name);
        return engine::Ref<engine::Button>(o ? o->GetComponent<engine::Button>() : nullptr);
    };
    btnGo = button("BtnGo");
    btnClaim = button("BtnClaim");
    btnClaimed = engine::Ref<engine::GameObject>(find("BtnClaimed"));
    auto* slider = find("ProgressSlider");
    progressSlider = engine::Ref<engine::Slider>(slider ? slider->GetComponent<engine::Slider>() : nullptr);
    // The listeners hold a Ref, so a tap that comes after the row is gone does nothing.
    engine::Ref<DailyQuestElement> self(this);
    if (btnGo) btnGo->onClick.AddListener([self] {
        if (self) self->OnClickGo();
    });
    if (btnClaim) btnClaim->onClick.AddListener([self] {
        if (self) self->OnClickClaim();
    });
}

// A row: what to do and how far it has got on the left, the reward and the row's one button on the right.
engine::GameObject* DailyQuestElement::BuildTemplate(engine::GameObject* parent) {
    using engine::GameObject;
    auto* go = GameObject::Create("DailyQuestElement", parent);
    ui::Place(*go, ROW_SIZE, {});
    go->AddComponent<engine::Image>()->color = ROW_PLATE;
    ui::AddLabel(*go, "TextDescription", {470, 50}, {-150, 30}, {}, 30);
    auto* slider = GameObject::Create("ProgressSlider", go);
    ui::Place(*slider, {360, 24}, {-200, -30});
    slider->AddComponent<engine::Image>()->color = {0, 0, 0, 0.45f};
    slider->AddComponent<engine::Slider>();
    ui::AddLabel(*go, "TextProgress", {110, 40}, {55, -30}, {}, 28);
    auto* icon = GameObject::Create("IconReward", go);
    ui::Place(*icon, {70, 70}, {150, 10});
    icon->AddComponent<engine::Image>()->raycastTarget = false;
    ui::AddLabel(*go, "TextReward", {90, 36}, {150, -42}, {}, 26);
    // The go, claim and claimed parts share the position {300, 0}, so Init has to switch between
    // them. Both buttons get an empty action here because BindParts adds the real listeners.
    ui::AddButton(*go, "BtnGo", [] {}, {150, 80}, {300, 0}, {}, "card_event_go");
    ui::AddButton(*go, "BtnClaim", [] {}, {150, 80}, {300, 0}, {}, "claim");
    auto* claimed = GameObject::Create("BtnClaimed", go);
    ui::Place(*claimed, {70, 70}, {300, 0});
    auto* tick = claimed->AddComponent<engine::Image>();
    tick->SetSprite(engine::Sprite{"UI/Popup/IconTick", {70, 70}});
    tick->raycastTarget = false;
    // One of the three at a time, once the row is filled.
    go->Find("BtnClaim")->SetActive(false);
    claimed->SetActive(false);
    // Runs once all the parts exist, because BindParts finds them by name; renaming a part above
    // means changing the name there too.
    go->AddComponent<DailyQuestElement>()->BindParts();
    return go;
}

}  // namespace isle::quests
