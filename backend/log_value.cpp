// Escaping of logged values.
#include "backend/log_value.h"

namespace isle::backend {

// Copies the text byte by byte into a new string, doubling each backslash so that an escape in the
// output always comes from the escaping.
std::string LogValue(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c >= 0x7f) {
                    out += "\\x";
                    // High half first: byte 0x1b gives 1 and 11, written as "\x1b".
                    out += HEX[c >> 4];
                    out += HEX[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

}  // namespace isle::backend
