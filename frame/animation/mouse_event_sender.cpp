// Pointer event forwarding.
#include "frame/animation/mouse_event_sender.h"

#include "engine/touch_input_gate.h"

namespace isle::frame {

void MouseEventSender::OnMouseUpAsButton() {
    const auto& gate = engine::TouchInputGate::Current();
    // Both conditions are read at release time, so a long hold or a release over UI invokes
    // nothing.
    if (gate.IsClick() && !gate.IsPointerOverUI()) onMouseUpAsButton.Invoke();
}

}  // namespace isle::frame
