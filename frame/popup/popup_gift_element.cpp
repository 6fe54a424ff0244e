// Reward tile.
#include "frame/popup/popup_gift_element.h"

#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/sprites/sprite_controller.h"

namespace isle::frame {
namespace {
// Keeps a reward tile's child references valid across cloning and fills the tile for one reward.
// The copy constructor records each child's path in the source tile, and Resolve turns these paths
// into the copy's own children on the first Init. Init then sets the amount and requests name and
// icon, whose callbacks compare id_ before writing.
template <class T>
std::optional<std::string> PathOf(const engine::GameObject& root, const engine::Ref<T>& part) {
    return part ? engine::PathBelow(root, part->gameObject()) : std::nullopt;
}
// The path is dropped even when no child is found, so the search runs once and the part stays
// empty.
template <class T>
void ResolvePart(engine::GameObject& root, std::optional<std::string>& path, engine::Ref<T>& part) {
    if (!path) return;
    engine::GameObject* go = engine::FindBelow(root, *path);
    part = go ? go->GetComponent<T>() : nullptr;
    path.reset();
}
}  // namespace

PopupGiftElement::PopupGiftElement(const PopupGiftElement& o)
    : Clonable(o),
      namePath_(PathOf(o.gameObject(), o.textName)),
      quantityPath_(PathOf(o.gameObject(), o.textQuantity)),
      iconPath_(PathOf(o.gameObject(), o.icon)) {
    // A copy must not hold the source tile's children, or it would write into that tile.
    textName.reset();
    textQuantity.reset();
    icon.reset();
}

// Does nothing on a second call or on a tile that was not cloned, since no paths are set.
void PopupGiftElement::Resolve() {
    ResolvePart(gameObject(), namePath_, textName);
    ResolvePart(gameObject(), quantityPath_, textQuantity);
    ResolvePart(gameObject(), iconPath_, icon);
}

void PopupGiftElement::Init(const std::string& id, int quantity) {
    // Comes first, because a fresh copy has no parts to write to yet.
    Resolve();
    id_ = id;
    // An amount of 3 reads "x3".
    if (auto* q = textQuantity.get()) q->SetText("x" + std::to_string(quantity));
    engine::Ref<PopupGiftElement> self(this);
    // A tile reused for another reward before its answers arrive keeps the newer reward's text and icon.
    GameUtils::GetTranslateTextAsync("name_" + id).OnCompleted([self, id](const std::string& text) {
        if (auto* e = self.get(); e && e->id_ == id)
            if (auto* t = e->textName.get()) t->SetText(text);
    });
    if (auto* sprites = ManagerContainer::GetManager<SpriteController>())
        sprites->GetIconSprite(id, [self, id](std::optional<engine::Sprite> s) {
            if (auto* e = self.get(); e && e->id_ == id)
                if (auto* img = e->icon.get()) img->SetSprite(std::move(s));
        });
}

PopupGiftElement* PopupGiftElement::Create(engine::GameObject* parent) {
    auto* go = engine::GameObject::Create("GiftElement", parent);
    go->AddComponent<engine::RectTransform>()->sizeDelta = {200, 240};
    auto* e = go->AddComponent<PopupGiftElement>();
    e->textName = engine::GameObject::Create("Name", go)->AddComponent<engine::Text>();
    e->textQuantity = engine::GameObject::Create("Quantity", go)->AddComponent<engine::Text>();
    e->icon = engine::GameObject::Create("Icon", go)->AddComponent<engine::Image>();
    return e;
}

}  // namespace isle::frame
