// Shared initialisation and the bus access of the wrappers.
#include "data/wrappers/base_data_wrapper.h"

#include "data/save/data_controller.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"

namespace isle::data {
void BaseDataWrapper::Initialize(std::shared_ptr<GameData> data) {
    gameData = std::move(data);
    dc = DataController::Self();
}

void BaseDataWrapper::SendMessage(frame::Message message, float delay) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(std::move(message), delay);
}

}  // namespace isle::data
