// The start-up's part for the follow rules, the live follow listener and the player lookup: the seams
// of the HUD and of the follow manager that they answer.
#pragma once

namespace isle::social {

// With the follow manager in the container's groups and isle-cloud connected.
void InstallLookupAndNotices();

}  // namespace isle::social
