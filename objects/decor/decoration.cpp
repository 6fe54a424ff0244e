// Decoration: set-up and footprint, tap and upgrade check, charges and cooldown, level-up, placement,
// moving and put-away.
#include "objects/decor/decoration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/config/config_wrapper_decoration.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "frame/animation/corner_arrows_controller.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "objects/bus.h"
#include "objects/character_controller.h"
#include "objects/harvest_helpers.h"
#include "objects/objects_links.h"
#include "ui/fly/item_prop.h"
#include "ui/settings/rename_panel.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/cloud.h"
#include "world/map/map_manager.h"
#include "world/map_objects/map_object_links.h"

namespace isle::objects {

using frame::QenMessageType;
using world::Cell;

namespace {
constexpr const char* CLS = "Decoration";

data::Vector2IntSerializable Saved(Cell c) { return {c.x, c.y}; }
void AskSave() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}
// A mirrored footprint trades its sides: 2 by 3 becomes 3 by 2.
engine::Vec2Int Swapped(engine::Vec2Int s) { return {s.y, s.x}; }
// The pointer is dereferenced unchecked, so moveObjectUI has to be set before a move, a build or a
// put-away starts.
world::MoveObjectUI& Bar() { return *world::MapObjectLinks::Get().moveObjectUI; }
}  // namespace

// ---- set-up and footprint -------------------------------------------------------------------------

void Decoration::ReadFields(const nlohmann::json& fields) {
    world::Decoration::ReadFields(fields);
    int category = 0;
    engine::ReadField(fields, "decorCategory", category);
    // The integer is checked before the cast, with Pavement as the highest value accepted; one bad
    // value in the map data then costs the object its category, not its loading.
    if (category < 0 || category > int(DecorCategory::Pavement)) {
        engine::Log::Error(CLS, "unknown decorCategory " + std::to_string(category) + " of " + id + ", taken as normal");
        category = 0;
    }
    decorCategory = DecorCategory(category);
    engine::ReadField(fields, "needPathExist", needPathExist);
    engine::ReadField(fields, "setUnlocked", setUnlocked);
    engine::ReadField(fields, "collectClip", collectClip);
    // Just the names of the children are kept here; Awake turns them into references once the
    // object's hierarchy can be searched.
    engine::ReadField(fields, "panelHarvest", panelHarvestName_);
    engine::ReadField(fields, "panelCountDown", panelCountDownName_);
    engine::ReadField(fields, "panelPutAway", panelPutAwayName_);
    engine::ReadField(fields, "textCountDown", textCountDownName_);
    engine::ReadField(fields, "textCharge", textChargeName_);
    engine::ReadField(fields, "textName", textNameName_);
    engine::ReadField(fields, "canvas", canvasName_);
    engine::ReadField(fields, "canvasPositionX", canvasPositionX);
    engine::ReadField(fields, "skins", skinNames_);
}

void Decoration::Awake() {
    world::Decoration::Awake();
    // The unflipped size, taken before any flip. Init, Flip and RestoreSavedFlip work out
    // area->size from it, so repeated flips cannot pile up.
    originSize = area->size;
    engine::GameObject& go = gameObject();
    // An empty name gives null, which leaves that panel or text out; the code that uses these
    // references checks them first.
    auto child = [&](const std::string& name) { return name.empty() ? nullptr : go.Find(name); };
    panelHarvest = child(panelHarvestName_);
    panelCountDown = child(panelCountDownName_);
    panelPutAway = child(panelPutAwayName_);
    if (engine::GameObject* t = child(textCountDownName_)) textCountDown = t->GetComponent<engine::Text>();
    if (engine::GameObject* t = child(textChargeName_)) textCharge = t->GetComponent<engine::Text>();
    if (engine::GameObject* t = child(textNameName_)) {
        textNameHolder = t;
        textName = t->GetComponent<engine::Text>();
    }
    if (!canvas) canvas = child(canvasName_);
    if (skins.empty())
        for (const std::string& name : skinNames_) {
            engine::GameObject* skin = child(name);
            auto* c = skin ? skin->GetComponentInChildren<frame::MecanimAnimationController>(true) : nullptr;
            if (!c) engine::Log::Error(CLS, id + ": no skin " + name + " under " + go.Path());
            // A missing skin still takes its slot, because ActivateSkin uses the level as the
            // index. With the second of three names broken, level 2 still shows the third skin.
            skins.emplace_back(c);
        }
    if (engine::GameObject* p = panelPutAway.get())
        if (auto* button = p->GetComponent<engine::Button>()) {
            // The listener holds a Ref and resolves it on each click, so it does nothing once the
            // decoration is gone.
            const engine::Ref<Decoration> self(this);
            button->onClick.AddListener([self] {
                if (Decoration* d = self.get()) d->OnClickPutAway();
            });
        }
}

void Decoration::OnDestroy() {
    // Undoes what Init subscribed. An object whose Init stopped for want of a saved state never
    // set the flag and has nothing to undo.
    if (subscribed_) {
        Unsubscribe(QenMessageType::OnChangeLanguage, this);
        if (IsWelcome()) Unsubscribe(QenMessageType::OnChangeName, this);
        subscribed_ = false;
    }
    world::Decoration::OnDestroy();
}

int Decoration::MaxLevel() const { return data::ConfigWrapperDecoration::GetDecorationMaxLevel(id); }

// Unlocked means built to the highest level; without a saved state the answer is false. For a gate
// this decides whether its middle can be walked through.
bool Decoration::IsUnlock() const { return state && state->level >= MaxLevel(); }

// Ties the object to its saved state, then settles level, flip and size, then takes its cells, and
// last sets up bubbles, skin and messages. Without a saved state it stops before the base Init, so
// no cells are taken and no messages subscribed.
void Decoration::Init(Cell cell) {
    state = data::DataWrapperDecoration::GetDecorationStateOnMap(id, currentID, Saved(cell), false);
    if (!state) {
        engine::Log::Error(CLS, "no saved state for " + currentID + " of " + id + "; left off the map");
        return;
    }
    currentID = state->currentID;
    data = data::ConfigWrapperDecoration::GetDecorationData(id, state->level, currentID);
    if (!data) engine::Log::Error(CLS, "no design row for " + id + " level " + std::to_string(state->level));
    if (engine::GameObject* c = canvas.get()) c->SetActive(!data::FollowControllerHook::IsVisitorMode());
    // Has to come before the gate test below: it raises the level to the highest, which IsUnlock
    // and ActivateSkin then read.
    if (setUnlocked) UpdateLevel();

    isFlip = state->isFlip;
    // The size must be final before the base Init and the cell work after it, since
    // AllPositionsWithin follows it.
    area->size = isFlip ? Swapped(originSize) : originSize;
    if (engine::GameObject* holder = avatarHolder.get()) holder->transform().localScale = {isFlip ? -1.f : 1.f, 1, 1};
    // A remembered anchor is set outright: 12 becomes -12 when flipped, however often this runs.
    // Without one the current anchor is negated, so that is skipped when IsFlipOnStart is set.
    if (canvasPositionX != 0) SetCanvasAnchorX(isFlip ? -canvasPositionX : canvasPositionX);
    else if (isFlip && !IsFlipOnStart) SetCanvasAnchorX(-CanvasAnchorX());

    // The base places it as a plain obstacle; the gate and the pavement redo their cells after.
    const bool walkwayGate = IsGate() && IsUnlock();
    // A gate short of its highest level is left out here and goes through the base as a plain
    // decoration; LevelUp opens its walkway later.
    if (walkwayGate || IsPavement()) isObstacle = false;
    world::Decoration::Init(cell);
    if (walkwayGate) SetWalkableButOccupied();
    else if (IsPavement()) SetPavementState();

    if (engine::GameObject* n = textNameHolder.get()) n->SetActive(IsWelcome());
    if (panelHarvest) WriteChargesLabel(CHARGES_AT_INIT);
    for (auto* panel : {panelCountDown.get(), panelHarvest.get(), panelPutAway.get()})
        if (panel) panel->SetActive(false);
    ActivateSkin(state->level);

    // The harvest bubble needs a charge left and a reward worth something. With maxCharge 3 and 3
    // collected, neither the bubble nor the countdown starts.
    if (panelHarvest && data && state->rewardCollected < data->maxCharge && data->reward.countValue > 0) {
        if (GetCoolDownBySecond() <= 0) panelHarvest->SetActive(true);
        else countdown_ = StartCoroutine(CountDownCollectEnergy());
    }

    // Rocks left under a decoration's footprint would still take taps.
    StartCoroutine([](engine::Ref<Decoration> self) -> engine::Task {
        // The Ref comes in as a parameter, not a capture: a coroutine keeps its parameters in its
        // own frame, while captures would die with the temporary lambda. Decoration and map are
        // looked up after the wait, as either may be gone by then.
        co_await engine::WaitFrames{1};
        Decoration* d = self.get();
        world::MapManager* m = world::MapManager::Instance();
        if (!d || !m) co_return;
        for (const Cell& c : d->area->AllPositionsWithin())
            if (world::Mineral* mineral = m->GetMineral(c)) mineral->DeactivateMineral();
    }(this));

    // The flag keeps a second Init from subscribing the same object twice.
    if (!subscribed_) {
        Subscribe(QenMessageType::OnChangeLanguage, this);
        if (IsWelcome()) Subscribe(QenMessageType::OnChangeName, this);
        subscribed_ = true;
    }
}

void Decoration::SubscribeObstacle() {
    // Pavements and opened gates set their cells in SetPavementState and SetWalkableButOccupied;
    // blocking the footprint here would close them to walkers.
    if (IsPavement() || isWalkableButOccupied) return;
    // What is blocked now is what a lift releases, whatever flips follow.
    originalAreaSize = area->size;
    if (world::IsometricPathFinding* f = world::IsometricPathFinding::Instance())
        f->SubscribeObstacle(world::GridBuildSystem::GetCenterCells(area->AllPositionsWithin()), &gameObject());
}

// Releases cells the way they were taken: the whole footprint for a pavement, walkway and sides
// for an opened gate, the centre cells for a plain obstacle. The choice rests on
// isWalkableButOccupied, so call this before that flag changes.
void Decoration::UnsubscribeObstacle() {
    world::IsometricPathFinding* f = world::IsometricPathFinding::Instance();
    if (!f) return;
    if (IsPavement()) return f->UnsubscribeObstacle(area->AllPositionsWithin(), &gameObject());
    if (isWalkableButOccupied) {
        std::vector<Cell> walkway, obstacles;
        CalculateWalkwayAndObstacleTiles(walkway, obstacles);
        f->UnsubscribeObstacle(walkway, &gameObject());
        f->UnsubscribeObstacle(obstacles, &gameObject());
        return;
    }
    // A decoration blocked as 2 by 3 and then flipped to 3 by 2 must still release the 2 by 3
    // cells. A size of 0 by 0 means none was recorded, and the current one is used.
    const engine::Vec2Int size = originalAreaSize == engine::Vec2Int{0, 0} ? area->size : originalAreaSize;
    const world::GridBound blocked{area->position, size};
    f->UnsubscribeObstacle(world::GridBuildSystem::GetCenterCells(blocked.AllPositionsWithin()), &gameObject());
}

// Splits the footprint into one line of walkway through the middle, running along the shorter
// side, and the cells beside it. At (10, 2) with size 2 by 3 the walkway is row y = 3, cells (10,
// 3) and (11, 3); rows 2 and 4 are obstacles. Flipped to 3 by 2 it is column x = 11. A square
// takes the column, and an even side puts the line in its upper half.
void Decoration::CalculateWalkwayAndObstacleTiles(std::vector<Cell>& walkwayTiles, std::vector<Cell>& obstacleTiles) const {
    walkwayTiles.clear();
    obstacleTiles.clear();
    const Cell p = area->position;
    const engine::Vec2Int s = area->size;
    const bool acrossX = s.x < s.y;
    for (const Cell& c : area->AllPositionsWithin()) {
        const bool onWalkway = acrossX ? c.y == p.y + s.y / 2 : c.x == p.x + s.x / 2;
        (onWalkway ? walkwayTiles : obstacleTiles).push_back(c);
    }
}

void Decoration::SetWalkableButOccupied() {
    if (isObstacle) {
        // Runs before the flag below is set, since UnsubscribeObstacle chooses the cells to
        // release by it, and up to now they were held as a plain obstacle.
        UnsubscribeObstacle();
        UnsubscribeOccupiedTiles();
    }
    isWalkableButOccupied = true;
    isObstacle = false;
    std::vector<Cell> walkway, obstacles;
    CalculateWalkwayAndObstacleTiles(walkway, obstacles);
    world::IsometricPathFinding* f = world::IsometricPathFinding::Instance();
    // Clearing the whole footprint first gives repeated calls the same result, whatever the object
    // had blocked before; the sides are blocked again at the end.
    if (f) f->UnsubscribeObstacle(area->AllPositionsWithin(), &gameObject());
    SubscribeOccupiedTiles();
    if (!f) return;
    f->UnsubscribeObstacle(walkway, &gameObject());
    // A 1 by 1 gate is all walkway and leaves no side cells to block.
    if (!obstacles.empty()) f->SubscribeObstacle(obstacles, &gameObject());
}

// Leaves a pavement's cells occupied but open to walkers. PutDown and the confirm callback of a
// move both call it, so it has to bear being repeated.
void Decoration::SetPavementState() {
    isWalkableButOccupied = true;
    isObstacle = false;
    if (world::IsometricPathFinding* f = world::IsometricPathFinding::Instance())
        f->UnsubscribeObstacle(area->AllPositionsWithin(), &gameObject());
    SubscribeOccupiedTiles();
}

// ---- tap and upgrade check ------------------------------------------------------------------------

void Decoration::OnClick() {
    ObjectsLinks& links = ObjectsLinks::Get();
    if (!links.CanInteract(id)) return;
    // Comes before the lock test, so a tap on a pavement sends the character there even when its
    // group is locked.
    if (IsPavement()) {
        if (CharacterController* c = CharacterController::Instance()) c->MoveCharacterToPavementArea(area.get());
        return;
    }
    // A locked group refuses taps; going on would open the level-up panel behind the toast.
    if (!isUnlocked) return Toast(AREA_NOT_UNLOCK);
    if (IsGate() && IsUnlock() && isWalkableButOccupied) {
        std::vector<Cell> walkway, obstacles;
        CalculateWalkwayAndObstacleTiles(walkway, obstacles);
        // The walkway is freed again before the path search below, which could otherwise run into
        // a block held there by the gate itself.
        if (world::IsometricPathFinding* f = world::IsometricPathFinding::Instance()) f->UnsubscribeObstacle(walkway, &gameObject());
    }
    if (needPathExist) {
        CharacterController* controller = CharacterController::Instance();
        Character* amelia = controller ? controller->GetCharacter(CharacterName(FIRST_CHARACTER)) : nullptr;
        std::vector<Cell> path;
        // A missing controller or character counts as no path, so the tap ends in the toast and
        // opens no panel.
        if (!amelia || !FindRingPath(*amelia, *area, path)) return Toast(NO_PATH);
    }
    OpenFunction();
}

// The first case that fits wins, and a possible upgrade comes first: a mailbox that can still be
// upgraded opens the upgrade panel, not the mail. A decoration with nothing left to collect shows
// its name; otherwise it is harvested or shows the time left.
void Decoration::OpenFunction() {
    ObjectsLinks& links = ObjectsLinks::Get();
    if (CanUpgrade()) {
        if (links.UpgradeDecorationUIInit) links.UpgradeDecorationUIInit(id, CurrentCellPos());
        return;
    }
    if (IsMailBox()) {
        if (links.MailBoxShow) links.MailBoxShow();
        return;
    }
    if (IsWelcome()) {
        if (ui::RenamePanel* p = ui::RenamePanel::Instance()) p->Show();
        return;
    }
    if (!data || !state || data->reward.countValue <= 0 || state->rewardCollected >= data->maxCharge) return ShowNameText();
    if (GetCoolDownBySecond() <= 0) return OnClickHarvest();
    // A bubble already on screen gets no second timer.
    if (engine::GameObject* bubble = panelCountDown.get(); bubble && !bubble->activeSelf()) {
        bubble->SetActive(true);
        StartCoroutine(HideLater(panelCountDown, COUNTDOWN_SHOW_SECONDS));
    }
}

bool Decoration::CanUpgrade() const {
    const Cell c = OriginPos;
    const int level = data::DataWrapperDecoration::GetDecorationLevel(id, currentID, Saved(c));
    const int max = MaxLevel();
    // True at the highest level: with level 3 of 3, min(4, 3) is 3 and there is nothing to upgrade
    // to. Level 2 gives 3, which differs, and the checks go on.
    if (std::min(level + 1, max) == level) return false;
    if (!data || data::DataWrapperInfo::Level() < data->unlockLevel) return false;
    // Until OPEN_ALL_QUEST is completed, upgrades are open just to gates and to the one instance
    // with OPEN_ALWAYS_ID.
    if (!data::DataWrapperQuest::IsQuestCompleted(OPEN_ALL_QUEST) && currentID != OPEN_ALWAYS_ID && !IsGate()) return false;
    // An empty quest list passes, as all_of is true for an empty range.
    return std::all_of(data->unlockQuest.begin(), data->unlockQuest.end(),
                       [](const std::string& q) { return data::DataWrapperQuest::IsQuestCompleted(q); });
}

void Decoration::ShowNameText() {
    engine::GameObject* holder = textNameHolder.get();
    if (!holder) return;
    if (engine::Text* t = textName.get()) t->SetText(frame::GameUtils::GetTranslateText("name_" + id));
    holder->SetActive(true);
    // The welcome sign's text stays up, as Init leaves it shown; other names are hidden after
    // NAME_SECONDS.
    if (!IsWelcome()) StartCoroutine(HideLater(textNameHolder, NAME_SECONDS));
}

// The Ref is taken by value so that it lives in the coroutine through the wait; a panel destroyed
// meanwhile is skipped.
engine::Task Decoration::HideLater(engine::Ref<engine::GameObject> panel, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

// ---- charges and cooldown -------------------------------------------------------------------------

int64_t Decoration::GetCoolDownBySecond() const {
    if (!state || !data) return 0;
    // The cooldown counts in minutes, the rest in seconds. Collected at 1000 with a cooldown of 5,
    // at time 1200 this gives 1000 + 300 - 1200 = 100 seconds; zero or less means ready. Widening
    // before the multiplication avoids int overflow.
    return int64_t(state->timeStampCollect) + int64_t(data->cooldown) * 60 - frame::TimeManager::UnixTimeNow();
}

// Shows the two largest units: 3725 gives 1h02m, 125 gives 2m05s, 45 gives 45s. The limits are
// strict, so 3600 reads 60m00s and 60 reads 60s.
std::string Decoration::FormatCoolDown(int64_t r) {
    char buf[32];
    if (r > 3600) std::snprintf(buf, sizeof buf, "%lldh%02lldm", (long long)(r / 3600), (long long)(r % 3600 / 60));
    else if (r > 60) std::snprintf(buf, sizeof buf, "%lldm%02llds", (long long)(r / 60), (long long)(r % 60));
    else std::snprintf(buf, sizeof buf, "%llds", (long long)r);
    return buf;
}

void Decoration::WriteChargesLabel(const char* key) {
    engine::Text* t = textCharge.get();
    if (!t || !state) return;
    // With maxCharge 5 and 2 collected the label ends in 3.
    const int left = (data ? data->maxCharge : 0) - state->rewardCollected;
    t->SetText(frame::GameUtils::GetTranslateText(key) + " : " + std::to_string(left));
}

void Decoration::OnClickHarvest() {
    ObjectsLinks& links = ObjectsLinks::Get();
    if (!links.CanInteract(id) || !state || !data) return;
    // Recorded before the reward is handed out; the charge test at the end of the method reads the
    // state as this call leaves it.
    data::DataWrapperDecoration::HarvestDecoration(id, currentID, Saved(OriginPos));
    const data::CountObject& reward = data->reward;
    data::DataWrapperItem::AddItem(reward.id, reward.countValue, false);
    frame::GameUtils::LogCurrencyEarn(reward.id, "decoration_" + data->id, reward.countValue, "Decoration");
    if (links.ItemPropSpawn) links.ItemPropSpawn({reward}, gameObject(), true);
    if (auto achievement = data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, id)) ++achievement->count;
    Send(frame::Message(QenMessageType::OnMiningResource, id));
    // The save is asked for after the charge, the item and the achievement have changed, so that
    // one save can hold all three.
    AskSave();
    if (panelHarvest) StartCoroutine(HideLater(panelHarvest, HIDE_HARVEST_DELAY));
    PlaySfx(collectClip);
    if (state->rewardCollected < data->maxCharge) {
        // Just one countdown may run: two would both write the time and both switch the bubbles.
        if (countdown_) StopCoroutine(countdown_);
        countdown_ = StartCoroutine(CountDownCollectEnergy());
    }
}

// The time left is worked out anew from the clock on every pass, so a late wake-up causes no
// drift. If the cooldown is already over, the loop ends before its first wait and the harvest
// bubble shows at once.
engine::Task Decoration::CountDownCollectEnergy() {
    for (;;) {
        const int64_t r = GetCoolDownBySecond();
        if (r <= 0) break;
        if (engine::Text* t = textCountDown.get()) t->SetText(FormatCoolDown(r));
        co_await engine::WaitRealtime{1};
    }
    WriteChargesLabel(CHARGES_AT_READY);
    if (engine::GameObject* p = panelHarvest.get()) p->SetActive(true);
    if (engine::GameObject* p = panelCountDown.get()) p->SetActive(false);
    // Zero marks that no countdown is running, so OnClickHarvest does not try to stop a finished
    // one.
    countdown_ = 0;
}

void Decoration::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnChangeLanguage && panelHarvest) WriteChargesLabel(CHARGES_AT_INIT);
    // Only the welcome sign subscribes to this message; its text is the player's name, not a
    // translated one.
    if (message.type == QenMessageType::OnChangeName && textName) textName->SetText(frame::PlayerPrefController::PlayerName());
}

// ---- level-up -------------------------------------------------------------------------------------

void Decoration::UpdateDecorScore(bool isAdding) {
    // The score goes by the level in the state, so the state must be loaded before a decoration is
    // added and still be there when it is taken off.
    if (!state) return;
    if (world::MapManager* m = world::MapManager::Instance())
        m->UpdateDecorScoreIncremental(id, state->level, currentID, false, isAdding);
}

void Decoration::LevelUp() {
    // State and design row are read again before anything else, because IsUnlock, the skin and the
    // score below must see the new level.
    state = data::DataWrapperDecoration::GetDecorationStateByCurrentID(currentID);
    if (!state) return engine::Log::Error(CLS, "level-up of " + currentID + " without a saved state");
    data = data::ConfigWrapperDecoration::GetDecorationData(id, state->level, currentID);
    if (IsPavement()) SetPavementState();
    else if (IsGate() && IsUnlock() && !isWalkableButOccupied) {
        // Releases the gate's cells while it still counts as a plain obstacle. The flag in the
        // condition keeps a gate that is already open from being converted again.
        UnsubscribeObstacle();
        SetWalkableButOccupied();
    }
    if (world::CloudManager* clouds = world::CloudManager::Instance()) clouds->CheckCloudActive(CurrentCellPos(), CLOUD_RANGE);
    ActivateSkin(state->level);
    // Only the step to level 1 adds to the score here; later levels change the skin and leave the
    // score alone.
    if (state->level == 1) {
        UpdateDecorScore(true);
        ShowScoreText(true, 0.6f);
    }
}

void Decoration::ShowScoreText(bool isAdd, float delay) {
    // The score comes from the cost of level 1, whatever the current level; a missing row shows 0.
    const data::DecorationData* first = data::ConfigWrapperDecoration::GetDecorationData(id, 1, currentID);
    const int score = first ? world::MapManager::CalculateDecorationScoreFromCost(first->cost) : 0;
    ui::ItemProp::SpawnDecorScoreText(score, isAdd, gameObject(), false, delay);
}

void Decoration::ActivateSkin(int level) {
    for (const auto& s : skins)
        if (frame::MecanimAnimationController* skin = s.get()) skin->gameObject().SetActive(false);
    CurrentSkin = nullptr;
    if (skins.empty()) return;
    // Level 0 takes the first skin, and levels past the end keep the last: with three skins, level
    // 5 shows index 2. An empty slot shows nothing, as the others were switched off above.
    CurrentSkin = skins[size_t(std::clamp(level, 0, int(skins.size()) - 1))];
    if (frame::MecanimAnimationController* skin = CurrentSkin.get()) skin->gameObject().SetActive(true);
}

// ---- placement, moving and put-away ---------------------------------------------------------------

void Decoration::UpdateLevel() {
    if (currentID.empty()) currentID = data::DataWrapperDecoration::AssignDecorID(id);
    state = data::DataWrapperDecoration::GetDecorationStateByCurrentID(currentID);
    // A copy still being placed keeps its state to itself until it is confirmed: a save in between (a quit
    // during the preview) must not hold a decoration the map lacks.
    if (!state && !data::DataWrapperInfo::CurrentMap()) return engine::Log::Error(CLS, "no island is open to hold " + currentID);
    if (!state) state = std::make_shared<data::DecorationState>(id, Saved(CurrentCellPos()), currentID, isFlip, 0);
    // Goes straight to the highest level. For a copy being placed, CreateGridObject later passes
    // this level on to the saved decoration.
    state->level = MaxLevel();
    data = data::ConfigWrapperDecoration::GetDecorationData(id, state->level, currentID);
    ActivateSkin(state->level);
}

// A decoration without a state is still being placed and may move; one with a state must be at its
// highest level, so level 2 of 3 stays put.
bool Decoration::CanMove() const { return !state || state->level == MaxLevel(); }

bool Decoration::CanPutAway() const {
    // With maxCharge 3, 2 collected leaves 1 and refuses; 3 collected allows it. A decoration that
    // has no charges gives 0 and can be put away at any time.
    return state && (data ? data->maxCharge : 0) - state->rewardCollected <= 0;
}

void Decoration::OnMouseDown() {
    if (MayMove()) world::Decoration::OnMouseDown();
}

void Decoration::OnMouseUp() {
    if (MayMove()) world::Decoration::OnMouseUp();
}

void Decoration::OnStartMoving() {
    if (!isUnlocked || !CanMove()) return;
    // Recorded at the lift, before any flip, so that UnsubscribeObstacle releases the cells that
    // were really blocked.
    originalAreaSize = area->size;
    world::MoveObjectUI& bar = Bar();
    const engine::Ref<Decoration> self(this);
    // Before the base's own callbacks: a cancel restores the saved flip before the put-down takes the
    // cells back, and a confirm stores the flip before the position's save.
    bar.SubscribeYesCallBack([self] {
        if (Decoration* d = self.get(); d && d->state) d->state->isFlip = d->isFlip;
    });
    bar.SubscribeNoCallBack([self] {
        if (Decoration* d = self.get()) d->RestoreSavedFlip();
    });
    world::Decoration::OnStartMoving();
    if (engine::GameObject* p = panelPutAway.get()) p->SetActive(CanPutAway());
    if (!IsWelcome())
        bar.SubscribeFlipCallBack([self] {
            if (Decoration* d = self.get()) d->Flip();
        });
    // Subscribed after the base's callbacks, unlike the flip above, so that a gate or pavement
    // claims its cells when the base has dealt with the confirmed position.
    bar.SubscribeYesCallBack([self] {
        Decoration* d = self.get();
        if (!d) return;
        if (d->IsGate() && d->IsUnlock()) d->SetWalkableButOccupied();
        else if (d->IsPavement()) d->SetPavementState();
    });
}

void Decoration::OnStopMoving() {
    world::Decoration::OnStopMoving();
    if (engine::GameObject* p = panelPutAway.get()) p->SetActive(false);
}

void Decoration::OnStartBuilding() {
    world::Decoration::OnStartBuilding();
    // Read while the copy is still unflipped. Init later sets the anchor's sign from isFlip and
    // this value, and so does not negate an anchor that Flip has already turned.
    canvasPositionX = CanvasAnchorX();
    transform().localScale = {1, 1, 1};
    data::DataWrapperDecoration::AddNewDecorationID(currentID);
    world::MoveObjectUI& bar = Bar();
    const engine::Ref<Decoration> self(this);
    bar.SubscribeYesCallBack([self] {
        // A copy without a state has nowhere to store the flip yet; CreateGridObject hands isFlip
        // over itself.
        if (Decoration* d = self.get(); d && d->state) d->state->isFlip = d->isFlip;
    });
    if (!IsWelcome())
        bar.SubscribeFlipCallBack([self] {
            if (Decoration* d = self.get()) d->Flip();
        });
    // Id and instance are copied into the callback, so it does not need the preview object to be
    // alive on a cancel.
    bar.SubscribeNoCallBack([type = id, instance = currentID] {
        // A stored instance taken out again keeps its state: storage still lists it.
        auto st = data::DataWrapperDecoration::GetDecorationStateByCurrentID(instance);
        if (!data::DataWrapperDecoration::IsDecorationNew(instance) || (st && st->isInStorage)) return;
        data::DataWrapperDecoration::RemoveDecorationID(type, instance);
        AskSave();
    });
}

void Decoration::CreateGridObject() {
    if (currentID.empty()) currentID = data::DataWrapperDecoration::AssignDecorID(id);
    const Cell cell = CurrentCellPos();
    // The saved decoration has to exist before Init, which looks it up by id, instance and cell
    // and would otherwise stop at once. A preview without a state starts at level 0.
    data::DataWrapperDecoration::CreateDecoration(id, currentID, Saved(cell), isFlip, &currentID, state ? state->level : 0);
    Init(cell);
    if (auto achievement = data::DataWrapperQuest::GetAchievement(data::AchievementType::PlaceDecor, id)) ++achievement->count;
    Send(frame::Message(QenMessageType::OnPlaceDecoration, id, cell));
    AskSave();
    // After Init, since that is where the state whose level is scored gets loaded.
    UpdateDecorScore(true);
    ShowScoreText(true, 0);
}

void Decoration::PutDown() {
    // The effect and the sound; a plain obstacle also takes its cells back.
    world::Decoration::PutDown();
    // Gates and pavements hold their cells in their own way, so they claim them again here at the
    // place they were put down.
    if (IsPavement()) SetPavementState();
    else if (isWalkableButOccupied) SetWalkableButOccupied();
}

void Decoration::Flip() {
    if (isWalkableButOccupied) {
        // Both releases come before the size changes, because the cells are worked out from
        // area->size: a gate of 2 by 3 would otherwise try to release the cells of a 3 by 2 one. A
        // plain obstacle needs no release here, as its blocked size is remembered.
        UnsubscribeOccupiedTiles();
        UnsubscribeObstacle();
    }
    isFlip = !isFlip;
    area->size = isFlip ? Swapped(originSize) : originSize;
    if (auto* arrows = frame::CornerArrowsController::Instance())
        arrows->Show(gameObject(), {float(area->size.x), float(area->size.y)});
    if (engine::GameObject* holder = avatarHolder.get()) holder->transform().localScale.x = isFlip ? -1.f : 1.f;
    SetCanvasAnchorX(-CanvasAnchorX());
    if (world::GridBuildSystem* grid = world::GridBuildSystem::Instance()) {
        const world::MapManager* map = world::MapManager::Instance();
        // The last argument is true when the zone under the decoration is locked or there is no
        // map.
        grid->DrawMoveTiles(*area, !(map && map->IsZoneUnlock(area->position)));
    }
}

// Undoes the flips of a cancelled move. With no remembered anchor, an odd number of flips has
// turned 12 into -12 and one more negation restores it; after an even number the flip matches the
// saved one and the anchor is left alone.
void Decoration::RestoreSavedFlip() {
    if (!state) return;
    const bool wasFlipped = isFlip;
    isFlip = state->isFlip;
    area->size = isFlip ? Swapped(originSize) : originSize;
    if (engine::GameObject* holder = avatarHolder.get()) holder->transform().localScale.x = isFlip ? -1.f : 1.f;
    // Without a remembered anchor the bubbles follow the flips undone.
    if (canvasPositionX != 0) SetCanvasAnchorX(isFlip ? -canvasPositionX : canvasPositionX);
    else if (wasFlipped != isFlip) SetCanvasAnchorX(-CanvasAnchorX());
}

void Decoration::OnClickPutAway() {
    if (!CanPutAway()) return engine::Log::Warn(CLS, currentID + " has charges left and stays on the map");
    // Cancelling the move comes first: it brings back the saved flip, and with it the size, before
    // the cells are released below. CanPutAway has already made sure that state is set.
    Bar().No();
    if (world::MapManager* m = world::MapManager::Instance()) m->UnsubscribeDecoration(this);
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
    // Taken off the score while the object and its state are still in place, before the state is
    // marked as stored.
    UpdateDecorScore(false);
    ShowScoreText(false, 0);
    state->isInStorage = true;
    data::DataWrapperDecoration::PutDecorationAway(id, currentID, Saved(OriginPos));
    Send(frame::Message(QenMessageType::OnDecorToStorage, id));
    AskSave();
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(this), [go = engine::Ref<engine::GameObject>(&gameObject())] {
        // The object stays for a short while, so it is looked up again when the delay ends; if it
        // has gone by then, nothing is destroyed.
        if (engine::GameObject* g = go.get()) engine::GameObject::Destroy(g);
    }, DESTROY_AFTER_PUT_AWAY);
}

float Decoration::CanvasAnchorX() const {
    const engine::GameObject* c = canvas.get();
    const auto* rect = c ? c->GetComponent<engine::RectTransform>() : nullptr;
    // Zero stands both for a centred canvas and for a missing one, and canvasPositionX reads zero
    // as no remembered anchor.
    return rect ? rect->anchoredPosition().x : 0;
}

void Decoration::SetCanvasAnchorX(float x) {
    engine::GameObject* c = canvas.get();
    auto* rect = c ? c->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // The whole position is read and written back so that y keeps its value.
    engine::Vec2 p = rect->anchoredPosition();
    p.x = x;
    rect->SetAnchoredPosition(p);
}

}  // namespace isle::objects
