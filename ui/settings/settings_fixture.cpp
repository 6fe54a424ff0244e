// Compiled once for every test program that uses the fixture, not once per test source.
#include "ui/settings/settings_fixture.h"

namespace isle::ui::testing {

// The order matters: the layers are installed and started first, then the UI root is built, and
// last the hooks are filled with fakes. The fakes capture this and read the fixture's fields when
// called, so a test can change a field halfway and the next call sees it.
SettingsFixture::SettingsFixture() {
    frame::InstallFrame(rt);
    data::InstallData(rt);
    world::InstallWorld(rt);
    InstallUi(rt);
    Start();
    uiRoot = engine::GameObject::Create("UIRoot");
    // Inactive while it is assembled, so that the holder's popup list is filled before the object
    // is switched on.
    uiRoot->SetActive(false);
    uiRoot->AddComponent<engine::RectTransform>();
    uiRoot->AddComponent<engine::CanvasGroup>();
    uiRoot->AddComponent<UIHolder>()->popups = {Notify::TEMPLATE_KEY};  // the toast, as the islands list it
    uiRoot->SetActive(true);
    frame::UIHolder::Get().root = uiRoot;
    frame::UIHolder::Get().itemPropCanvasOverlay = engine::GameObject::Create("Overlay", uiRoot);
    // Comes after InstallUi() so that it replaces the template assigned there.
    PanelAvatar::AssignPrefab([](engine::GameObject* p) { return PanelAvatar::BuildTemplate(p, 4); });

    // Makes a hook that only notes its name. It keeps the bare pointer, so pass string literals,
    // which outlive the hook.
    auto record = [this](const char* what) { return [this, what] { calls.push_back(what); }; };
    auto& s = SettingsServices::Get();
    s.HasCurrentUser = [this] { return signedIn; };
    s.UserId = [this] { return userId; };
    s.LogOut = record("LogOut");
    s.OpenTransactionOverlay = record("OpenTransactionOverlay");
    s.ManualDataSync = record("ManualDataSync");
    s.LoginWithFaceBook = record("LoginWithFaceBook");
    s.LoginWithGoogle = record("LoginWithGoogle");
    s.LoginWithAppleIdAndFirebase = record("LoginWithAppleIdAndFirebase");
    s.DeleteAccount = record("DeleteAccount");
    s.LogInAppRating = [this](const std::string& r) { calls.push_back("LogInAppRating " + r); };
    s.LogAdsFullShow = [this](const std::string& p) { calls.push_back("LogAdsFullShow " + p); };
    // An empty optional stands for no photo; GoogleProfilePicture stays unset.
    s.FacebookProfilePicture = [this]() -> std::optional<engine::Sprite> {
        if (!facebookPhoto) return std::nullopt;
        return engine::Sprite{"fb_photo", {}};
    };
    s.isVisitorMode = [this] { return visiting; };
    s.GetVisitedFriendProfile = [this] { return visited; };
    s.GetVisitedUserId = [this] { return visitedUserId; };
    s.GetDisplayName = [this] {
        if (!visited) return std::string("Unknown User");
        // An unnamed player is shown by the first six characters of the id: "abcdef123" gives
        // "Playerabcdef". A shorter id is used whole.
        return visited->username.empty() ? "Player" + visited->userId.substr(0, 6) : visited->username;
    };
    s.currentUserLikes = [this] { return likes; };
    s.GetFollowerCount = [this] { return followers; };
    s.GetVisitedFriendFollowerCount = [this] { return visitedFollowers; };
    s.FriendIconHasNotification = [this] { return friendNews; };
    s.MailBoxHasNotification = [this] { return mailNews; };
    s.OnClickAddGem = record("OnClickAddGem");

    auto& links = data::DataLinks::Get();
    links.isFullyAuthenticated = [this] { return fullyAuthenticated; };
    links.postData = [this](bool all, bool user) {
        // Spelled out so that both arguments can be compared in one string, such as "PostData true
        // true".
        calls.push_back(std::string("PostData ") + (all ? "true" : "false") + " " + (user ? "true" : "false"));
    };
    frame::ToviController::Get().setUserProperty = [this](int preset, const std::string& value) {
        calls.push_back("property " + std::to_string(preset) + " " + value);
    };
    for (auto t : {frame::QenMessageType::OnChangeName, frame::QenMessageType::OnChangeAvatar,
                   frame::QenMessageType::OnChangeLanguage})
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(t, &bus);
    // Drops what the set-up itself may have sent, so a test sees only its own messages.
    bus.Take();
}

std::string SettingsFixture::ToastText() {
    Notify* n = Notify::Instance();
    // Each step guards the next: the toast must exist, be active and have its label before the
    // text is read.
    return n && n->gameObject().activeSelf() && n->conten ? n->conten->text : std::string();
}

}  // namespace isle::ui::testing
