/*
 * Gives buttons a click sound, a delay before use, a single press per showing, or use again on
 * showing. Each behaviour looks up the button on its own object and leaves off when there is none;
 * click listeners are added once, in Start or Awake.
 */
#include "frame/ui_behaviours/button_helpers.h"

#include "engine/log.h"
#include "frame/manager_extension.h"
#include "frame/ui_behaviours/ui_behaviour_services.h"

namespace isle::frame {

void ButtonAudioClick::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warn("ButtonAudioClick", "no button on " + gameObject().name);
        return;
    }
    // The clip name is copied at Start, so a later change of clickClip is not heard, while PlaySfx
    // is looked up at each click.
    button->onClick.AddListener([clip = clickClip] {
        if (auto& play = UiBehaviourServices::Get().PlaySfx) play(clip);
    });
}

void ButtonAudioClick::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "clickClip", clickClip); }

void ButtonDelayClick::OnEnable() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    button->SetInteractable(false);
    // On the persistent host: the button must come back even if this object is hidden meanwhile.
    engine::Ref<engine::Button> ref(button);
    ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(this), [ref] {
        if (auto* b = ref.get()) b->SetInteractable(true);
    }, delay);
}

void ButtonDelayClick::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "delay", delay); }

void ButtonOneTimeClick::Awake() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    button->colors.disabledColor = engine::Color::White();
    engine::Ref<engine::Button> ref(button);
    // Added in Awake and not in OnEnable, which would add another listener at each showing;
    // OnEnable gives the press back.
    button->onClick.AddListener([ref] {
        if (auto* b = ref.get()) b->SetInteractable(false);
    });
}

void ButtonOneTimeClick::OnEnable() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->SetInteractable(true);
}

void InteractableButtonOnEnable::OnEnable() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->SetInteractable(true);
}

}  // namespace isle::frame
