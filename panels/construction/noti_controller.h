// The build shop's new-item badges: marks raised at level-ups (and by a decoration put into storage),
// cleared when a shop tab is shown, kept in the preferences; the HUD badge; and the one-time sign-in
// suggestion after a configured quest.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/scene_singleton.h"
#include "frame/message_manager.h"

namespace isle::panels {

class NotiController : public engine::SceneSingleton<NotiController>, public frame::IMessageHandle {
public:
    static constexpr const char* TYPE_NAME = "NotiController";
    enum TabBuilding { Building = 0, Animal = 1, Tree = 2, BuyDecor = 3, DecorStorage = 4 };
    static constexpr int TAB_COUNT = 5;

    using UnlockList = std::vector<std::pair<std::string, int>>;  // id, unlock level; in table order

    engine::Ref<engine::GameObject> noti;
    int currentLevel = 0;
    std::vector<std::string> buildingNew;
    UnlockList listBuildingData, listDecorData, listAnimalData, listTreeData;
    std::string questSuggestLogin;

    static std::string TabName(int tab);
    static std::string TabFlagKey(int tab) { return "buildingUI_noti_active" + TabName(tab); }

    void CheckNotiActive();
    static void CheckNotiActiveStatic();
    void OnClickLogin() {}

    void Handle(const frame::Message& m) override;
    // "noti": the HUD badge's path from its scene root.
    void ReadFields(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnRegistration() override;

private:
    void OnLevelUp();
    void OnShowTab(int tab);
    void RaiseTab(int tab);
    bool listensToQuests_ = false;
    std::string notiPath_;
};

}  // namespace isle::panels
