/*
 * Asks the authentication links for the current user, folding an unset hook and an empty id into
 * none.
 */
#include "social/signed_in_user.h"

#include "cloud/cloud_links.h"

namespace isle::social {

std::optional<std::string> SignedInUserId() {
    auto& links = cloud::AuthenticationLinks::Get();
    if (!links.CurrentUserId) return std::nullopt;
    auto id = links.CurrentUserId();
    if (id && id->empty()) return std::nullopt;
    return id;
}

}  // namespace isle::social
