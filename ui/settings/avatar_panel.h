// Avatars: the HUD button showing the current choice (or a visited player's), the picker panel and
// its tiles. Index 0 is the social photo, 1 and up the pictures "avatar_<index>".
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

struct AvatarIcon {
    // The picture key of an avatar id as other players' records carry it: "avatar_<n>" for a plain
    // non-negative number other than 0, else "avatar_1" (an id is never used as a path).
    static std::string KeyOf(const std::string& avatarId);
    // Requests the icon and puts it on `image` when it arrives.
    static void Load(engine::Image& image, const std::string& key);
};

class AvatarElement : public engine::Clonable<AvatarElement>, public frame::IMessageHandle {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> highlight, tick;
    int index = 0;
    std::function<void(int)> onClick;

    void Init(int index, std::function<void(int)> onClick);
    void UpdateAvatar();
    void OnClickSelected();
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
};

class PanelAvatar : public frame::BasePopup<PanelAvatar> {
public:
    engine::Ref<engine::GameObject> popup;
    std::vector<engine::Ref<AvatarElement>> elements;

    void Initialize() override;
    void Show();
    void OnClickClose();
    void SelectAvatar(int index);

    // `pictures` numbered tiles after the photo tile.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent, int pictures = 8);
};

// The HUD's avatar button.
class SetAvatar : public engine::Clonable<SetAvatar>, public frame::IMessageHandle {
public:
    engine::Ref<engine::Image> avatarIcon;
    engine::Ref<engine::GameObject> iconEdit;

    void Start() override;
    void OnDestroy() override;
    void UpdateAvatar();
    void OnClickOpenAvatarPanel();
    void Handle(const frame::Message& message) override;

private:
    bool subscribed_ = false;
};

}  // namespace isle::ui
