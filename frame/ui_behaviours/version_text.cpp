/*
 * Puts the shipped version on the object's text label at once, then a second of real time later
 * adds the player's class if the classify service is set by then. Start only launches the
 * coroutine, and Show ends early when the object has no label. The version string is read once
 * before the wait and reused after it.
 */
#include "frame/ui_behaviours/version_text.h"

#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "frame/cloud_seams.h"
#include "frame/ui_behaviours/ui_behaviour_services.h"

namespace isle::frame {

void VersionText::Start() { StartCoroutine(Show()); }

engine::Task VersionText::Show() {
    auto* label = gameObject().GetComponent<engine::Text>();
    if (!label) co_return;
    const std::string version = ShippedVersion();
    label->SetText(version);
    co_await engine::WaitRealtime{1};
    if (UiBehaviourServices::Get().GetPlayerClassifyLevel) label->SetText(WithClass(version));
}

int VersionText::ClassLevel() {
    auto& classify = UiBehaviourServices::Get().GetPlayerClassifyLevel;
    // An unset service counts as level 0; with version 1.2 and level 3, WithClass gives 1.2t3.
    return classify ? classify() : 0;
}

std::string VersionText::WithClass(const std::string& version) { return version + "t" + std::to_string(ClassLevel()); }

std::string VersionText::ShippedVersion() {
    BuildVersion build;
    auto shipped = engine::Runtime::Current().assets().Get("build_version");
    if (!shipped || !engine::ReadJson(*shipped, build, "VersionText"))
        engine::Log::Warn("VersionText", "the shipped build_version asset is missing or malformed");
    return build.version;
}

}  // namespace isle::frame
