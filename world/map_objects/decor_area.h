// DecorArea: the decorations that gate a zone without a bridge. Open once tutorials were skipped;
// with a gate decoration, once the gate has reached its kind's highest level; else by its flag.
#pragma once
#include <string>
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
    // "gate" names the gate decoration's object; it is looked up on first use.
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string gateName_;
};

}  // namespace isle::world
