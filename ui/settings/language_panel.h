// The language choice among the string table's locales, and the HUD behaviour that hides an object
// when a tutorial opens.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

class LanguagePanel : public frame::BasePopup<LanguagePanel> {
public:
    engine::Ref<engine::GameObject> popup;
    std::vector<std::string> languages;                // locale names offered, in order
    std::vector<engine::Ref<engine::GameObject>> toggles;  // row i: its first child holds the toggle of languages[i]
    std::map<std::string, engine::Ref<engine::Toggle>> items;
    std::string currentLanguage;
    std::string appearClip = "sfx_popup";

    void Initialize() override;
    void Show();
    void OnClickChangeLanguage(const std::string& language);
    void OnClickOK();
    void OnClickClose();
    // The stored choice, else the string table's selected locale.
    static std::string GetCurrentLanguageCode();

    // One row per available locale of the string table.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void Tick();
};

class HideOnOpenTut : public engine::Clonable<HideOnOpenTut>, public frame::IMessageHandle {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
};

}  // namespace isle::ui
