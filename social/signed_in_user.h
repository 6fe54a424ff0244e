// Who is signed in, as the social operations ask it.
#pragma once
#include <optional>
#include <string>

namespace isle::social {

// The signed-in cloud user's id; none when nobody is signed in.
std::optional<std::string> SignedInUserId();

}  // namespace isle::social
