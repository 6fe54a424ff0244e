/*
 * Lets the player pick a bomb kind and turns the choice into a bomb waiting for its placement to
 * be confirmed. BuildTemplate makes the panel with one row per id, and each row shows either its
 * use button or its buy button, depending on HeldBombs::Available. Both buttons end in SpawnBomb,
 * which creates the bomb, marks how it will be paid and starts the placement near the screen's
 * middle. No gems or held bombs are taken here: a held one is merely promised, and the bomb itself
 * pays when confirmed. Rows must be refreshed after a spawn to show the lowered count.
 */
#include "objects/bomb/bomb_panel.h"

#include "data/config/config_wrapper_level.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "objects/bomb/bomb.h"
#include "objects/harvest_helpers.h"
#include "objects/objects_links.h"
#include "objects/panel_layout.h"
#include "ui/settings/panel_motion.h"
#include "world/building_manager.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map_objects/map_object_links.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "BombPanel";
constexpr engine::Vec2 BODY_SIZE{900, 700};
constexpr engine::Vec2 ROW_SIZE{380, 460};
}

// ---- rows ----------------------------------------------------------------------------------------

void BombElement::Awake() {
    // A row with an unknown id is kept, with a default pack, and the problem is logged.
    if (const data::GemToEnergy* p = data::ConfigWrapperEnergyPack::GetEnergyPackById(id)) pack = *p;
    else engine::Log::Error(CLS, "no energy pack " + id + " for its row");
    if (textPrice) textPrice->SetText(std::to_string(pack.gem));
}

void BombElement::OnEnable() {
    // The row grows from nothing each time it is enabled, and its count is read anew, since bombs
    // may have been gained or used while the panel was closed.
    transform().localScale = {0, 0, 0};
    engine::Tweens::Scale(gameObject(), 1.f, 0.25f).SetEase(engine::Ease::OutBack);
    if (textName) textName->SetText(frame::GameUtils::GetTranslateText("name_" + pack.id));
    Refresh();
}

// Promised bombs are left out of the count. With 2 held and 1 in placement the row shows "x1" and
// the use button; with both in placement the count is hidden and the buy button takes over.
void BombElement::Refresh() {
    const int n = HeldBombs::Available(id);
    ui::SetShown(panelQuantity, n > 0);
    ui::SetShown(buttonUse, n > 0);
    ui::SetShown(buttonBuy, n <= 0);
    if (textQuantity) textQuantity->SetText("x" + std::to_string(n));
}

void BombElement::OnClick() {
    // Decided at the tap and not from the visible button, so a bomb that has become available
    // since the last Refresh is used rather than bought.
    const bool held = HeldBombs::Available(id) > 0;
    BombPanel* panel = BombPanel::Instance();
    // This check only spares the player a hopeless placement. Pay tests the gems again, because
    // they may be spent before the confirmation.
    if (!held && data::DataWrapperItem::Gem() < pack.gem) {
        frame::PlayerPrefController::SetDemandIAP(BombPanel::DEMAND);
        if (auto& shop = ObjectsLinks::Get().UIPlayOnClickAddGem) shop();
        if (panel) panel->OnClickClose();
        return;
    }
    if (panel) panel->OnClickClose();
    BombPanel::SpawnBomb(id, !held);
}

void BombElement::OnClickUse() {
    if (HeldBombs::Available(id) <= 0) return engine::Log::Info(CLS, "No bombs available to use!");
    BombPanel::SpawnBomb(id, false);
    // The panel stays open on this path, so the row must show the promise that SpawnBomb has just
    // made.
    Refresh();
}

// ---- the panel -----------------------------------------------------------------------------------

void BombPanel::Show(std::function<void()> onclosePopup) {
    // A call on an open panel does nothing, and its callback is dropped without being run.
    if (IsOpen()) return;
    if (onclosePopup) onClose.push_back(std::move(onclosePopup));
    if (popup) ui::PopIn(gameObject(), *popup);
    else gameObject().SetActive(true);
    PlaySfx(openClip);
}

void BombPanel::OnClickClose() {
    // Runs after the closing animation, or at once without a popup. It holds a Ref because the
    // panel may be destroyed in between.
    auto done = [ref = engine::Ref<BombPanel>(this)] {
        BombPanel* p = ref.get();
        if (!p) return;
        // The list is moved out before the callbacks run, so one that reopens the panel with a new
        // callback adds to an empty list and does not disturb this loop. Each callback thus runs
        // for one closing.
        auto callbacks = std::move(p->onClose);
        p->onClose.clear();
        for (auto& f : callbacks)
            if (f) f();
    };
    if (popup) ui::PopOut(gameObject(), *popup, done);
    else {
        gameObject().SetActive(false);
        done();
    }
}

// Returns the bomb in placement, or nullptr without a usable template; in that case nothing has
// been promised.
Bomb* BombPanel::SpawnBomb(const std::string& id, bool isBought) {
    world::BuildingManager* builds = world::BuildingManager::Instance();
    engine::GameObject* parent = builds ? builds->GetGridObjectParent(Bomb::TYPE_NAME) : nullptr;
    // The bomb's id doubles as the template's name, so each kind needs a template registered under
    // its id with a Bomb component on it.
    engine::GameObject* go = engine::Runtime::Current().scenes().Instantiate(id, parent);
    Bomb* bomb = go ? go->GetComponent<Bomb>() : nullptr;
    if (!bomb) {
        engine::Log::Error(CLS, "no bomb template " + id);
        if (go) engine::GameObject::Destroy(go);
        return nullptr;
    }
    // Must come before the caller's Refresh, as a held bomb is promised here and the row's count
    // depends on it.
    bomb->SetSource(isBought);
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    world::CameraController* camera = world::CameraController::Instance();
    world::Cell start = bomb->CurrentCellPos();
    if (grid && camera && camera->MainCamera()) {
        engine::Camera* cam = camera->MainCamera();
        // Half the pixel size is the screen's middle: 800 by 600 gives the point (400, 300), which
        // is then turned into a world point and a cell. Without a grid or camera the bomb's own
        // cell is the start.
        start = grid->WorldToCell(cam->ScreenToWorldPoint({float(cam->pixelWidth()) * 0.5f, float(cam->pixelHeight()) * 0.5f, 0}));
    }
    world::Cell cell = start;
    if (world::IsometricPathFinding* finder = world::IsometricPathFinding::Instance())
        if (!finder->FindEmptyPosition(start, bomb->area->size, SPAWN_RANGE, cell)) cell = start;
    bomb->MoveToCell(cell);
    bomb->area->position = cell;
    bomb->SetOverlay(true);
    bomb->OnStartBuilding();
    if (world::MoveObjectUI* bar = world::MapObjectLinks::Get().moveObjectUI.get()) {
        engine::Ref<Bomb> self(bomb);
        // Answering No clears the drawn range. The bar may keep the callback longer than the bomb
        // lives, hence the Ref.
        bar->SubscribeNoCallBack([self] {
            if (Bomb* b = self.get()) b->UndrawExplodeRange();
        });
    }
    if (camera) camera->MoveTo(bomb->transform().position(), CAMERA_SECONDS);
    return bomb;
}

engine::GameObject* BombPanel::BuildTemplate(engine::GameObject* parent, const std::vector<std::string>& ids) {
    auto* panel = ui::BuildPanel<BombPanel>(parent, "BombPanel");
    engine::GameObject& p = *panel->popup;
    panel->openClip = "sfx_panel_open";
    Dim(panel->gameObject());
    Lay(p, BODY_SIZE);
    Plate(p, PANEL_PLATE);
    panel->textGem = ui::AddChild<engine::Text>(p, "textGem");
    Label(panel->textGem, {300, 60}, {0, BODY_SIZE.y / 2 - 60}, 40);
    // the kinds side by side, each with its name, its picture's place, its price and its buttons
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        engine::GameObject* row = engine::GameObject::Create(id, &p);
        row->SetActive(false);  // the fields are set before the row wakes
        auto* e = row->AddComponent<BombElement>();
        e->id = id;
        // Centres the rows around 0 with a step of 380 + 40 = 420: one row sits at 0, two sit at
        // -210 and 210.
        Lay(*row, ROW_SIZE, {(float(i) - float(ids.size() - 1) / 2) * (ROW_SIZE.x + 40), -30});
        Plate(*row, PANEL_ROW);
        e->textName = ui::AddChild<engine::Text>(*row, "textName");
        Label(e->textName, {340, 50}, {0, ROW_SIZE.y / 2 - 40}, 34);
        e->textPrice = ui::AddChild<engine::Text>(*row, "textPrice");
        Label(e->textPrice, {200, 50}, {0, -ROW_SIZE.y / 2 + 150}, 34);
        e->panelQuantity = engine::GameObject::Create("panelQuantity", row);
        Lay(*e->panelQuantity, {120, 50}, {ROW_SIZE.x / 2 - 70, ROW_SIZE.y / 2 - 90});
        e->textQuantity = ui::AddChild<engine::Text>(*e->panelQuantity, "textQuantity");
        Label(e->textQuantity, {120, 50}, {}, 30);
        e->buttonBuy = &ui::AddButton(*row, "buttonBuy", ui::OnPanel(e, &BombElement::OnClick))->gameObject();
        e->buttonUse = &ui::AddButton(*row, "buttonUse", ui::OnPanel(e, &BombElement::OnClickUse))->gameObject();
        // Both buttons share one place, which works because Refresh shows exactly one of them.
        for (engine::GameObject* button : {e->buttonBuy.get(), e->buttonUse.get()}) {
            Lay(*button, {260, 90}, {0, -ROW_SIZE.y / 2 + 70});
            Plate(*button, PANEL_BUTTON);
        }
        panel->rows.emplace_back(e);
        // Waking comes last: Awake needs the id and the price label, and OnEnable the name label
        // and the buttons.
        row->SetActive(true);
    }
    engine::GameObject& close = ui::AddButton(p, "Close", ui::OnPanel(panel, &BombPanel::OnClickClose))->gameObject();
    Lay(close, {100, 100}, {BODY_SIZE.x / 2 - 60, BODY_SIZE.y / 2 - 60});
    Plate(close, PANEL_CLOSE);
    return &panel->gameObject();
}

}  // namespace isle::objects
