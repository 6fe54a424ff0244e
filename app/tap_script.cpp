// The developer's tap replay.
#include "app/tap_script.h"

#include <cstdio>
#include <functional>
#include <sstream>

#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/ui_widgets.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/utils.h"
#include "frame/time_manager.h"
#include "objects/character_controller.h"
#include "objects/crop/farm.h"
#include "objects/loot.h"
#include "objects/mineral.h"
#include "objects/objects_links.h"
#include "panels/farming/planting_ui.h"
#include "panels/panel_widgets.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_services.h"
#include "ui/worldmap/map_element.h"
#include "ui/worldmap/map_popup.h"
#include "world/map/map_manager.h"

namespace isle::app {
namespace {
using frame::QenMessageType;

constexpr double STEP_TIME_OUT = 60;  // seconds a wait may take before the script fails

struct BusPrinter : frame::IMessageHandle {
    static constexpr QenMessageType TYPES[] = {QenMessageType::OnDataChange, QenMessageType::OnMiningResource,
                                               QenMessageType::OnClickMineral, QenMessageType::OnEarnScoreRanking,
                                               QenMessageType::OnReceiveItem, QenMessageType::OnConsumeItem,
                                               QenMessageType::OnOpenTutorial, QenMessageType::OnCompleteTutorial};
    std::function<void(const std::string&)> logTutorial;  // the hook the printer stands in front of
    BusPrinter() {
        if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
            for (QenMessageType t : TYPES) bus->AddSubscriber(t, this);
        auto& hook = quests::TutorialServices::Get().LogTutorial;
        logTutorial = hook;
        hook = [previous = logTutorial](const std::string& step) {
            std::printf("isle: tutorial step %s\n", step.c_str());
            std::fflush(stdout);
            if (previous) previous(step);
        };
    }
    ~BusPrinter() override {
        if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
            for (QenMessageType t : TYPES) bus->RemoveSubscriber(t, this);
        quests::TutorialServices::Get().LogTutorial = logTutorial;
    }
    void Handle(const frame::Message& m) override {
        std::string line = "isle: bus " + std::to_string(int(m.type));
        for (size_t i = 0; i < m.size(); ++i) {
            if (auto* s = m.Get<std::string>(i)) line += " " + *s;
            else if (auto* n = m.Get<int>(i)) line += " " + std::to_string(*n);
            else if (auto* c = m.Get<engine::Vec2Int>(i)) line += " (" + std::to_string(c->x) + "," + std::to_string(c->y) + ")";
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

objects::Character* CharacterNamed(const std::string& name) {
    objects::CharacterController* controller = objects::CharacterController::Instance();
    return controller ? controller->GetCharacter(name) : nullptr;
}
}  // namespace

std::unique_ptr<TapScript> TapScript::Parse(const std::string& text, std::string& error) {
    static const std::vector<std::pair<std::string, size_t>> ARITY = {
        {"wait-island", 1}, {"own", 3}, {"tap", 2}, {"confirm", 2}, {"wait-state", 3}, {"seconds", 2},
        {"travel", 2}, {"wait-dialog", 2}, {"next-dialog", 1}, {"wait-tutorial", 2}, {"press-hint", 2},
        {"wait-played", 2}, {"plant", 3}, {"add-time", 2}};
    auto script = std::make_unique<TapScript>();
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        Line line{number, {}};
        for (std::string w; words >> w;) line.words.push_back(w);
        if (line.words.empty()) continue;
        bool known = false;
        for (const auto& [verb, n] : ARITY)
            if (line.words[0] == verb) {
                known = true;
                if (line.words.size() != n) {
                    error = "line " + std::to_string(number) + ": " + verb + " takes " + std::to_string(n - 1) + " argument(s)";
                    return nullptr;
                }
            }
        if (!known) {
            error = "line " + std::to_string(number) + ": unknown step '" + line.words[0] + "'";
            return nullptr;
        }
        script->lines_.push_back(std::move(line));
    }
    return script;
}

bool TapScript::Fail(const Line& line, const std::string& why) {
    std::printf("isle: script line %d failed: %s\n", line.number, why.c_str());
    std::fflush(stdout);
    failed_ = true;
    return true;
}

bool TapScript::Travel(engine::Runtime& rt, const Line& line) {
    const auto id = frame::Utils::TryParseInt(line.words[1]);
    if (!id) return Fail(line, "no island id " + line.words[1]);
    const std::string scene = frame::Constants::SceneName::GetMapName(*id);
    if (!travelling_) {
        ui::MapPopup* popup = ui::MapPopup::Instance();
        if (!popup) return Fail(line, "no world map");
        popup->Show();
        ui::MapElement* entry = nullptr;
        for (ui::MapElement* e : popup->elements())
            if (e->mapId == *id) entry = e;
        if (!entry) return Fail(line, "the world map has no entry for island " + line.words[1]);
        if (!entry->IsMapUnlocked()) return Fail(line, "island " + line.words[1] + " is locked");
        std::printf("isle: travel %d\n", *id);
        std::fflush(stdout);
        entry->OnClickGo();
        travelling_ = true;
        return false;
    }
    // The old island stands until the cover is up; done once the new scene's island has loaded.
    world::MapManager* map = world::MapManager::Instance();
    engine::Scene* loaded = map ? map->gameObject().scene() : nullptr;
    if (!loaded || loaded->name() != scene || !map->HasLoadMap) return false;
    travelling_ = false;
    return true;
}

bool TapScript::DialogOrTutorial(const Line& line) {
    const std::string& verb = line.words[0];
    const auto say = [](const std::string& what) {
        std::printf("isle: %s\n", what.c_str());
        std::fflush(stdout);
    };
    if (verb == "wait-dialog" || verb == "next-dialog") {
        auto* dialog = quests::DialogController::Instance();
        if (!dialog || !dialog->Popup() || !dialog->Popup()->activeInHierarchy()) return false;
        if (verb == "wait-dialog") {
            if (dialog->CurrentDialogId != line.words[1]) return false;
            say("dialog " + line.words[1]);
            return true;
        }
        engine::GameObject* next = engine::FindBelow(*dialog->Popup(), "next");
        auto* button = next ? next->GetComponent<engine::Button>() : nullptr;
        if (!button) return Fail(line, "the dialog panel has no next button");
        say("next-dialog " + dialog->CurrentDialogId);
        button->Press();
        return true;
    }
    auto* tutorials = quests::TutorialController::Instance();
    const std::string& id = line.words[1];
    if (verb == "wait-played") return data::DataWrapperTutorialDialog::HasTutorialPlayed(id);
    if (!tutorials || tutorials->ActiveTutorial != id) return false;
    if (verb == "wait-tutorial") {
        say("tutorial " + id);
        return true;
    }
    // press-hint: the hint of the step the tutorial stands at, once the step shows it.
    engine::GameObject* state = nullptr;
    for (const auto& holder : tutorials->tutorials)
        if (holder.id == id) state = holder.stateObject.get();
    auto* machine = state ? state->GetComponent<engine::ChildStateMachine>() : nullptr;
    engine::GameObject* step = machine ? machine->Current() : nullptr;
    engine::GameObject* hint = step ? engine::FindBelow(*step, "hint") : nullptr;
    if (!hint || !hint->activeInHierarchy()) return false;
    auto* button = hint->GetComponent<engine::Button>();
    if (!button) return Fail(line, "the hint of " + id + " has no button");
    say("press-hint " + id + " step " + std::to_string(step->GetSiblingIndex() + 1));
    button->Press();
    return true;
}

bool TapScript::Plant(engine::Runtime& rt, const Line& line) {
    engine::GameObject* go = rt.FindGameObject(line.words[1]);
    objects::Farm* farm = go ? go->GetComponent<objects::Farm>() : nullptr;
    if (!farm) return Fail(line, "no crop plot named " + line.words[1]);
    auto* panel = panels::ExistingPopup<panels::PlantingUI>();
    if (!panel || !panel->IsOpen()) {
        if (!planting_) farm->OnClick();  // the tap opens the plot's panel, once
        planting_ = true;
        return false;
    }
    planting_ = false;
    panels::PlantElement* seed = nullptr;
    for (const auto& e : panel->plantElements)
        if (e && e->id == line.words[2]) seed = e.get();
    if (!seed) return Fail(line, "the planting panel offers no seed " + line.words[2]);
    std::printf("isle: plant %s %s\n", line.words[1].c_str(), line.words[2].c_str());
    panel->OnDragPlantElement(seed);
    farm->TryPlanting();
    panel->OnClickClose();
    return true;
}

bool TapScript::Step(engine::Runtime& rt) {
    if (failed_) return true;
    const double now = rt.time().unscaledTime;
    while (next_ < lines_.size()) {
        const Line& line = lines_[next_];
        const std::string& verb = line.words[0];
        if (stepStarted_ < 0) stepStarted_ = now;
        if (now - stepStarted_ > STEP_TIME_OUT) return Fail(line, "timed out");
        world::MapManager* map = world::MapManager::Instance();
        // The bus starts afresh with the managers, so the printer subscribes once the island stands.
        if (!printer_ && map && map->HasLoadMap) printer_ = std::make_shared<BusPrinter>();
        if (verb == "wait-island") {
            if (!map || !map->HasLoadMap) return false;
        } else if (verb == "seconds") {
            if (waitUntil_ < 0) waitUntil_ = now + std::atof(line.words[1].c_str());
            if (now < waitUntil_) return false;
            waitUntil_ = -1;
        } else if (verb == "travel") {
            if (!Travel(rt, line)) return false;
            if (failed_) return true;
        } else if (verb == "wait-dialog" || verb == "next-dialog" || verb == "wait-tutorial" || verb == "press-hint" ||
                   verb == "wait-played") {
            if (!DialogOrTutorial(line)) return false;
            if (failed_) return true;
        } else if (verb == "plant") {
            if (!Plant(rt, line)) return false;
            if (failed_) return true;
        } else if (verb == "add-time") {
            const auto hours = frame::Utils::TryParseInt(line.words[1]);
            if (!hours || *hours < 0) return Fail(line, "no hour count " + line.words[1]);
            frame::TimeManager::State().alterTime += int64_t{*hours} * 3600;
            std::printf("isle: add-time %d\n", *hours);
        } else if (verb == "own") {
            const int want = std::atoi(line.words[2].c_str()), have = data::DataWrapperItem::GetItem(line.words[1]);
            if (want > have) data::DataWrapperItem::AddItem(line.words[1], want - have);
            else if (want < have) data::DataWrapperItem::RemoveItem(line.words[1], have - want);
        } else if (verb == "tap" || verb == "confirm") {
            engine::GameObject* go = rt.FindGameObject(line.words[1]);
            objects::Mineral* mineral = go ? go->GetComponent<objects::Mineral>() : nullptr;
            objects::Loot* loot = go ? go->GetComponent<objects::Loot>() : nullptr;
            objects::Farm* farm = go ? go->GetComponent<objects::Farm>() : nullptr;
            if (!mineral && !loot && !farm) return Fail(line, "no mineral, loot or crop plot named " + line.words[1]);
            auto& links = objects::ObjectsLinks::Get();
            if (verb == "confirm" && !links.BubbleOpen(*go)) return false;  // until its bubble opens
            std::printf("isle: %s %s\n", verb.c_str(), line.words[1].c_str());
            if (verb == "tap") mineral ? mineral->OnClick() : loot ? loot->OnClick() : farm->OnClick();
            else if (links.HarvestMineralUIOnClick) links.HarvestMineralUIOnClick(*go);
        } else {
            objects::Character* c = CharacterNamed(line.words[1]);
            if (!c || !c->anim) return Fail(line, "no character " + line.words[1]);
            engine::Animator* animator = c->anim->animator.get();
            if (!animator) return Fail(line, line.words[1] + " has no animator");
            if (animator->currentState(0) != line.words[2]) return false;
        }
        ++next_;
        stepStarted_ = -1;
    }
    printer_.reset();
    return true;
}

}  // namespace isle::app
