/*
 * Publishes the UI root and its canvases in the shared frame::UIHolder, hands panel classes their
 * template keys and creates the panels listed for preloading. ReadFields supplies the paths and
 * key lists, and OnRegistration uses them in a fixed order: resolve, publish, assign, instantiate.
 * SetUIActive fades the UI in or out through the canvas group.
 */
#include "ui/popup/ui_holder.h"

#include "engine/document_prefetch.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "frame/popup/base_popup.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {
constexpr const char* CLS = "UIHolder";
}

void UIHolder::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "itemPropCanvasOverlay", overlayPath_);
    engine::ReadField(fields, "itemPropCanvasMain", mainPath_);
    engine::ReadField(fields, "popups", popups);
    engine::ReadField(fields, "preloadPopups", preloadPopups);
    // The panels' templates are parsed beside the rest of the island's build, before OnRegistration
    // reads them one after another.
    if (auto* rt = engine::Runtime::TryCurrent())
        for (const std::string& key : popups) engine::PrefetchDocument(*rt, "templates", key);
}

// Copies the settings but not the resolved canvases, which the copy must look up below its own
// object.
std::unique_ptr<engine::Component> UIHolder::Clone() const {
    auto c = std::make_unique<UIHolder>();
    c->popups = popups;
    c->preloadPopups = preloadPopups;
    c->overlayPath_ = overlayPath_;
    c->mainPath_ = mainPath_;
    return c;
}

void UIHolder::ResolveSceneFields() {
    auto find = [this](const std::string& path, engine::Ref<engine::GameObject>& out) {
        if (out || path.empty()) return;
        out = engine::FindBelow(gameObject(), path);
        if (!out) engine::Log::Error(CLS, "no canvas at " + path + " below " + gameObject().Path());
    };
    find(overlayPath_, itemPropCanvasOverlay);
    find(mainPath_, itemPropCanvasMain);
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
}

// Builds each template as a throwaway object just to reach the components that implement I. The
// probe dies at the end of its round, so `use` must not keep the reference. A template that fails
// to build is logged and skipped, and the rest go on.
template <class I, class F>
void UIHolder::ForEachTemplateInterface(const std::vector<std::string>& keys, F use) {
    auto& scenes = engine::Runtime::Current().scenes();
    for (const std::string& key : keys) {
        std::unique_ptr<engine::GameObject> probe;
        try {
            probe = scenes.BuildObject(nlohmann::json{{"template", key}}, "content/templates/" + key + ".json", "");
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, "panel template " + key + " cannot be read: " + e.what());
            continue;
        }
        for (engine::Component* c : probe->GetComponents<engine::Component>())
            if (auto* i = dynamic_cast<I*>(c)) use(*i, key);
    }
}

void UIHolder::OnRegistration() {
    ResolveSceneFields();
    auto& shared = frame::UIHolder::Get();
    // Filled in before the preloaded panels are created, so that their start-up can already find
    // the root and canvases here.
    shared.root = &gameObject();
    shared.itemPropCanvasOverlay = itemPropCanvasOverlay;
    shared.itemPropCanvasMain = itemPropCanvasMain;
    SetUIActive(true);
    // Every template first: a preloaded panel's Initialize may already read another panel.
    ForEachTemplateInterface<frame::ITemplateAssign>(
        popups, [](frame::ITemplateAssign& t, const std::string& key) { t.AssignTemplate(key); });
    ForEachTemplateInterface<frame::ISelfInstantiate>(
        preloadPopups, [](frame::ISelfInstantiate& s, const std::string&) { s.SelfInstantiate(); });
}

// The flag changes at once while the alpha follows over FADE_SECONDS. Stopping the earlier fade
// keeps a quick off and on from pulling the alpha both ways.
void UIHolder::SetUIActive(bool isActive) {
    isUIActive_ = isActive;
    fade_.Kill();
    if (canvasGroup) fade_ = FadeGroup(*canvasGroup, isActive ? 1.0f : 0.0f, FADE_SECONDS).SetEase(engine::Ease::Linear);
}

}  // namespace isle::ui
