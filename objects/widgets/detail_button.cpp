/*
 * Turns a tap on a detail panel's button into a call on the producer above it in the hierarchy.
 * The scene field read at load fixes which of two actions the button stands for, and the producer
 * is searched for anew on each tap, so the button stores no link to it.
 */
#include "objects/widgets/detail_button.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "objects/animal/animal.h"
#include "objects/crop/farm.h"
#include "objects/tree/tree.h"

namespace isle::objects {

void DetailButton::ReadFields(const nlohmann::json& fields) {
    std::string name = "skip";
    engine::ReadField(fields, "press", name);
    if (name != "skip" && name != "boost")
        engine::Log::Error(TYPE_NAME, "unknown press '" + name + "' of " + gameObject().Path() + ", taken as the skip");
    press = name == "boost" ? Press::Boost : Press::Skip;
}

void DetailButton::OnClick() {
    const bool skip = press == Press::Skip;
    // The search includes inactive parents and stops at the first kind found: plot, then tree,
    // then animal.
    if (auto* farm = gameObject().GetComponentInParent<Farm>(true)) {
        skip ? farm->OnClickComplete() : farm->OnUseFertilizer();
    } else if (auto* tree = gameObject().GetComponentInParent<Tree>(true)) {
        skip ? tree->OnClickComplete() : tree->OnUseFertilizer();
    } else if (auto* animal = gameObject().GetComponentInParent<Animal>(true)) {
        skip ? animal->OnClickComplete() : animal->OnUseProtein();
    } else {
        engine::Log::Error(TYPE_NAME, gameObject().Path() + " lies under no plot, tree or animal");
    }
}

engine::Vec3 DetailButton::GetRenderPosition() {
    engine::Vec3 p = transform().position();
    // Only the reported position is shifted, not the button: at y 3 it reports -1997.
    p.y -= IN_FRONT;
    return p;
}

}  // namespace isle::objects
