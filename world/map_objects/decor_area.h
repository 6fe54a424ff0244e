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
    // Opens or locks every decoration of the group, then the group.
    void SetUnlockDecoration(bool isUnlock);
    // "gate" and "decorations" name the decorations' objects; they are looked up on first use.
    void ReadFields(const nlohmann::json& fields) override;

private:
    void Resolve();
    std::string gateName_;
    std::vector<std::string> decorationNames_;
};

}  // namespace isle::world
