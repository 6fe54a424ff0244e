// Collect bubbles of the crafting and salvage buildings.
#include "panels/production/harvest_tool.h"

#include <algorithm>
#include <cstdint>

#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_resource.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "frame/manager_extension.h"
#include "frame/utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "panels/production/production_rules.h"
#include "panels/production/salvage_ui.h"

namespace isle::panels {
namespace {
using frame::QenMessageType;

// Looks up a child by its panel and name below the bubble. Answers null when the child is absent
// or lacks the component, so callers must cope with an empty part.
template <class T>
T* Part(engine::GameObject& self, const std::string& panel, const std::string& name) {
    engine::GameObject* go = engine::FindBelow(self, panel + "/" + name);
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

// Takes two ids because the finished picture can differ from the running one, as it does for the
// special salvage recipe.
void HarvestTool::LoadIcons(const std::string& activeId, const std::string& completeId) {
    auto& f = PanelFrameLinks::Get();
    f.LoadIcon(activeId, iconActive.get());
    f.LoadIcon(completeId, iconComplete.get());
}

void HarvestTool::Init(std::shared_ptr<data::ToolState> toolState) {
    // The base takes over the entry by move, so from here on only tool_ may be read, not the
    // parameter.
    world::HarvestTool::Init(std::move(toolState));
    const data::ToolData* row = tool_ ? data::ConfigWrapperItem::GetToolData(tool_->id) : nullptr;
    // Keeps a copy of the config row, empty when no tool is bound or its id has no row. The
    // salvage bubble reads its reward and experience from it.
    data = row ? std::optional<data::ToolData>(*row) : std::nullopt;
    if (tool_) LoadIcons(tool_->id, tool_->id);
}

void HarvestTool::Hide() {
    data.reset();
    world::HarvestTool::Hide();
}

void HarvestTool::UpdateStatus() {
    world::HarvestTool::UpdateStatus();
    // Without a bound tool there is no end time to show, so the panels and the text stay as they
    // are.
    if (!tool_) return;
    bool running = GetTimeRemain() > 0;
    SetShown(panelActive, running);
    SetShown(panelComplete, !running);
    SetText(textTime, frame::Utils::FormatTimeSecond(TimeComplete() - data::wrapper::Now()));
}

void HarvestTool::Awake() {
    engine::GameObject& self = gameObject();
    panelActive = engine::FindBelow(self, PANEL_ACTIVE);
    panelComplete = engine::FindBelow(self, PANEL_COMPLETE);
    iconActive = Part<engine::Image>(self, PANEL_ACTIVE, ICON);
    iconComplete = Part<engine::Image>(self, PANEL_COMPLETE, ICON);
    textTime = Part<engine::Text>(self, PANEL_ACTIVE, TEXT_TIME);
    // The building binds its bubbles while they are still hidden, before they wake: their pictures
    // are loaded now that the bubble has its parts.
    if (tool_) Init(tool_);
}

void HarvestTool::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "harvestClip", harvestClip); }

// The third coordinate is ignored; the local z is fixed at -1.
void HarvestTool::SetPos(float x, float y, float) { gameObject().transform().localPosition = {x, y, -1}; }

bool HarvestTool::CanCollect() const {
    // The end second itself already counts as finished. While visiting, nothing can be collected,
    // however old the entry is.
    return tool_ && data::wrapper::Now() >= TimeComplete() && !PanelSocialLinks::Get().Visiting();
}

void HarvestTool::AfterCollect(const std::shared_ptr<data::ToolState>& entry) {
    // The callback holds its own share of the entry, so the message can still carry it once the
    // bubble has let go of it. The collect message goes out before the general queue change.
    frame::ManagerExtension::DelayInvoke({}, [entry] {
        data::wrapper::Send(frame::Message(QenMessageType::OnCollectToolCraft, entry));
        data::wrapper::Send(frame::Message(QenMessageType::OnAlterCrafting));
    }, 0);
    SaveData();
}

void HarvestTool::OnClickHarvest() {
    if (!CanCollect()) return;
    // A local share keeps the entry usable below even if harvesting makes the bubble drop its
    // tool_.
    auto entry = tool_;
    auto& map = PanelMapLinks::Get();
    engine::Vec3 world = gameObject().transform().position();
    // Without a conversion hook the world position is used as it is.
    engine::Vec3 overlay = map.WorldToOverlay ? map.WorldToOverlay(world) : world;
    auto& objects = PanelObjectLinks::Get();
    if (objects.SpawnFromPoint) objects.SpawnFromPoint(entry->id, 1, overlay, true);
    PanelFrameLinks::Get().Play(harvestClip);
    data::DataWrapperTool::HarvestTool(entry);
    AfterCollect(entry);
}

void SalvageHarvestTool::Init(std::shared_ptr<data::ToolState> toolState) {
    HarvestTool::Init(std::move(toolState));
    // Runs after the base has loaded the tool's own icon into both pictures, and replaces only the
    // finished one; in the other order the base would overwrite it.
    if (tool_ && tool_->id == SPECIAL_RECIPE) LoadIcons(tool_->id, SPECIAL_ICON);
}

void SalvageHarvestTool::OnClickHarvest() {
    if (!CanCollect()) return;
    auto entry = tool_;
    const data::ResourceData* row = data ? data::ConfigWrapperResource::GetResourceData(data->rewardId) : nullptr;
    // A recipe without a resource row is logged but still harvested, with an empty reward, so it
    // does not stay in the queue.
    if (!row) engine::Log::Error("SalvageHarvestTool", "recipe " + entry->id + " names no resource row");
    std::vector<data::CountObject> reward = row ? CalculateReward(*row) : std::vector<data::CountObject>{};
    // Reward and experience are worked out before the harvest, because Hide clears `data`.
    int exp = data ? data->toExp : 0;
    if (auto* ui = SalvageUI::Instance()) ui->EarnRewardOutside(reward);
    PanelFrameLinks::Get().Play(harvestClip);
    data::DataWrapperTool::HarvestSalvageTool(entry);
    data::DataWrapperInfo::AddExp(exp);
    AfterCollect(entry);
}

// Names the children with the same constants Awake searches by, so a copy of this bubble can find
// its own parts. It is left hidden until a building has a tool to show.
HarvestTool* HarvestTool::Build(engine::GameObject* parent, bool salvage) {
    auto* go = engine::GameObject::Create(salvage ? "SalvageHarvestTool" : "HarvestTool", parent);
    HarvestTool* b = salvage ? static_cast<HarvestTool*>(go->AddComponent<SalvageHarvestTool>())
                             : go->AddComponent<HarvestTool>();
    b->panelActive = MakeNode(go, PANEL_ACTIVE);
    b->iconActive = MakeImage(b->panelActive.get(), ICON);
    b->textTime = MakeText(b->panelActive.get(), TEXT_TIME);
    b->panelComplete = MakeNode(go, PANEL_COMPLETE);
    b->iconComplete = MakeImage(b->panelComplete.get(), ICON);
    go->SetActive(false);
    return b;
}

}  // namespace isle::panels
