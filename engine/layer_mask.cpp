/*
 * Translates between layer names and indices through one table of 32 names kept as a service of
 * the current runtime, so a renamed layer changes only that runtime. Masks are built from the same
 * look-up.
 */
#include "engine/layer_mask.h"

#include <array>

#include "engine/runtime.h"

namespace isle::engine {

namespace {
// The engine's built-in layers and the game's own, as the scenes name them.
struct LayerNames {
    std::array<std::string, LayerMask::LAYER_COUNT> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water",
                                                          "UI", "", "", "Background", "Cloud", "Mineral"};
};
LayerNames& Names() { return Runtime::Current().Get<LayerNames>(); }
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Free slots hold an empty string, so without this check an empty name would match index 3,
    // the first free one.
    if (name.empty()) return -1;
    const auto& names = Names().names;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Names().names[layer];
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    unsigned mask = 0;
    // With the starting names, {"Water", "UI"} gives 1 << 4 | 1 << 5 = 48.
    for (const auto& n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= LAYER_COUNT) return false;
    Names().names[layer] = name;
    return true;
}

}  // namespace isle::engine
