// What the stall's two bubbles (a sale row's and a collection cell's) share: how they open over the
// pressed widget, close a frame later, send the player to a source of the fish, and which touches
// leave them open.
#pragma once
#include <initializer_list>
#include <string>

#include "engine/game_object.h"
#include "engine/task.h"

namespace isle::panels {

// Places `bubble` beside the point (x, y) and scales its body in; `pendingClose` (a close still to
// run) is stopped first, so a bubble reopened at once stays open.
void OpenFishBubble(engine::Component& bubble, engine::GameObject* body, float x, float y, engine::TaskId& pendingClose);
// On the next frame scales the body out and hides it.
void CloseFishBubble(engine::Component& bubble, const engine::Ref<engine::GameObject>& body, engine::TaskId& pendingClose);
// Shows the player a source of the fish, hides the body at once and closes the stall on the next frame.
void FindFishSource(engine::Component& bubble, const std::string& id, const engine::Ref<engine::GameObject>& body);
// The pressed row or cell pops back to its size.
void PopFishWidget(engine::GameObject& widget);
// Whether this frame's new touch should close an open bubble: it lies over none of `keepers`.
bool TouchClosesFishBubble(const engine::Ref<engine::GameObject>& body, std::initializer_list<engine::GameObject*> keepers);

}  // namespace isle::panels
