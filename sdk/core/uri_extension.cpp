// URI operations shared by the request description, the request log and the configuration call.
#include "sdk/core/uri_extension.h"

#include <cctype>
#include <charconv>

namespace isle::sdk {
namespace {

// Splits urls into scheme, host, port, path, query and fragment, and reads, encodes and builds
// query strings. Uri::Parse takes http and https only; ParseAbsolute hands those two schemes to it
// and splits every other scheme itself. Query reads go through ParseAbsolute, so they also work on
// custom schemes, while base urls come from Parse. The parsed pieces stay percent-encoded, and
// GetQueryParamValue decodes names and values only after splitting, so an encoded "&" or "="
// cannot break a pair. No state is kept between calls.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which lets PercentDecode
// tell a broken escape from a real one.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Uri> Uri::Parse(std::string_view text) {
    Uri uri;
    auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
    uri.scheme = Lower(text.substr(0, schemeEnd));
    if (uri.scheme != "http" && uri.scheme != "https") return std::nullopt;
    std::string_view rest = text.substr(schemeEnd + 3);
    auto authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no user info in our urls
    // From here `authority` is narrowed to the ":port" part, or to nothing, while `host` takes the
    // rest.
    std::string_view host = authority;
    // Colons inside the brackets belong to an IPv6 address, so the port is looked for only after
    // "]": "[::1]:80" gives host "[::1]", brackets kept, and port 80.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            authority = after;
        } else {
            authority = {};
        }
    } else {
        auto colon = authority.rfind(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            authority = authority.substr(colon);
        } else {
            authority = {};
        }
    }
    if (!authority.empty()) {  // ":port"
        std::string_view digits = authority.substr(1);
        int port = 0;
        // from_chars stops at the first character that is not part of a number, so `p` must reach
        // the end: "80x" stops after "80" and is refused. A number too large for int comes back as
        // an error in `ec`.
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || port <= 0 || port > 65535) {
            return std::nullopt;
        }
        uri.port = port;
    }
    if (host.empty()) return std::nullopt;
    for (char c : host) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '\\') return std::nullopt;
    }
    uri.host = Lower(host);
    // The fragment is cut off before the query is looked for, because a "?" after "#" belongs to
    // the fragment: "/a#b?c" has no query.
    auto hash = rest.find('#');
    if (hash != std::string_view::npos) {
        uri.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    auto q = rest.find('?');
    if (q != std::string_view::npos) {
        uri.query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    uri.path = rest.empty() ? "/" : std::string(rest);
    return uri;
}

std::optional<Uri> Uri::ParseAbsolute(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    for (char c : text.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    const std::string scheme = Lower(text.substr(0, colon));
    // "http:" without "//" is refused too, since Parse insists on "://".
    if (scheme == "http" || scheme == "https") return Parse(text);
    // For other schemes a blank anywhere refuses the text, whereas Parse checks the host alone.
    for (char c : text)
        if (std::isspace(static_cast<unsigned char>(c))) return std::nullopt;
    Uri uri;
    uri.scheme = scheme;
    std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        auto authorityEnd = rest.find_first_of("/?#");
        uri.host = Lower(rest.substr(0, authorityEnd));
        rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    }
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        uri.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        uri.query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    uri.path = std::string(rest);
    return uri;
}

// The first parameter whose decoded name matches wins. A name without "=" gives an empty string
// and a missing one gives nullopt, so callers can tell the two apart.
std::optional<std::string> UriExtension::GetQueryParamValue(std::string_view uri, std::string_view queryParam) {
    std::string query = GetQuery(uri);
    std::string_view q = query;
    while (!q.empty()) {
        auto amp = q.find('&');
        std::string_view pair = q.substr(0, amp);
        q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
        auto eq = pair.find('=');
        std::string name = PercentDecode(pair.substr(0, eq));
        if (name == queryParam) {
            return eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
        }
    }
    return std::nullopt;
}

std::string UriExtension::GetQuery(std::string_view uri) {
    auto parsed = Uri::ParseAbsolute(uri);
    return parsed ? parsed->query : std::string();
}

// Keeps scheme, host and path; port, query and fragment are left out. Empty when Parse refuses the
// url.
std::string UriExtension::GetBaseUrl(std::string_view uri) {
    auto parsed = Uri::Parse(uri);
    if (!parsed) return std::string();
    return parsed->scheme + "://" + parsed->host + parsed->path;
}

std::string UriExtension::PercentEncode(std::string_view text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned char so that a byte above 127 is not negative, which would spoil both
    // isalnum and the index into HEX.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

std::string UriExtension::PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // For "%2B" this is 2 * 16 + 11 = 43, a "+".
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            // Both digits are skipped, so decoded output is never decoded a second time: "%2541"
            // gives "%41".
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string UriExtension::BuildQuery(const std::vector<std::pair<std::string, std::string>>& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        // The "?" comes only with the first pair, so an empty list gives an empty string and can
        // be appended to a url as it is.
        out += out.empty() ? "?" : "&";
        out += PercentEncode(name) + "=" + PercentEncode(value);
    }
    return out;
}

}  // namespace isle::sdk
