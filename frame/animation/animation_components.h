// Registers the animation components' type names.
#pragma once

namespace isle::frame {
void RegisterAnimationComponents();
}  // namespace isle::frame
