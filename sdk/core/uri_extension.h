// URI parsing, query reads and percent-encoding for the SDK's request urls.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace isle::sdk {

struct Uri {
    std::string scheme;  // lower case
    std::string host;    // lower case
    int port = 0;        // 0 when the url names none
    std::string path;    // "/" at least
    std::string query;   // without "?"
    std::string fragment;

    // Absolute http or https urls only.
    static std::optional<Uri> Parse(std::string_view text);
    // Any absolute URI ("isle://open?ref=1", "mailto:a@b"): a scheme, then whatever follows, split
    // into query and fragment; host and port are read only for http and https.
    static std::optional<Uri> ParseAbsolute(std::string_view text);
};

struct UriExtension {
    static std::optional<std::string> GetQueryParamValue(std::string_view uri, std::string_view queryParam);
    static std::string GetQuery(std::string_view uri);
    static std::string GetBaseUrl(std::string_view uri);

    // RFC 3986 unreserved characters stay, every other byte becomes %XX.
    static std::string PercentEncode(std::string_view text);
    // "+" reads as a space; a broken escape is kept as it stands.
    static std::string PercentDecode(std::string_view text);
    // "?a=1&b=2" with every name and value percent-encoded.
    static std::string BuildQuery(const std::vector<std::pair<std::string, std::string>>& params);
};

}  // namespace isle::sdk
