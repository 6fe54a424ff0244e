// The per-runtime hooks of the map objects.
#include "objects/objects_links.h"

#include "data/data_links.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/game_utils.h"

namespace isle::objects {

// The hooks belong to the current runtime, so hooks set under one runtime do not reach another.
ObjectsLinks& ObjectsLinks::Get() { return engine::Runtime::Current().Get<ObjectsLinks>(); }

// Translates first, so the log fallback without a notifier shows the same text.
void Toast(const std::string& key) {
    const std::string text = frame::GameUtils::GetTranslateText(key);
    if (auto& show = data::DataLinks::Get().NotifyShow) show(text);
    else engine::Log::Info("Notify", text);
}

}  // namespace isle::objects
