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
}  // namespace

void HarvestTool::LoadIcons(const std::string& activeId, const std::string& completeId) {
    auto& f = PanelFrameLinks::Get();
    f.LoadIcon(activeId, iconActive.get());
    f.LoadIcon(completeId, iconComplete.get());
}

void HarvestTool::Init(std::shared_ptr<data::ToolState> toolState) {
    ToolState = std::move(toolState);
    const data::ToolData* row = ToolState ? data::ConfigWrapperItem::GetToolData(ToolState->id) : nullptr;
    data = row ? std::optional<data::ToolData>(*row) : std::nullopt;
    if (ToolState) LoadIcons(ToolState->id, ToolState->id);
}

void HarvestTool::Hide() {
    ToolState.reset();
    data.reset();
    gameObject().SetActive(false);
}

int HarvestTool::TimeComplete() const {
    if (!ToolState) return data::wrapper::Now();
    return data::DataWrapperTool::EndTime(*ToolState);
}

int HarvestTool::GetTimeRemain() const {
    int64_t left = int64_t{TimeComplete()} - data::wrapper::Now();
    return static_cast<int>(std::clamp<int64_t>(left, 0, MAX_REMAIN));
}

void HarvestTool::UpdateStatus() {
    if (!ToolState) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(data::wrapper::Now() >= ToolState->timeStampCreate);
    bool running = GetTimeRemain() > 0;
    SetShown(panelActive, running);
    SetShown(panelComplete, !running);
    SetText(textTime, frame::Utils::FormatTimeSecond(TimeComplete() - data::wrapper::Now()));
}

void HarvestTool::SetPos(float x, float y, float) { gameObject().transform().localPosition = {x, y, -1}; }

bool HarvestTool::CanCollect() const {
    return ToolState && data::wrapper::Now() >= TimeComplete() && !PanelSocialLinks::Get().Visiting();
}

void HarvestTool::AfterCollect(const std::shared_ptr<data::ToolState>& entry) {
    frame::ManagerExtension::DelayInvoke({}, [entry] {
        data::wrapper::Send(frame::Message(QenMessageType::OnCollectToolCraft, entry));
        data::wrapper::Send(frame::Message(QenMessageType::OnAlterCrafting));
    }, 0);
    SaveData();
}

void HarvestTool::OnClickHarvest() {
    if (!CanCollect()) return;
    auto entry = ToolState;
    auto& map = PanelMapLinks::Get();
    engine::Vec3 world = gameObject().transform().position();
    engine::Vec3 overlay = map.WorldToOverlay ? map.WorldToOverlay(world) : world;
    auto& objects = PanelObjectLinks::Get();
    if (objects.SpawnFromPoint) objects.SpawnFromPoint(entry->id, 1, overlay, true);
    PanelFrameLinks::Get().Play(harvestClip);
    data::DataWrapperTool::HarvestTool(entry);
    AfterCollect(entry);
}

void SalvageHarvestTool::Init(std::shared_ptr<data::ToolState> toolState) {
    HarvestTool::Init(std::move(toolState));
    if (ToolState && ToolState->id == SPECIAL_RECIPE) LoadIcons(ToolState->id, SPECIAL_ICON);
}

void SalvageHarvestTool::OnClickHarvest() {
    if (!CanCollect()) return;
    auto entry = ToolState;
    const data::ResourceData* row = data ? data::ConfigWrapperResource::GetResourceData(data->rewardId) : nullptr;
    if (!row) engine::Log::Error("SalvageHarvestTool", "recipe " + entry->id + " names no resource row");
    std::vector<data::CountObject> reward = row ? CalculateReward(*row) : std::vector<data::CountObject>{};
    int exp = data ? data->toExp : 0;
    if (auto* ui = SalvageUI::Instance()) ui->EarnRewardOutside(reward);
    PanelFrameLinks::Get().Play(harvestClip);
    data::DataWrapperTool::HarvestSalvageTool(entry);
    data::DataWrapperInfo::AddExp(exp);
    AfterCollect(entry);
}

HarvestTool* HarvestTool::Build(engine::GameObject* parent, bool salvage) {
    auto* go = engine::GameObject::Create(salvage ? "SalvageHarvestTool" : "HarvestTool", parent);
    HarvestTool* b = salvage ? static_cast<HarvestTool*>(go->AddComponent<SalvageHarvestTool>())
                             : go->AddComponent<HarvestTool>();
    b->panelActive = MakeNode(go, "PanelActive");
    b->iconActive = MakeImage(b->panelActive.get(), "Icon");
    b->textTime = MakeText(b->panelActive.get(), "TextTime");
    b->panelComplete = MakeNode(go, "PanelComplete");
    b->iconComplete = MakeImage(b->panelComplete.get(), "Icon");
    go->SetActive(false);
    return b;
}

}  // namespace isle::panels
