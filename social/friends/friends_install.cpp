/*
 * Connects the friends feature to the rest of the game: it registers the icon component, gives
 * FriendUI its template builder and fills the hooks that quests and settings call.
 */
#include "social/friends/friends_install.h"

#include "engine/runtime.h"
#include "engine/scene.h"
#include "quests/quest_links.h"
#include "social/friends/friend_icon.h"
#include "social/friends/friend_ui.h"
#include "ui/settings/settings_services.h"

namespace isle::social {

namespace {
FriendIcon* HudFriendIcon() { return engine::Runtime::Current().FindObjectOfType<FriendIcon>(true); }
}  // namespace

void InstallFriends() {
    engine::ComponentRegistry::Register<FriendIcon>("FriendIcon");
    FriendUI::AssignPrefab(&FriendUI::BuildTemplate);
    quests::QuestLinks::Get().EnableFriendIcon = [] {
        // Looked up on each call, so an icon created later is still found.
        if (auto* icon = HudFriendIcon()) icon->EnableFriendIcon();
    };
    ui::SettingsServices::Get().FriendIconHasNotification = [] {
        auto* icon = HudFriendIcon();
        // No icon counts as no notification.
        return icon && icon->HasNotification();
    };
}

}  // namespace isle::social
