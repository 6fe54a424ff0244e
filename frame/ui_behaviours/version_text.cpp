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
    BuildVersion build;
    auto shipped = engine::Runtime::Current().assets().Get("build_version");
    if (!shipped || !engine::ReadJson(*shipped, build, "VersionText"))
        engine::Log::Warn("VersionText", "the shipped build_version asset is missing or malformed");
    label->SetText(build.version);
    co_await engine::WaitRealtime{1};
    if (auto& classify = UiBehaviourServices::Get().GetPlayerClassifyLevel)
        label->SetText(build.version + "t" + std::to_string(classify()));
}

}  // namespace isle::frame
