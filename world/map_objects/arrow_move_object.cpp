// The hold arrow.
#include "world/map_objects/arrow_move_object.h"

#include "engine/skeleton_graphic.h"

namespace isle::world {

void ArrowMoveObject::OnRegistration() { gameObject().SetActive(false); }

void ArrowMoveObject::Show(engine::Vec3 position) {
    engine::GameObject& go = gameObject();
    // Stops a running growth first, so that it cannot go on scaling the arrow during the new one.
    scaleTween_.Kill();
    // An arrow without a skeleton is still shown, just without the animation.
    if (auto* anim = go.GetComponentInChildren<engine::SkeletonAnimation>(true)) anim->SetAnimation(0, ANIMATION, false);
    go.transform().SetPosition(position);
    go.SetActive(true);
    go.transform().localScale = {SHOW_FROM_SCALE, SHOW_FROM_SCALE, 0};
    scaleTween_ = engine::Tweens::Scale(go, SHOW_SCALE, SHOW_SECONDS);
}

void ArrowMoveObject::Hide() {
    // Ends the growth so it does not run on while hidden.
    scaleTween_.Kill();
    gameObject().SetActive(false);
}

}  // namespace isle::world
