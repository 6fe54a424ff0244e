// Small behaviours of buttons: a click sound, a delay before the button can be used, a one-time press,
// and a button that is usable again whenever it shows.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class ButtonAudioClick : public engine::Clonable<ButtonAudioClick> {
public:
    std::string clickClip;
    void Start() override;
    void ReadFields(const nlohmann::json& f) override;
};

// Every time it shows, the button waits `delay` seconds of real time before it can be used, so that a
// tap meant for what was there before does not land on it.
class ButtonDelayClick : public engine::Clonable<ButtonDelayClick> {
public:
    float delay = 0.5f;
    void OnEnable() override;
    void ReadFields(const nlohmann::json& f) override;
};

// Usable once per showing; a used button keeps its normal look.
class ButtonOneTimeClick : public engine::Clonable<ButtonOneTimeClick> {
public:
    void Awake() override;
    void OnEnable() override;
};

class InteractableButtonOnEnable : public engine::Clonable<InteractableButtonOnEnable> {
public:
    void OnEnable() override;
};

}  // namespace isle::frame
