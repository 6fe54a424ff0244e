/*
 * Finds widgets by path in the current runtime and writes lines to them. Something missing is
 * logged under the caller's name and nothing is thrown, so a sample runs on with an incomplete
 * scene.
 */
#include "sdk/samples/sample_ui.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::sdk::samples {

void BindButton(const std::string& owner, const std::string& path, std::function<void()> action) {
    // An empty path, such as a field that was never filled, skips the search and ends in the same
    // error log.
    auto* go = path.empty() ? nullptr : engine::Runtime::Current().FindGameObject(path);
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error(owner, "no button at '" + path + "'");
        return;
    }
    button->onClick.AddListener(std::move(action));
}

engine::Ref<engine::Text> FindText(const std::string& owner, const std::string& path) {
    auto* go = path.empty() ? nullptr : engine::Runtime::Current().FindGameObject(path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text) engine::Log::Error(owner, "no text at '" + path + "'");
    return text;
}

void ShowLine(const std::string& owner, const engine::Ref<engine::Text>& text, const std::string& line) {
    // Lines pile up: "a" and then "b" leave "a\nb", and the first gets no newline before it.
    if (auto* t = text.get()) t->SetText(t->text.empty() ? line : t->text + "\n" + line);
    engine::Log::Info(owner, line);
}

}  // namespace isle::sdk::samples
