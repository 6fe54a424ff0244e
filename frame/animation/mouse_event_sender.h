// MouseEventSender: forwards the pointer events of its object's collider to events set up by its
// template. A release counts as a button press only for a tap with no UI under the pointer.
#pragma once
#include "engine/input.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class MouseEventSender : public engine::Clonable<MouseEventSender>, public engine::IMouseHandler {
public:
    engine::UiEvent<> onMouseOver, onMouseUp, onMouseDrag, onMouseDown, onMouseEnter, onMouseExit, onMouseUpAsButton;

    void OnMouseOver() override { onMouseOver.Invoke(); }
    void OnMouseUp() override { onMouseUp.Invoke(); }
    void OnMouseDrag() override { onMouseDrag.Invoke(); }
    void OnMouseDown() override { onMouseDown.Invoke(); }
    void OnMouseEnter() override { onMouseEnter.Invoke(); }
    void OnMouseExit() override { onMouseExit.Invoke(); }
    void OnMouseUpAsButton() override;
};

}  // namespace isle::frame
