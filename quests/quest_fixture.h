// Test fixture of the quests: the state wrappers' fixture (runtime, bus, tables, player record on
// island 0, a clock the test moves) with the game's wiring up to the quests, recording stand-ins only
// for the parts not built yet, the island's own HUD, dialog and tutorial controllers and guide arrow
// from the shipped scene on request, and helpers to build quest entries and send bus messages.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "data/wrappers/shipped_scene_object.h"
#include "data/config/config_wrapper_dialog.h"
#include "engine/ui_widgets.h"
#include "frame/game_utils.h"
#include "frame/message_manager.h"
#include "quests/dialog/dialog_controller.h"
#include "ui/hud/ui_play.h"
#include "quests/quest_element.h"
#include "quests/quest_links.h"
#include "data/data_install.h"
#include "frame/frame_install.h"
#include "objects/objects_install.h"
#include "quests/quests_install.h"
#include "ui/ui_install.h"
#include "world/world_install.h"

namespace isle::quests::testing {

using Strings = std::vector<std::string>;

struct QuestFixture : data::testing::StateWrapperFixture {
    Strings calls;  // the not-built parts' calls and the recorded bus messages, in order
    std::map<std::string, data::EventPassQuestElementState> eventPass;  // the event pass, in memory

    QuestFixture();

    // The island's HUD and popups, its dialog and tutorial controllers and its guide arrow, as the
    // shipped scene has them, through the scene loader (after Start(): they read the tables).
    // The island's grid comes without the objects on it, and its map manager without a map loaded.
    void BuildIsland();

    // One-line dialogs in the tables and the string table, as the island's dialog controller reads them.
    void Dialogs(const Strings& ids);
    // The game's string table in English with these texts ({"key":"text",...}).
    static void EnglishTexts(const std::string& strings);
    data::ConfigWrapperDialog dialogTable;
    // The dialog on show on the island, empty when none.
    static std::string DialogOnShow();
    // The player's press on the dialog's skip.
    void SkipDialog();
    // A start-up popup in the HUD's queue, as the shop's and events' popups register.
    static void QueueHudPopup() {
        if (auto* hud = ui::UIPlay::Instance()) hud->RegisterPopupToQueue(ui::UIPlay::PopupType::LeaderboardReward);
    }

    frame::MessageManager& Bus() { return *frame::ManagerContainer::GetManager<frame::MessageManager>(); }
    template <class... A>
    void Send(frame::QenMessageType type, A&&... items) {
        Bus().SendMessage(frame::Message(type, std::forward<A>(items)...));
    }

    // A list entry of the standard shape, bound to the quest's state (made when missing).
    QuestElement* Entry(const std::string& questId);
    Strings completed;  // ids given to onComplete

    static std::string Shown(QuestElement* e) { return e->textProgress->text; }
    static std::string Red(int p, int r) {
        return "<color=#E42923>" + std::to_string(p) + "</color>/<color=#771311>" + std::to_string(r) + "</color>";
    }
    static std::string Green(int p, int r) { return "<color=#039519>" + std::to_string(p) + "</color>/<color=#771311>" + std::to_string(r) + "</color>"; }
    Strings Take() { return std::exchange(calls, {}); }

    // Writes the messages of `type` into `calls` as "Message <type> <first text>".
    struct CallRecorder : frame::IMessageHandle {
        Strings* calls = nullptr;
        void Handle(const frame::Message& m) override;
    } recorder;
    void RecordMessages(frame::QenMessageType type) {
        recorder.calls = &calls;
        Bus().AddSubscriber(type, &recorder);
    }
};

}  // namespace isle::quests::testing
