// The hold arrow.
#include "world/map_objects/arrow_move_object.h"

namespace isle::world {

void ArrowMoveObject::OnRegistration() { gameObject().SetActive(false); }

void ArrowMoveObject::Show(engine::Vec3 position) {
    engine::GameObject& go = gameObject();
    scaleTween_.Kill();
    go.transform().SetPosition(position);
    go.SetActive(true);
    go.transform().localScale = {SHOW_FROM_SCALE, SHOW_FROM_SCALE, SHOW_FROM_SCALE};
    scaleTween_ = engine::Tweens::Scale(go, SHOW_SCALE, SHOW_SECONDS);
}

void ArrowMoveObject::Hide() {
    scaleTween_.Kill();
    gameObject().SetActive(false);
}

}  // namespace isle::world
