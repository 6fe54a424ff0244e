/*
 * Reads single elements of a bus message whose sender may have stored a number as text, int or
 * int64.
 */
#include "quests/message_values.h"

#include "frame/utils.h"

namespace isle::quests {

std::optional<std::string> MessageText(const frame::Message& message, size_t i) {
    if (auto* s = message.Get<std::string>(i)) return *s;
    if (auto* n = message.Get<int>(i)) return std::to_string(*n);
    if (auto* n = message.Get<int64_t>(i)) return std::to_string(*n);
    return std::nullopt;
}

std::optional<int> MessageInt(const frame::Message& message, size_t i) {
    if (auto* n = message.Get<int>(i)) return *n;
    // An int64 takes the detour through text: 7 becomes "7" and is parsed back.
    auto text = MessageText(message, i);
    if (!text) return std::nullopt;
    return frame::Utils::TryParseInt(*text);
}

bool MessageIdIs(const frame::Message& message, size_t i, const std::string& id) {
    // Nothing is converted here, so an int 5 does not match the id "5".
    auto* s = message.Get<std::string>(i);
    return s && *s == id;
}

}  // namespace isle::quests
