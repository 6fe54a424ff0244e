// Reading bus payload elements as the quests count them: a number from an int or from its decimal text.
#pragma once
#include <optional>
#include <string>

#include "frame/message.h"

namespace isle::quests {

// Element i converted to text and parsed as a decimal integer; none when absent or not a number.
std::optional<int> MessageInt(const frame::Message& message, size_t i);
// Element i as text (ints in decimal); none when absent or of another kind.
std::optional<std::string> MessageText(const frame::Message& message, size_t i);
// Element i is a text equal to `id`.
bool MessageIdIs(const frame::Message& message, size_t i, const std::string& id);

}  // namespace isle::quests
