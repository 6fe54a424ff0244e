// The friends window's template: the tab buttons along the plate's top, the two player lists with their
// cell, the social tab, and the search popup standing in front of the window when it opens.
#include "engine/animator.h"
#include "engine/ui_list_view.h"
#include "social/friends/friend_ui.h"
#include "social/search/search_popup.h"
#include "ui/settings/panel_motion.h"

namespace isle::social {

namespace {
using engine::GameObject;
using engine::Vec2;
using ui::AddButton;
using ui::AddChild;
using ui::AddLabel;
using ui::OnPanel;
using ui::Place;

// The height is four rows of 160, which is FriendScrollView::VISIBLE_ROWS. Changing the row height
// or the number of rows means changing this too.
constexpr Vec2 LIST_SIZE{780, 640};
constexpr float ROW = 160;

// Turns a method into a button handler. It holds a Ref and not the bare pointer, so a click after
// the component is gone does nothing.
template <class T>
std::function<void()> On(T* c, void (T::*fn)()) {
    return [ref = engine::Ref<T>(c), fn] {
        if (auto* p = ref.get()) (p->*fn)();
    };
}

// One row: avatar, name, level and decoration score, the visiting mark and the three buttons.
GameObject* Cell(GameObject& list) {
    auto* cell = GameObject::Create("Cell", &list);
    auto* rect = cell->AddComponent<engine::RectTransform>();
    // Anchor and pivot both sit at the top centre, so a cell's position is measured from the top
    // edge of its container.
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    // Gives 760 by 148: ten units free on either side, and a gap of 12 between rows that are 160
    // apart.
    rect->SetSize({LIST_SIZE.x - 20, ROW - 12});
    cell->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0.12f};
    cell->AddComponent<FriendElementController>();
    auto* avatar = AddChild<engine::Image>(*cell, "Avatar");
    // The picture doesn't take taps, so it can't block what lies under it.
    avatar->raycastTarget = false;
    Place(avatar->gameObject(), {120, 120}, {-300, 0});
    AddLabel(*cell, "TextName", {300, 56}, {-60, 30}, {}, 38);
    AddLabel(*cell, "TextLevel", {140, 48}, {-140, -36}, {}, 30);
    AddLabel(*cell, "TextDecor", {140, 48}, {10, -36}, {}, 30);
    AddLabel(*cell, "Visiting", {200, 60}, {250, 0}, "visiting", 32);
    // The handlers are empty on purpose, since each copy of the cell binds its own buttons in
    // Awake(). Visit and unfollow share one spot, and the visiting mark overlaps it, so showing
    // two of them together would draw one over the other.
    AddButton(*cell, "BtnVisit", [] {}, {150, 80}, {280, 0}, {}, "visit");
    AddButton(*cell, "BtnFollow", [] {}, {150, 80}, {120, 0}, {}, "follow");
    AddButton(*cell, "BtnUnfollow", [] {}, {150, 80}, {280, 0}, {}, "unfollow");
    // This cell is only the pattern that copies are made from, so it stays off itself.
    cell->SetActive(false);
    return cell;
}

// Builds the part both player tabs have in common; what only one of them needs, such as the count
// and the edit button, is added by BuildTemplate().
template <class Tab>
Tab* PlayerTab(GameObject& body, const std::string& name) {
    auto* tabObj = GameObject::Create(name, &body);
    Place(*tabObj, {820, 860}, {0, -60});
    auto* tab = tabObj->AddComponent<Tab>();
    tab->textTitile = AddLabel(*tabObj, "Title", {500, 70}, {0, 370}, {}, 48);
    auto* listObj = GameObject::Create("List", tabObj);
    Place(*listObj, LIST_SIZE, {0, -40});
    listObj->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.15f};
    auto* scroller = listObj->AddComponent<engine::Scroller>();
    scroller->scrollSensitivity = FriendScrollView::VISIBLE_ROWS;
    // The scroller's step, the list's cell size and the cell's own height all come from ROW and
    // must stay in step, or the rows drift from the scroll position.
    scroller->cellPixels = ROW;
    auto* list = listObj->AddComponent<FriendScrollView>();
    list->cellSize = ROW;
    // Rows hang from the list's top edge.
    auto* rows = GameObject::Create("Rows", listObj);
    auto* rowsRect = rows->AddComponent<engine::RectTransform>();
    rowsRect->anchorMin = rowsRect->anchorMax = {0.5f, 1};
    rowsRect->pivot = {0.5f, 1};
    // Needs no size, because the cells bring their own and hang from its top centre.
    rowsRect->SetSize({0, 0});
    list->cellContainer = rows;
    // The pattern cell is a child of the list and not of Rows, which keeps it apart from the cells
    // on show.
    list->cellPrefab = Cell(*listObj);
    list->emptyStateIndicator = &AddLabel(*listObj, "Empty", {600, 60}, {}, "no_friends_yet", 34)->gameObject();
    list->emptyStateIndicator->SetActive(false);
    tab->friendScrollView = list;
    return tab;
}

// Builds the search popup closed, with the result card, its buttons and the loading text all off.
SearchPopup* Search(GameObject& window) {
    auto* go = GameObject::Create("SearchPopup", &window);
    ui::MakeBackdrop(*go);
    auto* search = go->AddComponent<SearchPopup>();
    auto* body = GameObject::Create("Popup", go);
    // The plate starts at the size for a popup with no result in it.
    ui::MakePlate(*body, SearchPopup::EMPTY_SIZE);
    search->popup = body;
    AddLabel(*body, "Title", {560, 80}, {0, 230}, "add_friend", 48);
    auto* input = AddChild<engine::InputField>(*body, "InputId");
    Place(input->gameObject(), {480, 100}, {-110, 110});
    input->gameObject().AddComponent<engine::Image>()->color = engine::Color::White();
    input->characterLimit = 128;
    search->searchInputField = input;
    search->searchButton = AddButton(*body, "BtnSearch", [] {}, {180, 100}, {250, 110}, {}, "search");
    auto* card = GameObject::Create("InfoFriend", body);
    Place(*card, {800, 300}, {0, -140});
    search->infoFriend = card;
    search->avatarImage = AddChild<engine::Image>(*card, "Avatar");
    search->avatarImage->raycastTarget = false;
    Place(search->avatarImage->gameObject(), {140, 140}, {-300, 50});
    search->textName = AddLabel(*card, "TextName", {420, 60}, {0, 80}, {}, 40);
    search->textLevel = AddLabel(*card, "TextLevel", {420, 50}, {0, 20}, {}, 32);
    // Follow and unfollow lie on the same spot, and so do visit and visiting on the other side. At
    // most one of each pair should be on, and all four start off.
    search->followButton = AddButton(*card, "BtnFollow", [] {}, {200, 90}, {-120, -90}, {}, "follow");
    search->unfollowButton = AddButton(*card, "BtnUnfollow", [] {}, {200, 90}, {-120, -90}, {}, "unfollow");
    search->visitButton = AddButton(*card, "BtnVisit", [] {}, {200, 90}, {120, -90}, {}, "visit");
    search->visitingButton = AddButton(*card, "BtnVisiting", [] {}, {200, 90}, {120, -90}, {}, "visiting");
    for (auto* b : {&search->followButton, &search->unfollowButton, &search->visitButton, &search->visitingButton})
        (*b)->gameObject().SetActive(false);
    card->SetActive(false);
    search->loadingIndicator = &AddLabel(*body, "Loading", {300, 60}, {0, -10}, "loading", 32)->gameObject();
    search->loadingIndicator->SetActive(false);
    ui::AddCloseButton(*body, On(search, &SearchPopup::Close));
    // Must come after the button fields are filled, as the buttons above were made with empty
    // handlers.
    search->SetupButtons();
    go->SetActive(false);
    return search;
}
}  // namespace

// Builds the whole window under the given parent and returns its object, still switched off.
GameObject* FriendUI::BuildTemplate(GameObject* parent) {
    // Made closed: the window's switch-on reads the notices, which only an opening may do.
    auto* go = GameObject::Create("FriendUI", parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* window = go->AddComponent<FriendUI>();
    window->popup = GameObject::Create("Popup", go);
    ui::MakeBackdrop(*go);
    ui::MakePlate(*window->popup);
    auto& body = *window->popup;
    // These names, the keys below and the tabs vector run in parallel: entry i of each belongs to
    // the same tab, and the loop further down relies on it. A new tab needs an entry in all three.
    const char* names[] = {"Following", "Follower", "Social"};
    const char* keys[] = {"following", "follower", "social"};
    std::vector<GameObject*> tabs;
    auto* following = PlayerTab<TabFollowing>(body, names[0]);
    following->followingCountText = AddLabel(following->gameObject(), "TextCount", {160, 60}, {300, 370}, {}, 34);
    // The list keeps it current through every add, remove and rebuild.
    following->friendScrollView->followingCountText = following->followingCountText;
    AddButton(following->gameObject(), "BtnEdit", On(following, &TabFollowing::OnEditModeClick), {140, 70}, {-300, 370},
              {}, "edit");
    tabs.push_back(&following->gameObject());
    tabs.push_back(&PlayerTab<TabFollower>(body, names[1])->gameObject());

    auto* socialObj = GameObject::Create(names[2], &body);
    Place(*socialObj, {820, 860}, {0, -60});
    auto* social = socialObj->AddComponent<TabInviteFriend>();
    social->textTitile = AddLabel(*socialObj, "Title", {500, 70}, {0, 370}, {}, 48);
    AddLabel(*socialObj, "TextYourId", {600, 60}, {0, 220}, "your_account_id", 36);
    social->accountId = AddLabel(*socialObj, "TextAccountId", {600, 80}, {0, 140}, {}, 52);
    AddButton(*socialObj, "BtnCopy", On(social, &TabInviteFriend::OnClickCopyAccountId), {260, 90}, {0, 30}, {},
              "copy_id");
    AddButton(*socialObj, "BtnAddFriend", On(social, &TabInviteFriend::OnClickAddFriend), {340, 110}, {0, -160}, {},
              "add_friend");
    tabs.push_back(socialObj);

    for (size_t i = 0; i < tabs.size(); ++i) {
        // Puts the centres at -270, 0 and 270. With buttons 250 wide, that leaves 20 between
        // neighbours; a fourth tab would need a new spacing.
        const float x = -270.0f + 270.0f * static_cast<float>(i);
        auto* plain = AddButton(body, std::string("Tab") + names[i], [ref = engine::Ref<FriendUI>(window), i] {
            if (auto* w = ref.get()) w->Tab(static_cast<int>(i));
        }, {250, 90}, {x, 430}, {}, keys[i]);
        auto* active = GameObject::Create("Active", &plain->gameObject());
        Place(*active, {250, 90}, {});
        auto* mark = active->AddComponent<engine::Image>();
        mark->color = engine::Color{1, 0.85f, 0.3f, 0.5f};
        // The highlight covers its button completely, so it must let taps through to it.
        mark->raycastTarget = false;
        // Pushed in loop order, so the group's position equals the i that the button passes to
        // Tab().
        window->friendUIGroups.push_back({engine::Ref<GameObject>(active), engine::Ref<GameObject>(&plain->gameObject()),
                                          engine::Ref<GameObject>(tabs[i])});
        // All tabs and highlights start off; Show() turns the first pair on.
        tabs[i]->SetActive(false);
        active->SetActive(false);
    }
    ui::AddCloseButton(body, OnPanel(window, &FriendUI::Close));
    // A child of the window and not of the social tab or the plate, so it doesn't scale with the
    // plate and isn't switched off along with the tab.
    social->searchPopup = Search(window->gameObject());
    // Made last, so it lies over both the plate and the search popup while a visit loads.
    auto* loading = GameObject::Create("Loading", &window->gameObject());
    ui::MakeBackdrop(*loading);
    AddLabel(*loading, "Text", {400, 80}, {}, "loading", 44);
    loading->SetActive(false);
    window->globalLoadingIndicator = loading;
    return &window->gameObject();
}

}  // namespace isle::social
