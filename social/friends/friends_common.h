// What the friends window, its lists and the search card share: the toasts they show and the visit they
// check against.
#pragma once
#include <string>

namespace isle::social {

class FollowController;

namespace friends {
// The translation of `key` as a toast.
void Toast(const std::string& key);
// A text as it stands, as a toast.
void ToastText(const std::string& text);
// Visitor mode is on and `userId` is the visited player.
bool IsVisiting(const FollowController& f, const std::string& userId);
// The follow manager's refusal as the player reads it: the limit's own message, else `failedKey` + ": " + why.
std::string FollowFailure(const std::string& failedKey, const std::string& error);
// "Player" + the id's first six characters for a player without a name.
std::string NameOrPlayer(const std::string& username, const std::string& userId);
}  // namespace friends

}  // namespace isle::social
