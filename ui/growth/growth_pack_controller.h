// The HUD's growth-fund icon: which pack is current (from the number of claims), its value, its badge.
#pragma once
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "ui/growth/growth_pack_data.h"

namespace isle::ui {

class GrowthPackController : public engine::Component, public frame::IMessageHandle {
public:
    static constexpr const char* SHOULD_NOTI_KEY = "growth_pack_should_noti";
    static constexpr const char* NOTI_TIMESTAMP_KEY = "growth_pack_noti_timestamp";
    static constexpr const char* FIRST_SHOWN_KEY = "GrowthPack";

    std::vector<std::string> configFileNames;
    std::vector<std::string> packNames;  // parallel to configFileNames
    engine::Ref<engine::GameObject> icon, noti;
    engine::Ref<engine::Text> textIndex;  // the pack numeral is written after its text
    engine::Ref<engine::Text> textSale;
    int currentPackIndex = 0;
    std::vector<GrowthPackWrapper> data;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;
    void OnClickIcon();

    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    const std::vector<GrowthPackData>* CurrentRows() const;
    int RowsUpToCurrent() const;
    bool FirstPackIconDue() const;
    void Subscribe();
    void Unsubscribe();
    void SetBadge(bool shown);

    engine::EventToken newDay_{};
    bool hasNewDay_ = false, listening_ = false, subscribed_ = false;
};

}  // namespace isle::ui
