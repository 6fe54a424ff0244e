// DecorArea: the decorations that gate a zone without a bridge. Open once tutorials were skipped or
// when its flag is set; the gate decoration's level rule comes with the decorations.
#pragma once
#include <vector>

#include "engine/ref.h"
#include "world/map_objects/decoration.h"

namespace isle::world {

class DecorArea : public engine::Component {
public:
    int zoneId = 0;
    std::vector<engine::Ref<Decoration>> decorations;
    engine::Ref<Decoration> gate;
    bool isUnlocked = false;

    virtual bool IsUnlock();
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world
