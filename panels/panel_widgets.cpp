// Widget helpers of the panel templates.
#include "panels/panel_widgets.h"

namespace isle::panels {

engine::GameObject* MakeNode(engine::GameObject* parent, const std::string& name, engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->sizeDelta = size;
    return go;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name) {
    return MakeNode(parent, name)->AddComponent<engine::Text>();
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, engine::Vec2 size, float fontSize) {
    auto* text = MakeNode(parent, name, size)->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    return text;
}

void Stretch(engine::GameObject& go) {
    auto* rt = go.GetComponent<engine::RectTransform>();
    if (!rt) rt = go.AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
}

engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec2 size) {
    return MakeNode(parent, name, size)->AddComponent<engine::Image>();
}

}  // namespace isle::panels

#include "frame/manager_container.h"

namespace isle::panels {
void Subscribe(frame::IMessageHandle* handler, std::initializer_list<frame::QenMessageType> types, bool on) {
    auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
    if (!mm) return;
    for (auto t : types) {
        if (on) mm->AddSubscriber(t, handler);
        else mm->RemoveSubscriber(t, handler);
    }
}
}  // namespace isle::panels
