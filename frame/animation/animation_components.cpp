// Type names of the animation components for scene and template documents.
#include "frame/animation/animation_components.h"

#include "engine/scene.h"
#include "frame/animation/adjust_spine_height.h"
#include "frame/animation/corner_arrows_controller.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/animation/mouse_event_sender.h"
#include "frame/animation/spine_disabler_on_invisible.h"
#include "frame/animation/spine_graphic_animation_controller.h"

namespace isle::frame {

// Ties each animation component class to the type name by which scene and template documents refer
// to it. The names are plain strings that the compiler cannot check against those documents, so
// changing one here means changing the documents too. Registration has to come before a document
// using these names is loaded.
void RegisterAnimationComponents() {
    engine::ComponentRegistry::Register<MecanimAnimationController>("MecanimAnimationController");
    engine::ComponentRegistry::Register<SpineGraphicAnimationController>("SpineGraphicAnimationController");
    engine::ComponentRegistry::Register<SpineDisablerOnInvisible>("SpineDisablerOnInvisible");
    engine::ComponentRegistry::Register<AdjustSpineHeight>("AdjustSpineHeight");
    engine::ComponentRegistry::Register<MouseEventSender>("MouseEventSender");
    engine::ComponentRegistry::Register<CornerArrowsController>("CornerArrowsController");
}

}  // namespace isle::frame
