// The start-up's part for the social layer: the follow manager in the container's groups, and every
// seam of the lower subsystems that it and the cloud follow operations answer.
#pragma once
#include "frame/manager_container.h"

namespace isle::social {

// With the splash scene's container, after the other subsystems have added their groups.
void InstallSocial(frame::ManagerContainer& container);

// The data start-up's follow step: the default friend, the caches, and for a fully authenticated
// player the read and merge of the cloud's lists.
void InitializeFollowDataFromLocal();

}  // namespace isle::social
