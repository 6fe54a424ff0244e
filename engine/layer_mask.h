// Named layers of one runtime (an object's `layer` is the index) and the masks built from the names.
#pragma once
#include <string>
#include <vector>

namespace isle::engine {

class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;
    // -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // The bits of the named layers; names no layer has are left out.
    static int GetMask(const std::vector<std::string>& names);
    // Names a free or existing layer index (0 to 31); false for an index out of range.
    static bool SetLayerName(int layer, const std::string& name);
};

}  // namespace isle::engine
