// What every sample shares: a button or text found by its object path in the scene document, and a
// line that is both shown and logged (headless, the log is where a reader sees it).
#pragma once
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::sdk::samples {

// Binds the button at `path` to `action`; a missing button is logged and left unbound.
void BindButton(const std::string& owner, const std::string& path, std::function<void()> action);
// The text widget at `path`, or none (logged).
engine::Ref<engine::Text> FindText(const std::string& owner, const std::string& path);
// Writes the line into the text (when it is there) and logs it under the owner's name.
void ShowLine(const std::string& owner, const engine::Ref<engine::Text>& text, const std::string& line);

}  // namespace isle::sdk::samples
