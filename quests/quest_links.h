// What the quests call of code outside them or not built yet: the tutorial and dialog controllers, the
// HUD, the world map and its panels, the build shop, the find navigation, the event pass, the cloud
// analytics and the social unlock. Their owners fill these per-runtime hooks at start-up; tests fill
// recording fakes. An unset hook does nothing (or answers the neutral value noted beside it).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/save/player_states.h"
#include "data/wrappers/data_wrapper_character.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "frame/message.h"

namespace isle::quests {

struct QuestLinks {
    // TutorialController.Show(id) and BlockScreen(block).
    std::function<void(const std::string& id)> TutorialShow;
    std::function<void(bool block)> BlockScreen;
    // DialogController.HasDialogTranslation(id) (unset: false) and Show(id, onComplete); unset, a dialog
    // request completes at once.
    std::function<bool(const std::string& dialogId)> HasDialogTranslation;
    std::function<void(const std::string& dialogId, std::function<void()> onComplete)> DialogShow;

    // UIPlay: whether the HUD exists, IsAnyPriorityPopupActiveOrQueued (false), OnClickBuildingIcon and
    // its friendIcon's EnableFriendIcon.
    std::function<bool()> HudExists;
    std::function<bool()> IsAnyPriorityPopupActiveOrQueued;
    std::function<void()> OnClickBuildingIcon;
    std::function<void()> EnableFriendIcon;

    // MapPopup.Show() then PointToIsland(mapId); MapCompletePanel.Show().
    std::function<void(int mapId)> PointToIsland;
    std::function<void()> MapCompletePanelShow;
    // BuildingUI.Show(tab) and its animal tab's ShowHandAtAnimal(id).
    std::function<void(int tab)> BuildingUIShow;
    std::function<void(const std::string& animalId)> ShowHandAtAnimal;
    // Whether the build panel, the coin shop, the shop or the level-up popup is open (false).
    std::function<bool()> IsFullScreenShopOpen;

    // ArrowFind.Show at a cell, and at the island's whale (WhaleController).
    std::function<void(engine::Vec2Int cell)> ArrowFindShowCell;
    std::function<void()> ArrowFindShowWhale;
    // MapManager.FindSource(id, isOpenFunctionPanel) (false).
    std::function<bool(const std::string& id, bool isOpenFunctionPanel)> FindSource;

    // The Character on a colliding object or its parents: its characterName, none when it has none.
    std::function<std::optional<data::CharacterName>(engine::GameObject& go)> GetCharacterName;

    // DataWrapperEventPass.GetQuestState(id): the event pass's quest state (none).
    std::function<data::EventPassQuestElementState*(const std::string& id)> GetEventPassQuestState;

    // FirebaseServiceController: LogQuest(id, isStart), LogQuestStart / LogQuestComplete(id, type),
    // LogEventJoinEvent(name), LogDailyQuest(id); ToviController: TrackTask(task, status, group), TrackLevel.
    std::function<void(const std::string& id, bool isStart)> LogQuest;
    std::function<void(const std::string& id, const std::string& type)> LogQuestStart;
    std::function<void(const std::string& id, const std::string& type)> LogQuestComplete;
    std::function<void(const std::string& name)> LogEventJoinEvent;
    std::function<void(const std::string& id)> LogDailyQuest;
    std::function<void(const std::string& task, int status, const std::string& group)> TrackTask;
    std::function<void()> TrackLevel;

    // The social unlock: whether the cloud service has a signed-in user (false), its
    // CreateFollowsDocumentForUser(onSuccess, onFailure), and FollowController.InitializeFollowDataOnSocialUnlock.
    std::function<bool()> HasSignedInUser;
    std::function<void(std::function<void()> onSuccess, std::function<void(const std::string& error)> onFailure)>
        CreateFollowsDocumentForUser;
    std::function<void()> InitializeFollowDataOnSocialUnlock;

    static QuestLinks& Get() { return engine::Runtime::Current().Get<QuestLinks>(); }

    // The calls with their neutral answers when unset.
    static bool Ask(const std::function<bool()>& f) { return f && f(); }
    void ShowDialog(const std::string& dialogId, std::function<void()> onComplete) const;
    bool HasTranslation(const std::string& dialogId) const { return HasDialogTranslation && HasDialogTranslation(dialogId); }
    bool Find(const std::string& id, bool isOpenFunctionPanel) const {
        return FindSource && FindSource(id, isOpenFunctionPanel);
    }
};

// Shorthands of the quests: a save request (DataController.SaveData(true)), a sound effect, the bus.
void RequestSave();
void PlayClip(const std::string& clip);
void SendMessage(frame::Message message);
void Subscribe(frame::QenMessageType type, frame::IMessageHandle* handle);
void Unsubscribe(frame::QenMessageType type, frame::IMessageHandle* handle);
// Subscribes or unsubscribes `handle` for `type` once, keeping `subscribed` in step.
void SetSubscribed(bool& subscribed, bool on, frame::QenMessageType type, frame::IMessageHandle* handle);
// The same for a handle listening to several types: `subscribed` lists those it listens to.
void SetSubscribed(std::vector<frame::QenMessageType>& subscribed, bool on, frame::QenMessageType type,
                   frame::IMessageHandle* handle);

}  // namespace isle::quests
