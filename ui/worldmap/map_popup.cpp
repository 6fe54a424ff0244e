/*
 * Runs the map's opening, paging and closing as a chain of timed steps. Show puts up the first
 * page and starts the background's widening, whose end brings in the scroll, whose coroutine then
 * brings in the entries and, after them, the buttons. A nonzero appearance_ means that coroutine
 * is under way, and currentElementIndex carries the map id that should get the arrow when its
 * entry appears. Pages and parts are looked up anew at each use, and a part that is not found is
 * passed over.
 */
#include "ui/worldmap/map_popup.h"

#include "engine/skeleton_graphic.h"
#include "engine/tween.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {

constexpr const char* BACKGROUND = "background";
constexpr const char* BACKDROP = "bg";
constexpr const char* CONTENT = "popup";
constexpr const char* SCROLL = "popup/scroll";
constexpr const char* TABS = "popup/tabs";
constexpr float EFFECT_SECONDS = 0.5f;

void Shown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Keeps the present height and depth and moves the width alone. The delay adds to the duration, so
// a call with 0.5 seconds reaches done after about 0.6.
void ScaleX(engine::GameObject& go, float x, float seconds, engine::Ease ease, std::function<void()> done) {
    auto s = go.transform().localScale;
    engine::Tweens::Scale(go, engine::Vec3{x, s.y, s.z}, seconds)
        .SetEase(ease)
        .SetDelay(0.1f)
        .OnComplete(std::move(done));
}

// The getter and setter hold a Ref instead of the bare reference, so a fade that outlasts its
// graphic reads 0 and writes nothing.
void FadeGraphic(engine::Graphic& g, float to, float seconds) {
    engine::Ref<engine::Graphic> ref(&g);
    engine::Tweens::To(
        &g, [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](float a) {
            if (ref) ref->color.a = a;
        },
        to, seconds);
}

}  // namespace

void MapPopup::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "appearClip", appearClip);
    engine::ReadField(fields, "scrollClip", scrollClip);
    engine::ReadField(fields, "firstAnimation", firstAnimation);
    engine::ReadField(fields, "secondAnimation", secondAnimation);
    engine::ReadField(fields, "elements", elementPaths_);
}

// Carries over the configured fields alone: the copy starts with the default page, no pointed
// island, no running coroutine and no travel under way.
std::unique_ptr<engine::Component> MapPopup::Clone() const {
    auto c = std::make_unique<MapPopup>();
    c->appearClip = appearClip;
    c->scrollClip = scrollClip;
    c->firstAnimation = firstAnimation;
    c->secondAnimation = secondAnimation;
    c->elementPaths_ = elementPaths_;
    return c;
}

bool MapPopup::IsOpenNow() {
    auto& reg = frame::PopupRegistry::Get();
    // Looks the popup up with find, so asking adds no registry entry; one that is not there counts
    // as closed, like one that is inactive.
    auto it = reg.instances.find(typeid(MapPopup));
    auto* live = it == reg.instances.end() ? nullptr : dynamic_cast<MapPopup*>(it->second.get());
    return live && live->isActiveAndEnabled();
}

std::vector<MapElement*> MapPopup::elements() {
    std::vector<MapElement*> out;
    for (const auto& path : elementPaths_) {
        engine::GameObject* go = engine::FindBelow(gameObject(), path);
        // A path that finds nothing still takes its place as null, since callers index by
        // position: dropping it would move the event island off 10.
        out.push_back(go ? go->GetComponent<MapElement>() : nullptr);
    }
    return out;
}

std::vector<MapTab*> MapPopup::tabs() {
    std::vector<MapTab*> out;
    if (engine::GameObject* holder = Part(TABS))
        for (size_t i = 0; i < holder->childCount(); ++i)
            if (auto* tab = holder->GetChild(i)->GetComponent<MapTab>()) out.push_back(tab);
    return out;
}

void MapPopup::Initialize() {
    auto bind = [this](const char* path, void (MapPopup::*fn)()) {
        if (auto* b = FindPart<engine::Button>(gameObject(), path)) b->onClick.Subscribe(OnPanel(this, fn));
    };
    bind("popup/btnLeft", &MapPopup::OnClickPreviousTab);
    bind("popup/btnRight", &MapPopup::OnClickNextTab);
    bind("popup/btnClose", &MapPopup::OnClickClose);
    // The true takes in the entries on switched-off pages as well, which would otherwise have no
    // handler once their page is shown.
    for (auto* e : gameObject().GetComponentsInChildren<MapElement>(true))
        if (auto* b = e->Button()) b->onClick.Subscribe(OnPanel(e, &MapElement::OnClickGo));
}

void MapPopup::Show() {
    // The buttons stay hidden until UpdateTabButtons runs near the end of the opening, so they
    // cannot be tapped while the scroll unrolls.
    for (const char* b : {"popup/btnClose", "popup/btnLeft", "popup/btnRight"}) Shown(Part(b), false);
    auto pages = tabs();
    for (auto* t : pages) t->gameObject().SetActive(false);
    if (!pages.empty()) {
        pages[0]->gameObject().SetActive(true);
        currentTabIndex = 0;
    }
    gameObject().SetActive(true);
    PlayAppear(appearClip);
    ShowMapEffect();
}

void MapPopup::ShowMapEffect() {
    for (auto* e : elements())
        if (e) e->SetAlpha(0);
    auto* backdrop = FindPart<engine::CanvasGroup>(gameObject(), BACKDROP);
    if (backdrop) {
        engine::TweenManager::Current().Kill(backdrop);
        backdrop->alpha = 0;
        FadeGroup(*backdrop, 1, EFFECT_SECONDS);
    }
    Shown(Part(CONTENT), false);
    Shown(Part(SCROLL), false);
    engine::GameObject* background = Part(BACKGROUND);
    if (!background) return ShowMapDropEffect();
    engine::TweenManager::Current().Kill(background);
    background->transform().localScale = {0.2f, 1, 1};
    ScaleX(*background, 1, EFFECT_SECONDS, engine::Ease::OutBack, OnPanel(this, &MapPopup::ShowMapDropEffect));
}

void MapPopup::ShowMapDropEffect() {
    engine::GameObject* content = Part(CONTENT);
    Shown(content, true);
    if (auto* group = content ? content->GetComponent<engine::CanvasGroup>() : nullptr) {
        group->alpha = 0;
        FadeGroup(*group, 1, 0.3f);
    }
    if (auto* scroll = FindPart<engine::SkeletonGraphic>(gameObject(), SCROLL)) {
        scroll->gameObject().SetActive(true);
        scroll->color.a = 0;
        FadeGraphic(*scroll, 1, 0.1f);
        scroll->ClearTracks();
        // Both go on track 0: the first plays at once, the second is queued behind it, and neither
        // loops.
        scroll->SetAnimation(0, firstAnimation, false);
        scroll->AddAnimation(0, secondAnimation, false, 0);
    }
    PlayAppear(scrollClip);
    if (appearance_) StopCoroutine(appearance_);
    appearance_ = StartCoroutine(ShowElementsInOrder());
}

// Times, counted from its start for a page of four entries: home at 1.0 s, the entries at 1.1,
// 1.2, 1.3 and 1.4, the buttons and the event island at 1.5.
engine::Task MapPopup::ShowElementsInOrder() {
    auto appear = [this](MapElement* e) {
        if (!e) return;
        e->Appear();
        if (currentElementIndex >= 0 && e->mapId == currentElementIndex) e->ShowArrow();
    };
    auto at = [this](int position) -> MapElement* {
        auto all = elements();
        return position < static_cast<int>(all.size()) ? all[position] : nullptr;
    };
    co_await engine::WaitSeconds{UNROLL_WAIT};
    appear(at(HOME_POSITION));
    co_await engine::WaitSeconds{STEP_SECONDS};
    auto pages = tabs();
    if (currentTabIndex >= 0 && currentTabIndex < static_cast<int>(pages.size())) {
        // The loop waits between entries, and one may be destroyed meanwhile; the Ref then yields
        // null, which appear skips.
        std::vector<engine::Ref<MapElement>> entries;
        for (auto* e : pages[currentTabIndex]->elements()) entries.emplace_back(e);
        for (auto& e : entries) {
            appear(e.get());
            co_await engine::WaitSeconds{STEP_SECONDS};
        }
    }
    UpdateTabButtons();
    appear(at(EVENT_POSITION));
    // The pointer is used up, so the next opening shows no arrow unless it is asked for again; the
    // zero below tells PointToIsland that the opening has ended.
    currentElementIndex = -1;
    appearance_ = 0;
}

void MapPopup::OnClickClose() {
    if (appearance_) StopCoroutine(std::exchange(appearance_, 0));
    auto* scroll = FindPart<engine::SkeletonGraphic>(gameObject(), SCROLL);
    if (scroll) {
        scroll->ClearTracks();
        FadeGraphic(*scroll, 0, EFFECT_SECONDS);
    }
    if (auto* backdrop = FindPart<engine::CanvasGroup>(gameObject(), BACKDROP)) FadeGroup(*backdrop, 0, EFFECT_SECONDS);
    if (auto* content = FindPart<engine::CanvasGroup>(gameObject(), CONTENT)) FadeGroup(*content, 0, EFFECT_SECONDS);
    // The hiding runs about 0.6 s later, when the popup may be gone, hence the Ref.
    engine::Ref<MapPopup> self(this);
    auto hide = [self] {
        if (self) self->gameObject().SetActive(false);
    };
    engine::GameObject* background = Part(BACKGROUND);
    if (!background) return hide();
    engine::TweenManager::Current().Kill(background);
    ScaleX(*background, 0, EFFECT_SECONDS, engine::Ease::InBack, hide);
}

void MapPopup::OnClickPreviousTab() {
    if (currentTabIndex > 0) SwitchTab(currentTabIndex - 1, false);
}

void MapPopup::OnClickNextTab() {
    // The cast comes before the subtraction: with no pages the limit is -1, where an unsigned 0 -
    // 1 would wrap to a huge number.
    if (currentTabIndex < static_cast<int>(tabs().size()) - 1) SwitchTab(currentTabIndex + 1, false);
}

// With onOpen the page alone changes, because the opening coroutine later shows its entries and
// the buttons; otherwise both are done here. An index outside the pages changes nothing.
void MapPopup::SwitchTab(int newTabIndex, bool onOpen) {
    auto pages = tabs();
    if (newTabIndex < 0 || newTabIndex >= static_cast<int>(pages.size())) return;
    if (currentTabIndex >= 0 && currentTabIndex < static_cast<int>(pages.size()))
        pages[currentTabIndex]->gameObject().SetActive(false);
    currentTabIndex = newTabIndex;
    pages[currentTabIndex]->gameObject().SetActive(true);
    if (onOpen) return;
    UpdateTabButtons();
    ShowTabElements(currentTabIndex);
}

void MapPopup::ShowTabElements(int tabIndex) {
    auto pages = tabs();
    if (tabIndex < 0 || tabIndex >= static_cast<int>(pages.size())) return;
    // Quick page changes would otherwise leave the last page's coroutine running beside the new
    // one.
    if (tabAppearance_) StopCoroutine(tabAppearance_);
    tabAppearance_ = StartCoroutine(pages[tabIndex]->ShowElements());
}

void MapPopup::UpdateTabButtons() {
    const int pages = static_cast<int>(tabs().size());
    Shown(Part("popup/btnLeft"), currentTabIndex > 0);
    Shown(Part("popup/btnRight"), currentTabIndex < pages - 1);
    Shown(Part("popup/btnClose"), true);
}

void MapPopup::PointToIsland(int mapId) {
    const bool wasOpen = gameObject().activeSelf();
    // While the opening still runs, its entries' appearance shows the page and the arrow.
    const bool opening = !wasOpen || appearance_ != 0;
    // Show sets the page back to the first, so it has to run before the found page is chosen.
    if (!wasOpen) Show();
    auto pages = tabs();
    int found = -1;
    for (size_t i = 0; i < pages.size() && found < 0; ++i)
        if (pages[i]->Holds(mapId)) found = static_cast<int>(i);
    if (opening) {
        currentElementIndex = mapId;
        if (found >= 0) {
            pages[found]->HideElements();
            SwitchTab(found, true);
        }
        return;
    }
    // Open already: the found page plays its own appearance, and the entry gets its arrow now.
    if (found >= 0 && found != currentTabIndex) SwitchTab(found, false);
    for (auto* e : gameObject().GetComponentsInChildren<MapElement>(false))
        if (e->mapId == mapId) e->ShowArrow();
}

void MapPopup::OnClickHome() {
    auto all = elements();
    if (!all.empty() && all[HOME_POSITION]) all[HOME_POSITION]->OnClickGo();
}

}  // namespace isle::ui
