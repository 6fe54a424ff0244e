// JSON strings written into memory the caller sized (a mapped file, a buffer), byte for byte as
// AppendJsonString writes them.
#pragma once
#include <cstddef>
#include <string_view>

namespace isle::engine {

// The most bytes a quoted, escaped string of `size` bytes takes: a control byte becomes six.
constexpr size_t JsonStringBound(size_t size) { return 6 * size + 2; }
// The string written at `out`, which has room for JsonStringBound(s.size()) bytes; returns its end.
char* WriteJsonString(char* out, std::string_view s);

}  // namespace isle::engine
