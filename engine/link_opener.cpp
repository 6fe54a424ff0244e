/*
 * Lets a link through only if it starts with a listed scheme, then records it and passes it to the
 * platform callback if one is set. Mail links are put together here and go through the same check.
 */
#include "engine/link_opener.h"

#include <cctype>

#include "engine/log.h"

namespace isle::engine {

namespace {
bool HasAllowedScheme(const std::string& url) {
    static constexpr const char* kSchemes[] = {"https://", "http://", "mailto:", "market://", "itms-apps://"};
    for (const char* scheme : kSchemes) {
        std::string s(scheme);
        if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) return true;
    }
    return false;
}
}  // namespace

bool LinkOpener::OpenURL(const std::string& url) {
    if (!HasAllowedScheme(url)) {
        Log::Warn("LinkOpener", "refused to open a link with an unknown scheme: " + url.substr(0, 64));
        return false;
    }
    opened_.push_back(url);
    if (platformOpen) platformOpen(url);
    return true;
}

bool LinkOpener::OpenMail(const std::string& to, const std::string& subject, const std::string& body) {
    return OpenURL("mailto:" + to + "?subject=" + EncodeComponent(subject) + "&body=" + EncodeComponent(body));
}

std::string LinkOpener::EncodeComponent(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes above 127 stay positive and c >> 4 stays within 0 to 15. '&' is 0x26 and
    // becomes "%26".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace isle::engine
