// Shared initialisation and the bus access of the wrappers.
#include "data/wrappers/base_data_wrapper.h"

#include "frame/manager_container.h"
#include "frame/message_manager.h"

namespace isle::data {
namespace {
struct DataControllerLookup {
    std::function<DataController*()> find;
};
}  // namespace

void BaseDataWrapper::Initialize(std::shared_ptr<GameData> data) {
    gameData = std::move(data);
    auto& lookup = engine::Runtime::Current().Get<DataControllerLookup>();
    dc = lookup.find ? lookup.find() : nullptr;
}

void BaseDataWrapper::SetDataControllerLookup(std::function<DataController*()> lookup) {
    engine::Runtime::Current().Get<DataControllerLookup>().find = std::move(lookup);
}

void BaseDataWrapper::SendMessage(frame::Message message, float delay) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(std::move(message), delay);
}

}  // namespace isle::data
