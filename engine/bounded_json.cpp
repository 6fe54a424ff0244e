// One pass over the text with a stack no deeper than the limit: strings are skipped whole, commas and
// first members counted per container.
#include "engine/bounded_json.h"

#include <vector>

namespace isle::engine {

template <>
nlohmann::json ParseJsonText<nlohmann::json>(std::string_view text, bool allowExceptions) {
    // The null argument is the parser callback, unused here. With exceptions off, malformed text
    // gives a discarded value instead of a throw.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, allowExceptions);
}

template <>
nlohmann::ordered_json ParseJsonText<nlohmann::ordered_json>(std::string_view text, bool allowExceptions) {
    return nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, allowExceptions);
}

// A value is counted either as its container's first member or at the comma before it. In
// `{"a":[1,2]}` the object makes 1, the key `"a"` stands for its list and makes 2, the number 1
// makes 3 and the comma makes 4.
std::string JsonLimitExceeded(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        return "the text has " + std::to_string(text.size()) + " bytes, more than " + std::to_string(limits.maxBytes);
    }
    struct Level {
        bool object = false;
        bool nonEmpty = false;
        size_t members = 0;
    };
    std::vector<Level> stack;
    // The opening that breaks the depth limit is still pushed before the function returns, hence
    // one slot more than maxDepth.
    stack.reserve(limits.maxDepth + 1);
    size_t values = 0;
    bool rootSeen = false;
    auto firstMember = [&]() -> std::string {
        if (stack.empty()) {
            // Called for every character of a bare number or word, so `42` arrives here twice and
            // must count once.
            if (!rootSeen) ++values;
            rootSeen = true;
            return {};
        }
        Level& top = stack.back();
        // Later characters of a number, and an object's value after its key, end here without
        // being counted again.
        if (top.nonEmpty) return {};
        top.nonEmpty = true;
        top.members = 1;
        if (++values > limits.maxValues) return "more than " + std::to_string(limits.maxValues) + " values";
        return {};
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string why;
        switch (c) {
            case '"':
                why = firstMember();
                // A backslash skips the character after it, so an escaped quote does not end the
                // string. An unclosed string simply runs to the end of the text.
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] == '\\') ++i;
                }
                break;
            case '[':
            case '{':
                // Must run before the push, while the top of the stack is still the parent that
                // this container belongs to.
                why = firstMember();
                if (why.empty() && stack.size() >= limits.maxDepth) {
                    why = "nesting deeper than " + std::to_string(limits.maxDepth);
                }
                stack.push_back(Level{c == '{'});
                break;
            case ']':
            case '}':
                if (!stack.empty()) stack.pop_back();
                break;
            case ',':
                if (stack.empty()) break;
                // The first member set this to 1, so each comma brings it to the true count: with
                // a limit of 2 keys, the second comma makes 3 and refuses. Arrays skip the key
                // limit but still add to the values.
                ++stack.back().members;
                if (stack.back().object && stack.back().members > limits.maxKeys) {
                    why = "an object has more than " + std::to_string(limits.maxKeys) + " keys";
                } else if (++values > limits.maxValues) {
                    why = "more than " + std::to_string(limits.maxValues) + " values";
                }
                break;
            case ' ':
            case '\t':
            case '\n':
            case '\r':
            case ':':
                break;
            default:
                why = firstMember();
                break;
        }
        if (!why.empty()) return why;
    }
    return {};
}

}  // namespace isle::engine
