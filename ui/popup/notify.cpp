/*
 * Shows a line of text in one reused panel that scales and fades in, waits, and goes out again.
 * Show resets the panel, starts two tweens and schedules Hide, which runs them backwards and
 * switches the object off. Both stop the old tweens before starting new ones, so a show and a hide
 * never animate against each other. The data layer gets here through the hook set by
 * LinkDataLayer.
 */
#include "ui/popup/notify.h"

#include "data/data_links.h"
#include "engine/log.h"
#include "frame/audio_manager.h"
#include "frame/manager_extension.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {
constexpr const char* CLS = "Notify";
}  // namespace

void Notify::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "popup", popupPath_);
    engine::ReadField(fields, "conten", textPath_);
    engine::ReadField(fields, "appearClip", appearClip);
}

std::unique_ptr<engine::Component> Notify::Clone() const {
    auto c = std::make_unique<Notify>();
    c->appearClip = appearClip;
    c->popupPath_ = popupPath_;
    c->textPath_ = textPath_;
    return c;
}

// Fills just the empty references, so Show can repeat it after Awake. A part that is not found
// stays null, and Show and Hide skip it.
void Notify::ResolveSceneFields() {
    if (!popup) popup = engine::FindBelow(gameObject(), popupPath_);
    if (!conten) conten = FindPart<engine::Text>(gameObject(), textPath_);
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
}

void Notify::StopAnimations() {
    scale_.Kill();
    fade_.Kill();
}

void Notify::Show(const std::string& text) {
    ResolveSceneFields();
    if (auto* audio = frame::ManagerExtension::GetManager<frame::AudioManager>(); audio && !appearClip.empty())
        audio->PlaySfx(appearClip);
    if (canvasGroup) canvasGroup->alpha = 0;
    if (popup) popup->transform().localScale = {SMALL_SCALE, SMALL_SCALE, 1};
    if (conten) conten->SetText(text);
    gameObject().SetActive(true);
    // A fade-out still running would switch the object off on completion, so it has to go before
    // the new tweens start.
    StopAnimations();
    if (popup) scale_ = engine::Tweens::Scale(*popup, engine::Vec3{1, 1, 1}, APPEAR_SECONDS).SetEase(engine::Ease::OutBack);
    if (canvasGroup) fade_ = FadeGroup(*canvasGroup, 1, APPEAR_SECONDS).SetEase(engine::Ease::OutQuad);
    // The stay counts from here and includes the 0.5 s of growing in. A pending hide of the same
    // name is replaced: shows at 0 and 1 s hide at 3 s, not 2.
    frame::ManagerExtension::InvokeUnique(this, HIDE_METHOD, STAY_SECONDS, [this] { Hide(); });
}

void Notify::Hide() {
    StopAnimations();
    if (popup)
        scale_ = engine::Tweens::Scale(*popup, engine::Vec3{SMALL_SCALE, SMALL_SCALE, 1}, HIDE_SECONDS)
                     .SetEase(engine::Ease::InBack);
    // The toast may be destroyed before the fade ends, so the callback holds a checked reference
    // instead of this.
    engine::Ref<engine::GameObject> self(&gameObject());
    auto deactivate = [self] {
        if (self) self->SetActive(false);
    };
    if (canvasGroup)
        fade_ = FadeGroup(*canvasGroup, 0, HIDE_SECONDS).SetEase(engine::Ease::OutQuad).OnComplete(deactivate);
    else
        deactivate();
}

void Notify::ShowText(const std::string& text) {
    if (Notify* n = Instance()) {
        n->Show(text);
        return;
    }
    engine::Log::Warn(CLS, "no toast to show: " + text);
}

void Notify::LinkDataLayer() { data::DataLinks::Get().NotifyShow = [](const std::string& text) { ShowText(text); }; }

engine::GameObject* Notify::BuildTemplate(engine::GameObject* parent) {
    auto* go = engine::GameObject::Create("Notify", parent);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::CanvasGroup>();
    // The names popup and text must match the default paths, or the toast finds neither part.
    auto* panel = engine::GameObject::Create("popup", go);
    panel->AddComponent<engine::RectTransform>();
    auto* label = engine::GameObject::Create("text", panel);
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<engine::Text>();
    go->AddComponent<Notify>();
    return go;
}

}  // namespace isle::ui
