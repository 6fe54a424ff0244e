// The .NET binary serialisation (MS-NRBF) of one string, as the ad counts and the cross-promotion cache
// are kept on disk: header record, one string record, message end. A reader stops at the end record.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace isle::shop {

std::string WriteNrbfString(std::string_view value);
// The string of the stream; none, with the reason in `why`, when the bytes are not such a stream.
std::optional<std::string> ReadNrbfString(std::string_view bytes, std::string* why = nullptr);

}  // namespace isle::shop
