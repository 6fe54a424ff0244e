// Engine component names for documents.
#include "engine/engine_components.h"

#include "engine/camera.h"
#include "engine/child_state_machine.h"
#include "engine/collider.h"
#include "engine/grid_layout.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/tile_layer.h"
#include "engine/touch_camera.h"
#include "engine/ui_widgets.h"
#include "engine/video_player.h"

namespace isle::engine {

// Each string is the name documents use and is independent of the C++ type's name: renaming a
// class leaves documents readable, while changing a string here stops the old name from matching.
// A new component class needs its own line here or in RegisterUiComponents.
void RegisterEngineComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    // The name comes from the class's own constant, so it is not spelled a second time here.
    ComponentRegistry::Register<ChildStateMachine>(ChildStateMachine::TYPE_NAME);
    ComponentRegistry::Register<ChildState>("ChildState");
    ComponentRegistry::Register<GridLayout>("GridLayout");
    ComponentRegistry::Register<TileLayer>("TileLayer");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<PanZoomCamera>("PanZoomCamera");
    ComponentRegistry::Register<VideoPlayer>("VideoPlayer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SortingGroup>("SortingGroup");
    // The UI widgets register themselves there, so a caller needs only this one function.
    RegisterUiComponents();
}

}  // namespace isle::engine
