/*
 * Shows the level and gems of both saves and carries out the player's choice between them. Show
 * keeps the cloud copy in `cloudGameData` for OnClickCloud, while `hasClick` admits one choice and
 * tells the close whether one was made. A local choice uploads the device's save; a cloud choice
 * replaces that save, writes it to file and reloads the game. A close without a choice ends in
 * HandleUserChoiceTimeout once the panel has popped out. HandleFirstTimeUser is the path that
 * needs no panel at all.
 */
#include "cloud/signin/choose_data_panel.h"

#include <exception>

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/auth_calls.h"
#include "cloud/signin/provider_support.h"
#include "cloud/signin/remote_checks.h"
#include "data/save/data_controller.h"
#include "data/save/game_data.h"
#include "data/save/map_state.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/scene_controller.h"
#include "ui/settings/panel_motion.h"
#include "ui/worldmap/cloud_open_scene.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "ChooseDataPanel";

data::DataController* Saves() { return data::DataController::Self(); }

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* l = label.get()) l->SetText(text);
}

// Takes the message by value so that it can be moved on; without a message manager it is dropped.
void SendNow(frame::Message message) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(std::move(message));
}
}  // namespace

// Accepts null for a copy that could not be loaded: the cloud side then reads "Error" and "Data
// corrupted", while the local side stays usable.
void ChooseDataPanel::Show(std::shared_ptr<data::GameData> gameData) {
    if (auto* wait = panelWait.get()) wait->SetActive(false);
    if (auto* p = popup.get()) ui::PopIn(gameObject(), *p, MOTION_SECONDS);
    else gameObject().SetActive(true);
    // The panel object is used again, so the last choice has to be forgotten here or both buttons
    // would stay dead.
    hasClick = false;
    SetLabel(textLevelLocal, "Lv. " + std::to_string(data::DataWrapperInfo::Level()));
    SetLabel(textGemLocal, std::to_string(data::DataWrapperItem::Gem()));
    if (gameData) {
        int gems = 0;
        // The first entry with this id gives the gem count and later ones are ignored; an
        // inventory without it shows 0.
        for (const auto& item : gameData->inventory)
            if (item.id == "ss_001") {
                gems = item.countValue;
                break;
            }
        SetLabel(textLevelCloud, "Lv. " + std::to_string(gameData->level));
        SetLabel(textGemCloud, std::to_string(gems));
    } else {
        SetLabel(textLevelCloud, "Error");
        SetLabel(textGemCloud, "Data corrupted");
    }
    // Moved only after the labels have read it. Null is stored too, which replaces a copy left
    // from an earlier showing and is what OnClickCloud tests for.
    cloudGameData = std::move(gameData);
    CloseOverlay();
    ui::PlayAppear(appearClip);
}

void ChooseDataPanel::Wait() {
    if (auto* wait = panelWait.get()) wait->SetActive(true);
    // Scaled to nothing rather than deactivated: the panel object itself must be active for the
    // wait plate to appear.
    if (auto* p = popup.get()) p->transform().localScale = {0, 0, 0};
    gameObject().SetActive(true);
}

void ChooseDataPanel::OnClickLocal() {
    if (hasClick) return;
    hasClick = true;
    try {
        auto* cloud = FirebaseServiceController::Instance();
        if (!cloud) throw std::runtime_error("the cloud service is gone");
        // All islands are loaded before the upload because `pushAllMap` is true below and the
        // whole save is to be sent, not just the island being played.
        if (auto* saves = Saves()) saves->LoadAllMap();
        CompleteAuthenticationOf(*cloud);
        // Cleared first: a pending choice holds back every upload but this one.
        cloud->ClearSyncButtonFlag();
        PostDataOf(*cloud, true, true);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("ChooseDataPanel: Error saving local data to cloud: ") + e.what());
    }
    CloseOverlay();
    OnClickClose();
}

void ChooseDataPanel::OnClickCloud() {
    if (hasClick) return;
    hasClick = true;
    // `hasClick` stays set on this path, so the close below does not go on to
    // HandleUserChoiceTimeout.
    if (!cloudGameData) {
        engine::Log::Error(CLS, "ChooseDataPanel: Cannot use cloud data - it is null");
        OnClickClose();
        return;
    }
    try {
        if (!ReplaceSaveWithCloud(cloudGameData)) {
            engine::Log::Error(CLS, "ChooseDataPanel: Failed to replace with cloud data");
            // The panel stays open after a failed replacement, and clearing this makes both
            // buttons work again.
            hasClick = false;
            return;
        }
        auto* saves = Saves();
        if (saves) {
            // Every island the cloud copy brought is written by its own id before the general
            // save; null entries are skipped.
            for (const auto& map : cloudGameData->maps)
                if (map) saves->ForceSaveMapToFile(map->id);
            saves->SaveAllData();
        }
        SendNow(frame::Message(frame::QenMessageType::OnDataChange, true));
        SendNow(frame::Message(frame::QenMessageType::OnReplaceData));
        // Unlike the local choice, this one starts no upload here, since the cloud already holds
        // the copy that was just taken over.
        if (auto* cloud = FirebaseServiceController::Instance()) {
            CompleteAuthenticationOf(*cloud);
            cloud->ClearSyncButtonFlag();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("ChooseDataPanel: Error replacing with cloud data: ") + e.what());
        hasClick = false;
    }
    CloseOverlay();
    OnClickClose();
    // Captures nothing of the panel, so the cover may run it after the panel is gone. Without a
    // cover the reload starts at once.
    auto reset = [] {
        if (auto* scenes = frame::SceneController::Instance()) scenes->LoadScene(frame::SceneName::RESET, true, true);
    };
    if (auto* cover = ui::CloudOpenScene::Instance()) cover->In(reset);
    else reset();
}

// Serves the close button and both choices. Only the `hasClick` test in `done` tells them apart,
// so a choice must set it before calling this.
void ChooseDataPanel::OnClickClose() {
    // Held through a Ref because the pop-out takes MOTION_SECONDS and the panel may be destroyed
    // before it ends.
    auto done = [self = engine::Ref<ChooseDataPanel>(this)] {
        if (!self || self->hasClick) return;
        auto* cloud = FirebaseServiceController::Instance();
        // A player whose sign-in was already complete, as in a manual sync, just closes the panel:
        // flag and uploads stay as they were.
        if (cloud && cloud->firebaseUser && !IsFullyAuthenticatedOf(*cloud)) HandleUserChoiceTimeout();
    };
    if (auto* p = popup.get()) {
        ui::PopOut(gameObject(), *p, done, MOTION_SECONDS);
    } else {
        gameObject().SetActive(false);
        done();
    }
}

// Static, as it also runs when no chooser was ever opened, from the first decision on the main
// document. Exceptions end here in the log and do not reach that caller.
void ChooseDataPanel::HandleFirstTimeUser() {
    auto* cloud = FirebaseServiceController::Instance();
    if (!cloud || !cloud->firebaseUser) return;
    try {
        if (auto* saves = Saves()) saves->LoadAllMap();
        CompleteAuthenticationOf(*cloud);
        // A flag another account left would hold this upload back.
        cloud->ClearSyncButtonFlag();
        PostDataOf(*cloud, true, false);
        CloseOverlay();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("ChooseDataPanel: Error pushing first-time user data: ") + e.what());
    }
}

void ChooseDataPanel::HandleUserChoiceTimeout() {
    auto* cloud = FirebaseServiceController::Instance();
    if (!cloud || !cloud->firebaseUser) return;
    try {
        auto& prefs = engine::Runtime::Current().prefs();
        // This preference is written by the first decision in OnMainRead. With 1 nothing is
        // uploaded and the choice stays pending, even if the device check had set the sync flag to
        // 0; otherwise the device's save is uploaded.
        if (prefs.GetInt(FirebaseServiceController::FIREBASE_USER_HAS_CLOUD_DATA) == 1) {
            CompleteAuthenticationOf(*cloud);
            // Not chosen against: no upload may overwrite that copy until the player chooses.
            prefs.SetInt(FirebaseServiceController::NEED_SYNC_BUTTON, 1);
        } else {
            if (auto* saves = Saves()) saves->LoadAllMap();
            CompleteAuthenticationOf(*cloud);
            PostDataOf(*cloud, true, true);
        }
        CloseOverlay();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("ChooseDataPanel: Error handling user choice timeout: ") + e.what());
    }
}

engine::GameObject* ChooseDataPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = ui::BuildPlatePanel<ChooseDataPanel>(parent, "ChooseDataPanel");
    auto& body = *panel->popup;
    ui::AddLabel(body, "Title", {700, 90}, {0, 400}, {}, 52)->SetText("Choose your save");
    // Builds one column and hands its two value labels back through `level` and `gems`. Both
    // columns are 380 wide and stand 420 apart, at -210 and 210, which leaves a gap of 40.
    auto side = [&](const char* name, float x, const char* heading, engine::Ref<engine::Text>& level,
                    engine::Ref<engine::Text>& gems, void (ChooseDataPanel::*choose)(), const char* button) {
        auto* column = engine::GameObject::Create(name, &body);
        ui::Place(*column, {380, 700}, {x, -40});
        ui::AddLabel(*column, "Heading", {360, 80}, {0, 260}, {}, 42)->SetText(heading);
        level = ui::AddLabel(*column, "TextLevel", {360, 70}, {0, 150}, {}, 40);
        gems = ui::AddLabel(*column, "TextGem", {360, 70}, {0, 60}, {}, 40);
        auto* pick = ui::AddButton(*column, button, ui::OnPanel(panel, choose), {300, 130}, {0, -180});
        ui::AddLabel(pick->gameObject(), "Label", {300, 130}, {}, {}, 40)->SetText(heading);
    };
    side("Local", -210, "This device", panel->textLevelLocal, panel->textGemLocal, &ChooseDataPanel::OnClickLocal, "BtnLocal");
    side("Cloud", 210, "Cloud", panel->textLevelCloud, panel->textGemCloud, &ChooseDataPanel::OnClickCloud, "BtnCloud");
    ui::AddCloseButton(body, ui::OnPanel(panel, &ChooseDataPanel::OnClickClose));
    // A child of the panel object and not of `body`, so that Wait can shrink the popup to nothing
    // and still show this plate.
    auto* wait = engine::GameObject::Create("PanelWait", &panel->gameObject());
    ui::MakePlate(*wait, {600, 300});
    ui::AddLabel(*wait, "Text", {560, 120}, {}, {}, 44)->SetText("Please wait");
    wait->SetActive(false);
    panel->panelWait = wait;
    return &panel->gameObject();
}

}  // namespace isle::cloud
