// SpineDisablerOnInvisible: switches a skeletal actor's renderer off while no camera sees it.
#pragma once
#include "engine/renderer.h"

namespace isle::frame {

class SpineDisablerOnInvisible : public engine::Clonable<SpineDisablerOnInvisible> {
public:
    engine::Ref<engine::Renderer> rend;

    void Awake() override { rend = gameObject().GetComponent<engine::Renderer>(); }
    void OnBecameVisible() override { SetRendering(true); }
    void OnBecameInvisible() override { SetRendering(false); }

private:
    void SetRendering(bool on) {
        if (auto* r = rend.get()) r->SetEnabled(on);
    }
};

}  // namespace isle::frame
