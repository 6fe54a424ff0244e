// The headers nearly every source pulls, parsed once per build and flag set instead of once per source.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/json_record.h"
#include "engine/json_text.h"
#include "engine/runtime.h"
