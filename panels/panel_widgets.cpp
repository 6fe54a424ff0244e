// Widget helpers of the panel templates.
#include "panels/panel_widgets.h"

namespace isle::panels {

// Makes and lays out the panels' UI objects, each helper building on a smaller one. MakeNode
// creates the child with its rectangle, MakeText and MakeImage add the widget to it, and
// MakePlate, MakeLabel and MakeIcon then set colour, tap handling and position. Stretch, Place and
// ShowPicture also work on an object made elsewhere, adding the component they need when it is
// missing. Subscribe stands apart: it joins a handler to the message bus or takes it off.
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
    // With the anchors on the parent's corners the size is counted as a difference from the
    // parent's, so zero means an exact fit.
    rt->sizeDelta = {0, 0};
}

engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec2 size) {
    return MakeNode(parent, name, size)->AddComponent<engine::Image>();
}

engine::Image* MakePlate(engine::GameObject* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                         engine::Color color) {
    auto* plate = MakeImage(parent, name, size);
    plate->color = color;
    plate->transform().localPosition = {at.x, at.y, 0};
    return plate;
}

engine::Image* ShowPicture(engine::GameObject& go, const std::string& key) {
    auto* image = go.GetComponent<engine::Image>();
    if (!image) image = go.AddComponent<engine::Image>();
    // The key "btnAds" gives the sprite "UI/Popup/btnAds"; with no key, an object named "BtnClose"
    // would ask for "UI/Popup/BtnClose".
    image->sprite = engine::Sprite{"UI/Popup/" + (key.empty() ? go.name : key), {}};
    return image;
}

void Place(engine::GameObject& go, engine::Vec2 at, engine::Vec2 size) {
    go.transform().localPosition = {at.x, at.y, go.transform().localPosition.z};
    // A size without two positive sides leaves the rectangle alone, so MakeLabel and MakeIcon can
    // move an object and keep the size it was made with.
    if (size.x <= 0 || size.y <= 0) return;
    auto* rt = go.GetComponent<engine::RectTransform>();
    if (!rt) rt = go.AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
}

engine::Text* MakeLabel(engine::GameObject* parent, const std::string& name, engine::Vec2 size, float fontSize, engine::Vec2 at) {
    auto* text = MakeText(parent, name, size, fontSize);
    text->raycastTarget = false;
    Place(text->gameObject(), at);
    return text;
}

engine::Image* MakeIcon(engine::GameObject* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at) {
    auto* image = MakeImage(parent, name, size);
    image->raycastTarget = false;
    Place(image->gameObject(), at);
    return image;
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
