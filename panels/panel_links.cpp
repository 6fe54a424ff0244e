// The panels' neighbour hooks: the frame's defaults and the ad reward lookup.
#include "panels/panel_links.h"

#include "engine/json_record.h"
#include "engine/log.h"
#include "frame/audio_manager.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift.h"
#include "frame/sprites/sprite_controller.h"

namespace isle::panels {

// Sends an icon request whose answer may come after the panel has closed. The callback therefore
// holds a Ref and not the raw pointer, and target.get() gives null once the image is gone. An
// empty optional is still handed to SetSprite; it is not filtered out here.
void PanelFrameLinks::LoadIcon(const std::string& id, engine::Image* image) const {
    if (!GetIconSprite || !image) return;
    engine::Ref<engine::Image> target(image);
    GetIconSprite(id, [target](std::optional<engine::Sprite> sprite) {
        if (auto* img = target.get()) img->SetSprite(std::move(sprite));
    });
}

// The two halves live in different hook structs and are tested separately, so a runtime that has
// filled one of them still hides that half.
void PanelHudLinks::HideHud() const {
    if (UIPlayHide) UIPlayHide();
    auto& q = PanelQuestLinks::Get();
    if (q.QuestPanelHide) q.QuestPanelHide();
}

void PanelHudLinks::ShowHud() const {
    if (UIPlayShow) UIPlayShow();
    auto& q = PanelQuestLinks::Get();
    if (q.QuestPanelShow) q.QuestPanelShow();
}

namespace {
// The return value tells two failures apart. nullopt means the list itself is unusable and the
// caller should try its next source; a list that parses but lacks the placement gives a record
// with intValue 1, which ends the search.
std::optional<data::AdsRewardValue> FindReward(const std::string& list, const std::string& placement,
                                               const char* origin) {
    std::vector<data::AdsRewardValue> rows;
    // An empty list counts as absent and returns without a warning; text that fails to parse is
    // logged.
    if (list.empty() || !engine::ReadJson(list, rows, "FirebaseServiceController")) {
        if (!list.empty())
            engine::Log::Warn("FirebaseServiceController", std::string("the ") + origin + " ads_reward list is malformed");
        return std::nullopt;
    }
    // With duplicate rows for one placement the first one wins.
    for (auto& r : rows)
        if (r.adsName == placement) return r;
    return data::AdsRewardValue{placement, "", 1};
}
}  // namespace

data::AdsRewardValue GetAdsReward(const std::string& placement) {
    auto& cloud = frame::FirebaseServiceController::Get();
    // A readable remote list replaces the shipped one whole, with no merging by row. If the remote
    // lists only reduce_time and the shipped list gives energy 20, asking for energy yields 1.
    if (auto remote = cloud.UsableRemote("ads_reward"))
        if (auto r = FindReward(*remote, placement, "remote")) return *r;
    auto shipped = engine::Runtime::Current().assets().Get("ads_reward").value_or("");
    if (auto r = FindReward(shipped, placement, "shipped")) return *r;
    return data::AdsRewardValue{placement, "", 1};
}

// Each hook looks up its popup or manager when called and keeps no pointer, so filling the hooks
// does not need those objects to exist yet.
void ConnectPanelFrameLinks() {
    auto& f = PanelFrameLinks::Get();
    f.PopupGiftShow = [](const std::vector<data::CountObject>& rewards, int boxId, const std::string& source,
                         const std::string& sub, std::function<void()> onComplete, bool isShowBox, bool isCardPack) {
        auto* popup = frame::PopupGift::Instance();
        if (!popup) return;
        std::vector<frame::GiftReward> list;
        // Only the id and the count cross over into the frame's own reward type.
        for (auto& r : rewards) list.push_back({r.id, r.countValue});
        popup->Show(std::move(list), boxId, source, sub, std::move(onComplete), isShowBox, isCardPack);
    };
    f.IsPopupGiftShown = [] {
        auto* popup = frame::PopupGift::Instance();
        return popup && popup->IsOpen();
    };
    f.GetIconSprite = [](const std::string& id, std::function<void(std::optional<engine::Sprite>)> done) {
        if (auto* sc = frame::ManagerContainer::GetManager<frame::SpriteController>()) sc->GetIconSprite(id, std::move(done));
    };
    f.PlaySfx = [](const std::string& clip, bool loop) {
        if (auto* a = frame::ManagerContainer::GetManager<frame::AudioManager>()) a->PlaySfx(clip, loop, 0);
    };
    f.StopSfx = [](const std::string& clip) {
        if (auto* a = frame::ManagerContainer::GetManager<frame::AudioManager>()) a->StopSfx(clip);
    };
}

}  // namespace isle::panels

#include "data/data_links.h"

namespace isle::panels {
void SaveData(bool includeMap) {
    auto& links = data::DataLinks::Get();
    if (links.SaveData) links.SaveData(includeMap);
}
}  // namespace isle::panels
