// What the kinds do alike: count the mining achievement, announce OnMiningResource, ask for a save
// with the island, find the skin's sorting-group child the camera aims at, and reach the build and
// upgrade panel.
#pragma once
#include <initializer_list>
#include <string>

#include "frame/qen_message_type.h"
#include "world/map_objects/building_object.h"

namespace isle::world {

void RaiseMiningResource(const std::string& countedId);
void SendMiningResource(const std::string& countedId);
void SaveWithIsland();
// The child carrying the sorting group, inactive ones included; the building itself without one.
engine::GameObject& SortingGroupChild(BuildingObject& building);
bool IsUpgradeHouseUIOpen();
void OpenUpgradeHouseUI(const std::string& id);
// The current skin plays the animation (IDLE or WORKING), when there is one.
void PlaySkin(BuildingObject& building, const char* anim);
// Subscribes the handler to the bus for these types once each (on), or unsubscribes it.
void Listen(frame::IMessageHandle* handler, std::initializer_list<frame::QenMessageType> types, bool on);
// A child named by a template field; none for an empty name or a missing child.
engine::GameObject* NamedChild(engine::GameObject& root, const std::string& name);

}  // namespace isle::world
