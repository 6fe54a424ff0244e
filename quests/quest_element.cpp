/*
 * Binds one entry of the quest list to a saved quest state and its design row, and carries the
 * quest from its first showing to its completion. Init looks up the row, fills texts, icons and
 * reward slots, and subscribes to the message the quest type listens to. Handle then passes
 * matching messages to ApplyMessage, which changes the count inside the shared state, and
 * CheckComplete hands over to CompleteQuest once the count reaches the requirement total and any
 * opening dialog has been played. Steps that finish later (icon loads, the dialog, the timed
 * folding) hold a Ref and test it before use, since the entry may be gone by then. Calls into the
 * HUD, the tutorials and the event reports go through QuestLinks.
 */
#include "quests/quest_element.h"

#include <algorithm>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_map.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "quests/message_values.h"
#include "quests/quest_links.h"
#include "quests/quest_panel.h"

namespace isle::quests {

using frame::QenMessageType;

namespace {
constexpr const char* LOG = "QuestElement";
constexpr int EVENT_ISLAND = 10;

// Searching backwards from position 0 can match only at the start, so this is a plain prefix test.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
// An id without an underscore comes back whole, because find then returns npos; "dung_3" gives
// "dung".
std::string FirstPart(const std::string& id) { return id.substr(0, id.find('_')); }

// Without a sprite controller `done` is never called, so callers must first put the image into a
// state that may last: a reward icon stays inactive, the entry's icon stays at scale zero.
void LoadIcon(const std::string& key, std::function<void(std::optional<engine::Sprite>)> done) {
    auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>();
    if (sprites) sprites->GetIconSprite(key, std::move(done));
}
}  // namespace

// ---- reward slot ----

void QuestElementReward::InitData(const std::string& id, int count) {
    if (count <= 0) return;
    gameObject().SetActive(true);
    if (quantity) quantity->SetText(std::to_string(count));
    if (!icon) return;
    // Hidden until the new sprite arrives, so a reused slot does not show the picture of its
    // previous reward.
    icon->gameObject().SetActive(false);
    // The callback captures the image's Ref rather than the slot, and drops the sprite if the
    // image no longer exists.
    LoadIcon(id, [image = icon](std::optional<engine::Sprite> sprite) {
        if (!image) return;
        image->SetSprite(std::move(sprite));
        image->gameObject().SetActive(true);
    });
}

// ---- start ----

void QuestElement::Init(std::shared_ptr<data::QuestState> state, std::function<void(QuestElement*)> onCompleteQuest) {
    hasPlayedNewQuestAnimation = false;
    if (!state) {
        gameObject().SetActive(false);
        return;
    }
    if (iconFind) iconFind->SetActive(false);
    gameObject().name = state->id;
    Subscribe(QenMessageType::OnChangeLanguage);
    onComplete = std::move(onCompleteQuest);
    progress = std::move(state);
    const std::string id = progress->id;

    // The random quest takes its generated row only when that row has rewards; otherwise the
    // lookup falls through to the configured row of the same id. Clearing data_ first keeps the
    // previous quest's row from surviving a failed lookup.
    data_ = nullptr;
    if (id == data::DataWrapperQuest::RANDOM_QUEST_ID) {
        auto* random = data::DataWrapperQuest::GetRandomQuestData();
        if (random && !random->rewards.empty()) data_ = random;
    }
    if (!data_) data_ = data::ConfigWrapperQuest::GetQuestData(id);
    // A state without a row can neither be shown nor completed, so it is erased from the current
    // map, the removal is saved and the entry is hidden behind its siblings. data_ stays null,
    // which makes Handle and the tap methods return early.
    if (!data_) {
        if (auto map = data::DataWrapperInfo::CurrentMap()) {
            auto& states = map->questStates;
            std::erase_if(states, [&](const auto& s) { return s && s->id == id; });
        }
        engine::Log::Warn(LOG, "no design row for quest " + id + "; its state is removed");
        RequestSave();
        Deactivate();
        gameObject().SetAsLastSibling();
        return;
    }
    const data::QuestData& row = *data_;
    // A row without requirements yields an empty id and a count of 0, so the comparisons below
    // need no check of their own.
    const std::string firstId = row.requirement.empty() ? std::string() : row.requirement[0].id;
    const int firstCount = row.requirement.empty() ? 0 : row.requirement[0].countValue;

    UpdateDescription();
    GetIcon(firstId, firstCount);
    if (iconWait) iconWait->SetActive(false);

    // All slots go dark first, because InitData switches on those with a positive count and leaves
    // the others as they are.
    for (auto& slot : elements)
        if (slot) slot->gameObject().SetActive(false);
    // Slot 0 belongs to the experience, so reward i goes to slot i + 1. With four slots, rewards 0
    // to 2 fit; a fourth reward would need slot 4 and ends the loop with an error in the log.
    if (!elements.empty() && elements[0]) elements[0]->InitData("ss_999", row.exp);
    for (size_t i = 0; i < row.rewards.size(); ++i) {
        if (i + 1 >= elements.size()) {
            engine::Log::Error(LOG, "the entry has too few reward slots for quest " + id);
            break;
        }
        if (elements[i + 1]) elements[i + 1]->InitData(row.rewards[i].id, row.rewards[i].countValue);
    }

    // A pooled entry starts without the listener of its previous quest: types 8, 9 and 12 listen to nothing.
    if (subscribedListener_) Unsubscribe(listenerType);
    subscribedListener_ = false;
    listenerType = QenMessageType::None;
    // The range test also guards the table access: LISTENER_BY_TYPE has 19 entries, for types 0 to
    // 18. Type 2 yields message value 4, while type 8 or 25 leaves the listener at None.
    if (row.type >= 0 && row.type <= 18 && row.type != 8 && row.type != 9 && row.type != 12)
        listenerType = static_cast<QenMessageType>(LISTENER_BY_TYPE[row.type]);
    if (static_cast<int>(listenerType) > 0) {
        Subscribe(listenerType);
        subscribedListener_ = true;
    }

    const int type = row.type;
    // For these quests the achievement count replaces the saved progress, so what the player did
    // before the quest appeared counts too. A type 2 count of -1 is replaced by the building's
    // current level.
    if (row.useAchievement || type == 2 || type == 16 || type == 17 || type == 18) {
        progress->progress = data::DataWrapperQuest::GetAchievement(type, firstId)->count;
        if (type == 2 && progress->progress == -1) progress->progress = data::DataWrapperBuilding::GetBuildingLevel(firstId);
    } else {
        PlayAnimation("Idle");
    }
    // When the required quest is already completed, the goal is marked as reached here instead of
    // waiting for a message about it.
    if (type == 7 && data::DataWrapperQuest::IsQuestCompleted(firstId)) progress->progress = 1;
    // A type 5 quest that names itself as its requirement counts as reached as soon as it is
    // bound.
    if (type == 5 && firstId == id) progress->progress = 1;
    if (type == 18) {
        // Fewer than 5 original visits set the progress to 1 directly. Otherwise, if the whale
        // tutorial was completed, the row's tutorials lose their completed mark; this must come
        // before StartTutorials asks for them further down.
        if (data::DataWrapperInfo::GetOriginalUserWhaleVisitCount() < 5) {
            engine::Log::Info(LOG, "QuestElement: Whale visit count is less than initial value, quest will be completed");
            progress->progress = 1;
        } else if (data::DataWrapperTutorialDialog::IsCompleteTutorial("tt_use_whale")) {
            engine::Log::Info(LOG, "QuestElement: Show tutorial use whale");
            for (auto& t : row.tutorialId) data::DataWrapperTutorialDialog::RemoveCompletedTutorial(t);
        }
    }

    // Affects the shown text alone: such a building quest starts out reading 0 of 1, while
    // CheckComplete below still compares the stored progress.
    if (type == 2 && firstId != "b_0_1")
        UpdateProgress(0, 1);
    else
        UpdateProgress(progress->progress, RequirementTotal());

    // The played mark may already exist in the tutorial data; copying it into the state keeps the
    // dialog from opening again and from holding back completion.
    if (!row.dialogId.empty() && data::DataWrapperTutorialDialog::HasDialogPlayed(row.dialogId))
        progress->hasPlayDialog = true;
    if (row.dialogId.empty() || progress->hasPlayDialog) {
        // The goal may have been met before the quest was bound, so completion is tried at once
        // and the tutorials start only if that call did not complete it.
        if (!CheckComplete()) StartTutorials();
    } else {
        PlayAnimation("Idle");
        auto& links = QuestLinks::Get();
        // Below level 5 the dialog opens at once. From level 5 on, a priority popup that is open
        // or queued goes first: the entry then shows just the waiting icon, and a tap or
        // ShowQuestDialog opens the dialog later.
        if (data::DataWrapperInfo::Level() < 5) {
            ShowDialog();
        } else if (QuestLinks::Ask(links.HudExists) && QuestLinks::Ask(links.IsAnyPriorityPopupActiveOrQueued)) {
            if (iconWait) iconWait->SetActive(true);
        } else {
            ShowDialog();
        }
    }

    // hasLog lives in the quest state, so the start of a quest is reported once and not again each
    // time an entry is bound to it.
    if (!progress->hasLog) {
        auto& links = QuestLinks::Get();
        if (links.LogQuest) links.LogQuest(id, true);
        if (links.LogQuestStart) links.LogQuestStart(id, std::to_string(type));
        if (links.TrackTask) links.TrackTask("ta_" + id, 0, "main_quest");
        if (id == "q1_01" && data::DataWrapperInfo::Level() == 1 && links.TrackLevel) links.TrackLevel();
        progress->hasLog = true;
        RequestSave();
    }

    if (id == "qs_daoevent1") {
        // An end time of 0 means the event has not been started, so the first binding of this
        // quest starts it. The end lies timeActive days of 86400 seconds after now: 3 days give
        // now + 259200. Later bindings find a non-zero end and leave the times alone.
        if (data::DataWrapperMap::GetMapEventTimeEnd(EVENT_ISLAND) == 0) {
            const int now = static_cast<int>(frame::TimeManager::UnixTimeNow());
            data::DataWrapperMap::SetMapInitTimeStamp(EVENT_ISLAND, now);
            engine::Log::Info(LOG, "Set map event time start: " + std::to_string(now));
            if (const auto* event = data::ConfigWrapperMap::GetMapEventDataById(EVENT_ISLAND))
                data::DataWrapperMap::SetMapEventTimeEnd(EVENT_ISLAND, now + event->timeActive * 86400);
            else
                engine::Log::Error(LOG, "island 10 has no event row; its event end stays unset");
        }
        // Once the event is no longer active its quest is hidden, though its state stays in the
        // save.
        if (!data::DataWrapperMap::IsMapEventActive(EVENT_ISLAND)) {
            Deactivate();
            return;
        }
    }

    // A hidden quest fills itself up when the calendar date differs from its spawn date, not after
    // 24 hours: spawned at 23:50, it is already full when bound at 00:10. CheckComplete may still
    // hold it back for an unplayed dialog.
    if (firstId == "hidden_quest" && !progress->isCompleted) {
        const auto spawnDay = frame::Utils::ConvertFromUnixTime(progress->spawnTimestamp).Date();
        const auto today = frame::Utils::ConvertFromUnixTime(static_cast<double>(frame::TimeManager::UnixTimeNow())).Date();
        if (spawnDay != today) {
            const int total = RequirementTotal();
            progress->progress = total;
            UpdateProgress(total, total);
            CheckComplete();
        }
    }
}

void QuestElement::Deactivate() { gameObject().SetActive(false); }

void QuestElement::Subscribe(QenMessageType type) {
    if (type == QenMessageType::OnChangeLanguage) {
        // Init may run again on the same entry, so this flag keeps the language message from being
        // registered twice. The listener's flag is kept by Init itself.
        if (subscribedLanguage_) return;
        subscribedLanguage_ = true;
    }
    // The qualified name is needed: inside the class, a bare Subscribe would find this member
    // instead of the namespace's function.
    quests::Subscribe(type, this);
}

void QuestElement::Unsubscribe(QenMessageType type) { quests::Unsubscribe(type, this); }

// Both flags are cleared, so a second disable does nothing and the next Init can subscribe afresh.
// Enabling the object alone does not bring the subscriptions back, since they are made in Init.
void QuestElement::OnDisable() {
    if (subscribedListener_ && static_cast<int>(listenerType) > 0) Unsubscribe(listenerType);
    subscribedListener_ = false;
    if (subscribedLanguage_) Unsubscribe(QenMessageType::OnChangeLanguage);
    subscribedLanguage_ = false;
}

// ---- messages ----

void QuestElement::Handle(const frame::Message& message) {
    if (!data_ || !progress) return;
    if (message.type == QenMessageType::OnChangeLanguage) {
        UpdateDescription();
    } else if (message.type == listenerType) {
        ApplyMessage(message);
    }
    // Refreshed after a language change as well, and always from the stored progress, so the text
    // follows whatever ApplyMessage did.
    UpdateProgress(progress->progress, RequirementTotal());
    CheckComplete();
}

void QuestElement::ApplyMessage(const frame::Message& m) {
    const data::QuestData& row = *data_;
    const std::string firstId = row.requirement.empty() ? std::string() : row.requirement[0].id;
    // Compares the first requirement only; the two building cases below walk through all
    // requirements instead.
    const bool matches = !row.requirement.empty() && MessageIdIs(m, 0, firstId);
    // A reference into the shared state, so each change below is at once visible to everyone
    // holding that state.
    int& p = progress->progress;
    switch (m.type) {
        case QenMessageType::OnMiningResource:
        case QenMessageType::OnPlaceDecoration:
        case QenMessageType::OnCompleteCooking:
        case QenMessageType::OnCompleteFishing:
        case QenMessageType::OnCompleteOrder:
            if (matches) ++p;
            break;
        case QenMessageType::OnReceiveItem: {
            // The third element is optional: experience messages carry only two.
            const bool* skip = m.Get<bool>(2);
            if (matches && !(skip && *skip)) p += m.GetOr<int>(1, 0);
            break;
        }
        case QenMessageType::OnConsumeItem:
            if (matches) p += m.GetOr<int>(1, 0);
            break;
        case QenMessageType::OnStartCrafting:
            if (matches) p += MessageInt(m, 1).value_or(0);
            break;
        case QenMessageType::OnReachQuestZone:
        case QenMessageType::OnCompleteQuest:
            // Assigned rather than added, so a repeated message cannot push the count past 1.
            if (matches) p = 1;
            break;
        case QenMessageType::OnCompleteTradeBoat:
            // Any completed trade boat counts; no id is compared.
            ++p;
            break;
        case QenMessageType::OnBuildHouse: {
            // A count of -1 is raised to 0 first; otherwise building one piece would bring it to 0
            // instead of 1.
            p = std::max(p, 0);
            const int amount = m.GetOr<int>(1, 0);
            for (const auto& entry : row.requirement) {
                if (!MessageIdIs(m, 0, entry.id)) continue;
                // For "b_0_1" and ids starting with "a_" the message's amount replaces the count,
                // for other ids it is added. With a count of 2 and an amount of 3, the first gives
                // 3 and the second 5.
                if (entry.id == "b_0_1" || StartsWith(entry.id, "a_"))
                    p = amount;
                else
                    p += amount;
            }
            break;
        }
        case QenMessageType::OnBuildDecoration:
            p = std::max(p, 0);
            for (const auto& entry : row.requirement)
                if (MessageIdIs(m, 0, entry.id) || MessageIdIs(m, 1, entry.id)) ++p;
            break;
        case QenMessageType::OnPlantTree:
            p = std::max(p, 0);
            // The message carries the new count, not an increase; if it has none, the old count is
            // kept.
            if (matches) p = m.GetOr<int>(1, p);
            break;
        case QenMessageType::OnSaveWhale:
            p = 1;
            break;
        default:
            break;
    }
}

// ---- completion ----

bool QuestElement::CheckComplete() {
    // True is returned only if this very call completed the quest; an already completed one gives
    // false.
    if (!data_ || !progress || progress->isCompleted) return false;
    // A row without requirements has a total of 0, so a progress of 0 already passes.
    if (progress->progress < RequirementTotal()) return false;
    // A reached goal waits here for the dialog; OnDialogEnd sets the flag and checks again.
    if (!data_->dialogId.empty() && !progress->hasPlayDialog) return false;
    CompleteQuest();
    return true;
}

void QuestElement::CompleteQuest() {
    // Neither the count nor isCompleted is tested here, so the caller decides that completion is
    // due. CheckComplete does so by the count, PlayNewQuestAnimation by another quest's
    // completion.
    if (!data_ || !progress) return;
    const std::string id = progress->id;
    const int type = data_->type;
    const int mapId = data_->mapId;
    // Must come before the completion message is sent below; an entry that listens to that message
    // type would otherwise be handed its own.
    if (subscribedListener_) Unsubscribe(listenerType);
    subscribedListener_ = false;
    if (onComplete) onComplete(this);
    data::DataWrapperQuest::CompleteQuest(id);
    progress->isCompleted = true;  // also when the island no longer lists it
    RequestSave();
    auto& links = QuestLinks::Get();
    if (id == "q_10_01" && links.LogEventJoinEvent) links.LogEventJoinEvent("event_island_10");
    if (id == "q_2_02" && links.BlockScreen) links.BlockScreen(true);
    // Sent after the state is marked and a save requested, so receivers already see the quest as
    // completed. Entries that require this quest id set their progress to 1 on it.
    SendMessage(frame::Message(QenMessageType::OnCompleteQuest, id));
    if (links.LogQuest) links.LogQuest(id, false);
    if (links.TrackTask) links.TrackTask("ta_" + id, 2, "main_quest");
    if (links.LogQuestComplete) links.LogQuestComplete(id, std::to_string(type));
    if (const auto* map = data::ConfigWrapperMap::GetMapDataById(mapId); map && map->finalQuest == id) {
        if (links.MapCompletePanelShow) links.MapCompletePanelShow();
    }
    // The flag is tested here and set first thing in UnlockSocial, so a later type 18 quest does
    // not unlock a second time.
    if (type == 18 && !data::DataWrapperInfo::HasUnlockedSocial()) UnlockSocial();
}

void QuestElement::UnlockSocial() {
    engine::Log::Info(LOG, "QuestElement: Unlock social after completing whale visit quest");
    // Set before the follow document is requested, so the unlock stands even if there is no
    // signed-in user or the request fails.
    data::DataWrapperInfo::SetHasUnlockedSocial(true);
    RequestSave();
    auto& links = QuestLinks::Get();
    if (QuestLinks::Ask(links.HudExists) && links.EnableFriendIcon) links.EnableFriendIcon();
    if (!QuestLinks::Ask(links.HasSignedInUser) || !links.CreateFollowsDocumentForUser) {
        engine::Log::Warn(LOG, "no signed-in user: the follow document cannot be created");
        return;
    }
    // Neither callback captures the entry, and the links are fetched anew, so the answer may
    // arrive after the entry is gone.
    links.CreateFollowsDocumentForUser(
        [] {
            auto& l = QuestLinks::Get();
            if (l.InitializeFollowDataOnSocialUnlock) l.InitializeFollowDataOnSocialUnlock();
        },
        [](const std::string& error) { engine::Log::Error(LOG, "QuestElement: Failed to create Follows document: " + error); });
}

// ---- texts and icon ----

int QuestElement::RequirementTotal() const {
    // All requirements are pooled into one number: counts of 2 and 3 give 5, and the single
    // progress count is compared with that.
    int total = 0;
    if (data_)
        for (const auto& r : data_->requirement) total += r.countValue;
    return total;
}

// SEPARATOR closes the first colour and opens the second, so the closing tag at the end belongs to
// the requirement. 3 of 5 shows a red 3, 5 of 5 a green 5.
std::string QuestElement::ProgressText(int shownProgress, int requirement) {
    return std::string(shownProgress < requirement ? RED : GREEN) + std::to_string(shownProgress) + SEPARATOR +
           std::to_string(requirement) + "</color>";
}

void QuestElement::UpdateProgress(int shownProgress, int requirement) {
    if (data_) {
        const bool singleBuilding = data_->type == 2 && data_->requirement.size() == 1 &&
                                    data_->requirement[0].id != "b_0_1";
        // Here the numbers are turned into reached or not reached. With a required level of 3,
        // level 2 gives 2 - 3 + 1 = 0 and shows 0 of 1; level 3 gives 1 and shows 1 of 1. The
        // clamp keeps levels far below or above within 0 and 1.
        if (singleBuilding || data_->type == 9) {
            shownProgress = std::clamp(shownProgress - requirement + 1, 0, 1);
            requirement = 1;
        }
    }
    if (textProgress) textProgress->SetText(ProgressText(shownProgress, requirement));
}

void QuestElement::UpdateDescription() {
    if (!data_ || !textDescription) return;
    const std::string key = "name_" + data_->id;
    // A text written for this quest id wins; without one, the name is composed from type, first
    // requirement and total.
    if (frame::GameUtils::ContainTranslateText(key)) {
        textDescription->SetText(frame::GameUtils::GetTranslateText(key));
    } else {
        const std::string firstId = data_->requirement.empty() ? std::string() : data_->requirement[0].id;
        textDescription->SetText(frame::GameUtils::GetQuestName(data_->type, firstId, RequirementTotal()));
    }
}

std::string QuestElement::IconKey(const std::string& itemId, int count) {
    if (itemId == "b_0_1") return itemId + "x0";
    // The count selects the building's picture by level: with a maximum level of 5, a count of 7
    // gives "x5" after the id. The inner max keeps the upper bound from falling below 0, which
    // std::clamp requires.
    if (StartsWith(itemId, "b_"))
        return itemId + "x" + std::to_string(std::clamp(count, 0, std::max(0, data::ConfigWrapperBuilding::GetBuildingMaxLevel(itemId))));
    // Keeps the first four characters, so "d_12_3" uses the icon "d_12".
    if (StartsWith(itemId, "d_")) return itemId.substr(0, 4);
    return itemId;
}

void QuestElement::GetIcon(const std::string& itemId, int count) {
    if (!icon) return;
    // Scale zero hides the previous quest's icon while the new one loads; the callback then grows
    // it to full size in a quarter of a second.
    icon->transform().localScale = engine::Vec3{0, 0, 0};
    LoadIcon(IconKey(itemId, count), [image = icon](std::optional<engine::Sprite> sprite) {
        if (!image) return;
        image->SetSprite(std::move(sprite));
        engine::Tweens::Scale(image->gameObject(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetTarget(image.get());
    });
}

// ---- dialog ----

bool QuestElement::NeedsToShowDialog() const {
    return data_ && !data_->dialogId.empty() && progress && !progress->hasPlayDialog;
}

void QuestElement::ShowQuestDialog() {
    if (NeedsToShowDialog()) ShowDialog();
}

void QuestElement::ShowDialog() {
    if (!data_) return;
    auto& links = QuestLinks::Get();
    // A dialog without text is treated as already played; otherwise its quest would wait forever
    // for an end that never comes.
    if (!links.HasTranslation(data_->dialogId)) {
        OnDialogEnd();
        return;
    }
    if (iconWait) iconWait->SetActive(true);
    engine::Ref<QuestElement> self(this);
    const std::string dialogId = data_->dialogId;
    // Ref and id are passed as parameters, not captured: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    StartCoroutine([](engine::Ref<QuestElement> self, std::string dialogId) -> engine::Task {
        co_await engine::NextFrame{};
        // The entry may have been destroyed during the awaited frame; the same test is repeated
        // when the dialog ends.
        if (!self) co_return;
        QuestLinks::Get().ShowDialog(dialogId, [self] {
            if (self) self->OnDialogEnd();
        });
    }(self, dialogId));
}

void QuestElement::OnDialogEnd() {
    if (!progress) return;
    // Has to be set before CheckComplete, which refuses to complete while the dialog counts as
    // unplayed.
    progress->hasPlayDialog = true;
    if (iconWait) iconWait->SetActive(false);
    if (!CheckComplete()) {
        if (auto* panel = QuestPanel::Instance()) panel->SubscribeNewQuest(this);
        StartTutorials();
    }
    RequestSave();
}

void QuestElement::StartTutorials() {
    auto& links = QuestLinks::Get();
    if (!data_ || !links.TutorialShow) return;
    for (const auto& t : data_->tutorialId) links.TutorialShow(t);
}

// ---- presentation ----

bool QuestElement::PlayNewQuestAnimation() {
    if (!data_ || !progress) return false;
    // If the quest named in autoComplete is already done, this one is shown as full and completed
    // without regard to its own count. The false result tells the caller that no animation was
    // started.
    if (!data_->autoComplete.empty() && data::DataWrapperQuest::IsQuestCompleted(data_->autoComplete)) {
        const int total = RequirementTotal();
        if (textProgress) textProgress->SetText(ProgressText(total, total));
        CompleteQuest();
        return false;
    }
    // Plays once per binding, as Init clears the flag.
    if (hasPlayedNewQuestAnimation) return false;
    hasPlayedNewQuestAnimation = true;
    PlayClip(newQuestClip);
    PlayAnimation("Appear");
    if (gameObject().activeInHierarchy()) {
        StartCoroutine([](engine::Ref<QuestElement> self) -> engine::Task {
            // Leaves the details open for two seconds; a pointer press can end this wait early,
            // see Update.
            co_await engine::WaitSeconds{PRESENTATION_SECONDS};
            if (self) self->PlayAnimation("Disappear");
        }(engine::Ref<QuestElement>(this)));
        if (data_->focus) OnClickFind(false);
    }
    return true;
}

void QuestElement::PlayAnimation(const std::string& state) {
    if (!animator) return;
    // "Idle" leaves the animator switched off, so it has to be switched on before any other state
    // can run.
    animator->SetEnabled(true);
    animator->Play(state);
    if (state == "Idle") animator->SetEnabled(false);
}

// The panel's horizontal scale tells how far it is open, from 0 for closed to 1 for open; without
// a panel it counts as closed.
float QuestElement::DetailScaleX() const { return detailPanel ? detailPanel->transform().localScale.x : 0; }

void QuestElement::Disappear() {
    if (DetailScaleX() > 0.1f) PlayAnimation("Disappear");
}

void QuestElement::Update() {
    if (!engine::Input::Current().GetPointerDown()) return;
    // With the panel fully open, a press cancels the timed folding, so that it does not run a
    // second time after the one started below.
    if (DetailScaleX() > 0.99f) StopAllCoroutines();
    if (animator && animator->currentState() == "IdleOn") PlayAnimation("Disappear");
}

// ---- tap and find ----

void QuestElement::OnClick() {
    if (!data_ || !progress) return;
    if (!progress->hasPlayDialog) {
        ShowDialog();
        return;
    }
    if (DetailScaleX() < 0.01f) PlayAnimation("Appear");
    // Finding takes two taps: the first shows the find icon, the second hides it and starts the
    // search with the function panel allowed to open.
    if (iconFind && iconFind->activeSelf()) {
        iconFind->SetActive(false);
        OnClickFind(true);
    } else {
        // These quests get no find icon, matching OnClickFind, which searches nothing for them
        // unless a focus cell is set.
        if (FirstPart(progress->id) == "dung") return;
        if (iconFind) iconFind->SetActive(true);
    }
    PlayClip(clickClip);
}

void QuestElement::OnClickFind(bool isOpenFunctionPanel) {
    if (!data_) return;
    const data::QuestData& row = *data_;
    auto& links = QuestLinks::Get();
    // A fixed cell takes precedence over every other target. "12,7" points to cell (12, 7); parts
    // after the second are ignored, and a missing or unreadable number ends the search with an
    // error.
    if (!row.focusCell.empty()) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t comma; (comma = row.focusCell.find(',', start)) != std::string::npos; start = comma + 1)
            parts.push_back(row.focusCell.substr(start, comma - start));
        // The loop stops at the last comma, so the remaining piece is added here.
        parts.push_back(row.focusCell.substr(start));
        std::optional<int> x, y;
        if (parts.size() >= 2) {
            x = frame::Utils::TryParseInt(parts[0]);
            y = frame::Utils::TryParseInt(parts[1]);
        }
        if (!x || !y) {
            engine::Log::Error(LOG, "Can not Parse " + row.focusCell + "  in " + row.id);
            return;
        }
        if (links.ArrowFindShowCell) links.ArrowFindShowCell(engine::Vec2Int{*x, *y});
        return;
    }
    if (FirstPart(row.id) == "dung") return;
    if (row.type == 17 || row.type == 18) {
        if (links.ArrowFindShowWhale) links.ArrowFindShowWhale();
        return;
    }
    if (row.requirement.empty()) return;
    const auto& first = row.requirement[0];
    // A required quest that is the final one of an island leads to that island; any other falls
    // through to the ordinary search by id.
    if (StartsWith(first.id, "q")) {
        if (const auto* island = data::ConfigWrapperMap::GetMapDataByFinalQuest(first.id)) {
            if (links.PointToIsland) links.PointToIsland(island->mapId);
            return;
        }
    }
    if (row.type == 2 && row.requirement.size() >= 2) {
        if (data::DataWrapperBuilding::GetBuildingLevel(first.id) < first.countValue) idRequirement = first.id;
    } else {
        idRequirement = first.id;
    }
    if (row.type == 2 && StartsWith(first.id, "a")) {
        if (links.OnClickBuildingIcon) links.OnClickBuildingIcon();
        if (links.BuildingUIShow) links.BuildingUIShow(1);
        if (links.ShowHandAtAnimal) links.ShowHandAtAnimal(idRequirement);
        return;
    }
    // The search goes to what the required item is food for, and asks for the function panel
    // whatever the caller passed; an item with no such target is searched for itself.
    if (row.type == 4) {
        const std::string foodFor = data::ConfigWrapperItem::GetFoodFor(idRequirement);
        if (!foodFor.empty()) {
            links.Find(foodFor, true);
            return;
        }
    }
    links.Find(idRequirement, isOpenFunctionPanel);
}

}  // namespace isle::quests

namespace isle::quests {

// ---- template ----

void QuestElement::BindParts() {
    auto& go = gameObject();
    auto part = [&](const char* name) { return go.Find(name); };
    animator = engine::Ref<engine::Animator>(go.GetComponent<engine::Animator>());
    auto text = [&](const char* name) {
        auto* o = part(name);
        return engine::Ref<engine::Text>(o ? o->GetComponent<engine::Text>() : nullptr);
    };
    textProgress = text("TextProgress");
    textDescription = text("TextDescription");
    auto* iconGo = part("Icon");
    icon = engine::Ref<engine::Image>(iconGo ? iconGo->GetComponent<engine::Image>() : nullptr);
    detailPanel = engine::Ref<engine::GameObject>(part("Detail"));
    iconWait = engine::Ref<engine::GameObject>(part("IconWait"));
    iconFind = engine::Ref<engine::GameObject>(part("IconFind"));
    iconTick = engine::Ref<engine::GameObject>(part("IconTick"));
    // Cleared first, so binding again does not list the slots twice. Their order below
    // "Detail/Rewards" decides their use: Init puts the experience into the first.
    elements.clear();
    if (auto* rewards = part("Detail/Rewards"))
        for (size_t i = 0; i < rewards->childCount(); ++i)
            if (auto* slot = rewards->GetChild(i)->GetComponent<QuestElementReward>()) {
                slot->icon = engine::Ref<engine::Image>(slot->gameObject().Find("Icon") ? slot->gameObject().Find("Icon")->GetComponent<engine::Image>() : nullptr);
                slot->quantity = engine::Ref<engine::Text>(slot->gameObject().Find("Quantity") ? slot->gameObject().Find("Quantity")->GetComponent<engine::Text>() : nullptr);
                elements.emplace_back(slot);
            }
}

// Just the sound names are carried over. Part references, quest state, callback and subscriptions
// stay behind, so the copy needs BindParts and Init before it can show a quest.
std::unique_ptr<engine::Component> QuestElement::Clone() const {
    auto copy = std::make_unique<QuestElement>();
    copy->clickClip = clickClip;
    copy->newQuestClip = newQuestClip;
    return copy;
}

// `rewardSlots` includes the slot for the experience, so the default of 4 leaves room for three
// rewards. The part names must match those BindParts looks up.
engine::GameObject* QuestElement::BuildTemplate(engine::GameObject* parent, int rewardSlots) {
    using engine::GameObject;
    auto part = [](GameObject* parent, const char* name, engine::Vec2 size, engine::Vec2 at) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<engine::RectTransform>()->sizeDelta = size;
        go->transform().localPosition = {at.x, at.y, 0};
        return go;
    };
    auto picture = [&](GameObject* parent, const char* name, engine::Vec2 size, engine::Vec2 at, const std::string& key) {
        auto* go = part(parent, name, size, at);
        auto* image = go->AddComponent<engine::Image>();
        if (!key.empty()) image->sprite = engine::Sprite{key, {}};
        // Pictures and texts do not catch the pointer, so they do not cover the entry's own
        // button.
        image->raycastTarget = false;
        return go;
    };
    auto text = [&](GameObject* parent, const char* name, engine::Vec2 size, engine::Vec2 at, float fontSize) {
        auto* t = part(parent, name, size, at)->AddComponent<engine::Text>();
        t->fontSize = fontSize;
        t->raycastTarget = false;
        return t;
    };
    auto* go = GameObject::Create("QuestElement", parent);
    go->AddComponent<engine::RectTransform>()->sizeDelta = {SIDE, SIDE};
    go->AddComponent<engine::Image>()->color = {0.12f, 0.13f, 0.18f, 0.85f};
    auto* anim = go->AddComponent<engine::Animator>();
    anim->controller = "QuestElement";
    for (const char* s : {"Idle", "IdleOn", "Appear", "Disappear", "Complete"}) anim->AddState(s);
    go->AddComponent<engine::Button>();
    const float half = SIDE / 2;
    // The quest's words on a strip beside its picture, where the island shows through least.
    picture(go, "DescriptionPlate", {300, 96}, {half + 160, 0}, "")->GetComponent<engine::Image>()->color = {0.12f, 0.13f, 0.18f, 0.7f};
    text(go, "TextDescription", {284, 90}, {half + 160, 0}, 24);
    picture(go, "Icon", {96, 96}, {0, 12}, "");
    text(go, "TextProgress", {SIDE, 36}, {0, -half + 22}, 26);
    // The three badges share one corner, 70 - 18 = 52 units from the centre each way, and all
    // start hidden.
    picture(go, "IconWait", {44, 44}, {half - 18, half - 18}, "UI/Quest/IconWait")->SetActive(false);
    picture(go, "IconFind", {44, 44}, {half - 18, half - 18}, "UI/Quest/IconFind")->SetActive(false);
    picture(go, "IconTick", {52, 52}, {half - 18, half - 18}, "UI/Quest/IconTick")->SetActive(false);
    auto* detail = part(go, "Detail", {300, 110}, {half + 160, -half - 40});
    // A width scale of 0 is the closed state that DetailScaleX reads, so a new entry starts
    // folded.
    detail->transform().localScale = engine::Vec3{0, 1, 1};
    auto* rewards = part(detail, "Rewards", {300, 110}, {0, 0});
    for (int i = 0; i < rewardSlots; ++i) {
        // Slots stand 100 units apart: slot 0 at -100, slot 1 at 0, slot 2 at 100.
        auto* slot = part(rewards, ("Reward" + std::to_string(i)).c_str(), {90, 90}, {-100 + 100.f * float(i), 0});
        slot->AddComponent<QuestElementReward>();
        picture(slot, "Icon", {70, 70}, {0, 8}, "");
        text(slot, "Quantity", {90, 30}, {0, -32}, 22);
        slot->SetActive(false);
    }
    auto* element = go->AddComponent<QuestElement>();
    element->clickClip = "click";
    element->newQuestClip = "new_quest";
    // Comes last, because it can find only children and slot components that already exist.
    element->BindParts();
    return go;
}

}  // namespace isle::quests
