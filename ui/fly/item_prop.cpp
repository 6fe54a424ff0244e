/*
 * Flies pooled icons from a world object, UI element or point to a HUD target, and floats fading
 * texts. The Spawn() overloads choose the target, cap the number of icons and stagger their
 * delays, then pass each icon to SpawnFromTransform() or SpawnFromPoint(). Both take it through
 * TakeIcon() and run a tween sequence that ends in Land(), which punches the target, runs the
 * callback and returns the icon to the pool. Pooled objects carry state from their last use, so
 * TakeIcon() and SpawnText() reset it first. With the UI inactive or its canvas missing, nothing
 * is spawned.
 */
#include "ui/fly/item_prop.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/instance_pool.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/task.h"
#include "engine/tween.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/manager_extension.h"
#include "frame/sprites/sprite_controller.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/ui_holder.h"
#include "ui/ui_parts.h"
#include "world/camera_controller.h"

namespace isle::ui {
namespace {
constexpr const char* CLS = "ItemProp";
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The canvas icons of this kind start on; null (nothing spawns) while the UI is faded out or absent.
GameObject* CanvasFor(bool isOverlay) {
    UIHolder* holder = UIHolder::Instance();
    if (!holder || !holder->IsUIActive()) return nullptr;
    GameObject* canvas = (isOverlay ? holder->itemPropCanvasOverlay : holder->itemPropCanvasMain).get();
    if (!canvas) engine::Log::Warn(CLS, std::string("the UI root has no ") + (isOverlay ? "overlay" : "main") + " canvas");
    return canvas;
}

Vec3 OverlayPoint(Vec3 world) {
    // Without a camera controller the point is passed on unchanged.
    if (world::CameraController* cam = world::CameraController::Instance()) return cam->WorldToOverlay(world);
    return world;
}

// A UI element's world position, else the overlay point over the object, in `parent`'s local space.
Vec3 PointInCanvas(const GameObject& t, const GameObject& parent) {
    Vec3 w = t.transform().position();
    if (!t.GetComponent<engine::RectTransform>()) w = OverlayPoint(w);
    // The flights tween localPosition, so start and target must both be in the parent's space
    // before they are compared or joined by a curve.
    return parent.transform().InverseTransformPoint(w);
}

void PunchTarget(GameObject* target) {
    if (!target) return;
    // Several icons may land on one target in quick succession. Killing the running punch keeps
    // two sequences from fighting over the scale, and since the new one ends at an absolute 1.0, a
    // punch cut off halfway leaves no lasting enlargement.
    engine::Tweens::Kill(target);
    auto s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Scale(*target, 1.15f, 0.1f)).Append(engine::Tweens::Scale(*target, 1.0f, 0.1f));
    // Ties the sequence to the target, which is how the Kill() of the next punch finds it.
    s.SetTarget(target);
}

// Icons of one call wait STAGGER more per earlier icon of the same target.
struct Stagger {
    // Counts icons per target across all items of one call. Two items with 2 and 3 icons, both
    // bound for the bag, wait 0, 1, 2, 3 and 4 times STAGGER, while an icon for another target
    // starts again at 0. A null target is just another key and is not dereferenced.
    std::map<GameObject*, int> perTarget;
    float Next(GameObject* target) { return static_cast<float>(perTarget[target]++) * ItemProp::STAGGER; }
};

// Zero or a negative amount passes through unchanged, so the spawn loops do not run.
int IconCount(int amount) { return amount < ItemProp::MAX_ICONS ? amount : ItemProp::MAX_ICONS; }
}  // namespace

void ItemProp::ReadFields(const nlohmann::json& fields) {
    // Only the paths are stored here; ResolveSceneFields() turns them into parts later.
    engine::ReadField(fields, "icon", iconPath_);
    engine::ReadField(fields, "textComponent", textPath_);
}

// Fills only the references that are still empty, so calling it on each take from the pool does
// not search again for parts already found.
void ItemProp::ResolveSceneFields() {
    if (!icon) icon = FindPart<engine::Image>(gameObject(), iconPath_);
    if (!textComponent) textComponent = FindPart<engine::Text>(gameObject(), textPath_);
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
}

// Copies the clips and paths but not the resolved parts, which belong to the source object's
// hierarchy. The copy looks up its own parts in ResolveSceneFields().
std::unique_ptr<engine::Component> ItemProp::Clone() const {
    auto c = std::make_unique<ItemProp>();
    c->expClip = expClip;
    c->energyClip = energyClip;
    c->gemClip = gemClip;
    c->iconPath_ = iconPath_;
    c->textPath_ = textPath_;
    return c;
}

// ---- targets ----

GameObject* ItemProp::TargetOf(const std::string& id) {
    UIPlay* hud = UIPlay::Instance();
    // Callers accept a null target: the icon then scatters and comes back to its start point
    // instead of flying to the HUD.
    if (!hud) return nullptr;
    if (StartsWith(id, "d_") || StartsWith(id, "bomb_")) return hud->buildIcon.get();
    if (StartsWith(id, "set_")) return hud->cardCollectionIcon.get();
    if (id == "ss_001") return hud->gemIcon.get();
    if (id == "ss_000") return hud->energyIcon.get();
    if (id == "ss_003") return hud->coinIcon.get();
    if (id == "ss_999") return hud->expIcon.get();
    // An id that matches none of the cases above goes to the bag.
    return hud->bag.get();
}

// ---- one icon ----

ItemProp* ItemProp::TakeIcon(const std::string& id, GameObject* target, bool isOverlay, const Vec3* worldStart) {
    // Checked before the pool is touched, so an inactive UI costs no pooled object.
    GameObject* canvas = CanvasFor(isOverlay);
    if (!canvas) return nullptr;
    GameObject* go = engine::InstancePool::Take(ICON_TEMPLATE, canvas);
    ItemProp* p = go ? go->GetComponent<ItemProp>() : nullptr;
    if (!p) {
        engine::Log::Error(CLS, "the icon template holds no fly-out");
        // An object without the component is unusable here but still goes back to the pool.
        if (go) engine::InstancePool::Return(go);
        return nullptr;
    }
    p->ResolveSceneFields();
    // Set once the icon is under its canvas, so SpawnFromPoint() can read the matching
    // localPosition afterwards. SpawnFromTransform() passes null because FlyFrom() sets the start
    // later.
    if (worldStart) go->transform().SetPosition(*worldStart);
    go->transform().localScale = Vec3::One();
    p->itemId = id;
    p->target = target;
    // Land() moves the callback out, which leaves a std::function in an unspecified state.
    // Clearing it also matters for SpawnFromPoint(), which sets no callback of its own.
    p->onItemComplete = nullptr;
    if (engine::Image* img = p->icon.get()) {
        // Hidden in two ways: the object stays off until ShowIcon() runs, and the colour stays
        // clear until a picture is set, so the last flight's picture does not show.
        img->gameObject().SetActive(false);
        img->color = {1, 1, 1, 0};
        auto* sprites = frame::ManagerExtension::GetManager<frame::SpriteController>();
        // A Ref instead of the raw pointer lets the callback notice that the image is gone when
        // the picture arrives.
        engine::Ref<engine::Image> ref(img);
        auto set = [ref](std::optional<engine::Sprite> s) {
            if (!ref || !s) return;  // a missing picture leaves the icon clear; it still flies
            ref->SetSprite(std::move(s));
            ref->color = engine::Color::White();
            ref->SetNativeSize();
        };
        if (sprites) {
            // Cards have their own sprite lookup; the prefix is the same one TargetOf() uses for
            // the card collection.
            if (StartsWith(id, "set_"))
                sprites->GetCardSprite(id, set);
            else
                sprites->GetIconSprite(id, set);
        }
    }
    return p;
}

void ItemProp::Land() {
    // The target may have been destroyed during the flight; PunchTarget() ignores null.
    PunchTarget(target.get());
    // Moved into a local first, so the callback runs once per flight and the icon holds nothing of
    // it while it runs.
    if (auto done = std::move(onItemComplete)) done();
    // Comes last, because once returned the object can be handed out for another flight.
    engine::InstancePool::Return(&gameObject());
}

namespace {
void ShowIcon(engine::Ref<ItemProp> self) {
    // Runs from inside a tween sequence, by which time the icon may have been destroyed.
    if (!self) return;
    if (engine::Image* img = self->icon.get()) {
        img->gameObject().SetActive(true);
        if (auto* anim = img->gameObject().GetComponent<frame::MecanimAnimationController>())
            anim->PlayAnimation(ItemProp::ICON_STATE);
    }
}

engine::Task DelayedFlight(float realSeconds, std::function<void()> build) {
    // Both parameters are taken by value, so the coroutine keeps its own copy of build and its
    // captures while it waits. A delay of 0 skips the wait.
    if (realSeconds > 0) co_await engine::WaitRealtime{realSeconds};
    build();
}
}  // namespace

bool ItemProp::SpawnFromTransform(const std::string& id, GameObject& spawn, GameObject* target, float delay,
                                  bool isOverlay, std::function<void()> onLand) {
    ItemProp* p = TakeIcon(id, target, isOverlay, nullptr);
    // On failure onLand is dropped without being called; the counted Spawn() relies on this false
    // to leave the icon out of its count.
    if (!p) return false;
    p->delay = delay;
    p->onItemComplete = std::move(onLand);
    // Either object can disappear during the wait, so the lambda holds Refs, not pointers.
    // FlyFrom() measures positions only after the wait and so follows a spawn object that has
    // moved.
    engine::Ref<GameObject> from(&spawn);
    engine::Ref<ItemProp> self(p);
    p->StartCoroutine(DelayedFlight(delay, [self, from] {
        if (self) self->FlyFrom(from);
    }));
    return true;
}

void ItemProp::FlyFrom(engine::Ref<GameObject> spawn) {
    GameObject& go = gameObject();
    GameObject* parent = go.parent();
    if (!parent) return;
    // If the spawn object is gone, the flight starts from wherever the icon is now.
    Vec3 s = spawn ? PointInCanvas(*spawn, *parent) : go.transform().localPosition;
    go.transform().localPosition = {s.x, s.y, 0};
    Vec3 t = target ? PointInCanvas(*target, *parent) : Vec3{s.x, s.y, 0};
    float dx = s.x - t.x, dy = s.y - t.y;
    auto& rnd = engine::Runtime::Current().random();
    Vec3 scatter{s.x + static_cast<float>(rnd.Range(-150, 150)), s.y + rnd.Range(-30.0f, 30.0f), 0};
    // Bends the path by moving the midpoint sideways, at right angles to the straight line, by a
    // quarter of its length. From (0,0) to (400,200), dx = -400 and dy = -200, so the midpoint
    // (200,100) becomes (150,200).
    Vec3 mid{(s.x + t.x) / 2 + 0.25f * dy, (s.y + t.y) / 2 - 0.25f * dx, 0};
    engine::Ref<ItemProp> self(this);
    auto seq = engine::Tweens::NewSequence();
    // Wait, show, drift to the scatter point, pause, then fly along the curve. The path begins at
    // scatter, where the drift ended, so the icon does not jump.
    seq.AppendInterval(delay)
        .AppendCallback([self] { ShowIcon(self); })
        .Append(engine::Tweens::LocalMove(go, scatter, SCATTER_SECONDS).SetEase(engine::Ease::OutQuad))
        .AppendInterval(STAGGER)
        .Append(engine::Tweens::Path(go, {scatter, mid, {t.x, t.y, 0}}, FLIGHT_SECONDS, engine::PathType::CatmullRom,
                                     10, true)
                    .SetEase(engine::Ease::InOutQuad))
        .AppendCallback([self] {
            if (self) self->Land();
        });
    seq.SetTarget(&go);
}

bool ItemProp::SpawnFromPoint(const std::string& id, Vec2 spawnPos, GameObject* target, float delay, bool isOverlay,
                              float duration) {
    // Passed by address below, which is fine for a local because TakeIcon() reads it only during
    // the call.
    Vec3 start{spawnPos.x, spawnPos.y, 0};
    ItemProp* p = TakeIcon(id, target, isOverlay, &start);
    if (!p) return false;
    p->delay = delay;
    GameObject& go = p->gameObject();
    Vec3 l = go.transform().localPosition;
    // Start and target are measured at once, not after the delay as in FlyFrom(), so a target that
    // moves later is not followed.
    Vec3 t = target ? PointInCanvas(*target, *go.parent()) : l;
    auto& rnd = engine::Runtime::Current().random();
    Vec3 scatter{l.x + rnd.Range(-200.0f, 200.0f), l.y + rnd.Range(-50.0f, 50.0f), l.z};
    float dx = scatter.x - t.x, dy = scatter.y - t.y;
    // Measured from the scatter point and with opposite signs to FlyFrom(), so the curve bends to
    // the other side: from (0,0) to (400,200) the midpoint becomes (250,0).
    Vec3 mid{(scatter.x + t.x) / 2 - 0.25f * dy, (scatter.y + t.y) / 2 + 0.25f * dx, l.z};
    engine::Ref<ItemProp> self(p);
    auto seq = engine::Tweens::NewSequence();
    seq.AppendInterval(delay)
        .AppendCallback([self] { ShowIcon(self); })
        .Append(engine::Tweens::LocalMove(go, scatter, SCATTER_SECONDS).SetEase(engine::Ease::OutQuad))
        .AppendInterval(0.05f)
        .Append(engine::Tweens::Path(go, {scatter, mid, {t.x, t.y, l.z}}, duration, engine::PathType::CatmullRom, 10,
                                     true)
                    .SetEase(engine::Ease::InOutQuad))
        .AppendCallback([self] {
            if (self) self->Land();
        });
    seq.SetTarget(&go);
    return true;
}

// ---- spawn family ----

void ItemProp::Spawn(const std::vector<data::CountObject>& items, GameObject& spawn, bool isOverlay) {
    // One Stagger for the whole list; a fresh one per item would send icons of different items to
    // the same target together.
    Stagger stagger;
    for (const auto& item : items) {
        GameObject* target = TargetOf(item.id);
        for (int i = 0; i < IconCount(item.countValue); ++i)
            SpawnFromTransform(item.id, spawn, target, stagger.Next(target), isOverlay, nullptr);
    }
}

void ItemProp::Spawn(const std::vector<data::CountObject>& items, Vec2 spawnPos, bool isOverlay) {
    Stagger stagger;
    for (const auto& item : items) {
        GameObject* target = TargetOf(item.id);
        for (int i = 0; i < IconCount(item.countValue); ++i)
            SpawnFromPoint(item.id, spawnPos, target, stagger.Next(target), isOverlay, FLIGHT_SECONDS);
    }
}

void ItemProp::Spawn(const std::string& id, int amount, Vec2 spawnPos, bool isOverlay) {
    Spawn(id, amount, spawnPos, TargetOf(id), isOverlay, FLIGHT_SECONDS);
}

void ItemProp::Spawn(const std::string& id, int amount, GameObject& spawn, bool isOverlay) {
    Spawn(id, amount, spawn, TargetOf(id), isOverlay);
}

void ItemProp::Spawn(const std::string& id, int amount, GameObject& spawn, GameObject* target, bool isOverlay) {
    // All icons share one target here, so the loop index alone gives the stagger.
    for (int i = 0; i < IconCount(amount); ++i)
        SpawnFromTransform(id, spawn, target, static_cast<float>(i) * STAGGER, isOverlay, nullptr);
}

void ItemProp::Spawn(const std::string& id, int amount, Vec2 spawnPos, GameObject* target, bool isOverlay,
                     float duration) {
    for (int i = 0; i < IconCount(amount); ++i)
        SpawnFromPoint(id, spawnPos, target, static_cast<float>(i) * STAGGER, isOverlay, duration);
}

// ---- counted fly-out ----

void ItemProp::Spawn(const std::string& id, int amount, GameObject& spawn, GameObject* target, bool isOverlay,
                     engine::Text* textComponent, std::function<void()> onComplete) {
    struct Count {
        int remaining = 0;
        int flying = 0;
        engine::Ref<engine::Text> label;
        std::function<void()> onComplete;
    };
    // Each landing callback holds this shared state, so it outlives the call and is freed with its
    // last holder.
    auto count = std::make_shared<Count>();
    count->remaining = amount;
    count->label = textComponent;
    count->onComplete = std::move(onComplete);
    for (int i = 0; i < IconCount(amount); ++i) {
        bool spawned = SpawnFromTransform(id, spawn, target, static_cast<float>(i) * STAGGER, isOverlay, [count] {
            --count->remaining;
            if (count->label) count->label->SetText(std::to_string(count->remaining));
            // flying alone decides completion. The exchange empties the stored callback before
            // running it, so it cannot run a second time.
            if (--count->flying == 0 && count->onComplete) std::exchange(count->onComplete, nullptr)();
        });
        // Counts only icons that really took off; a failed take would otherwise leave the count
        // waiting for a landing that never comes.
        if (spawned) ++count->flying;
    }
    // Nothing flies (UI faded out): the count ends now, so the caller's step still runs.
    if (count->flying == 0) {
        // Also reached when amount is zero or less, since the loop then spawns nothing.
        if (count->label) count->label->SetText("0");
        if (count->onComplete) std::exchange(count->onComplete, nullptr)();
    }
}

// ---- floating texts ----

void ItemProp::SpawnText(const std::string& text, Vec2 spawnPos, bool isOverlay, float duration, float moveDistance,
                         float delay) {
    GameObject* canvas = CanvasFor(isOverlay);
    if (!canvas) return;
    GameObject* go = engine::InstancePool::Take(TEXT_TEMPLATE, canvas);
    ItemProp* p = go ? go->GetComponent<ItemProp>() : nullptr;
    if (!p) {
        engine::Log::Error(CLS, "the text template holds no fly-out");
        if (go) engine::InstancePool::Return(go);
        return;
    }
    p->ResolveSceneFields();
    if (p->textComponent) p->textComponent->SetText(text);
    go->transform().SetPosition({spawnPos.x, spawnPos.y, 0});
    go->transform().localScale = Vec3::One();
    // Captured as a Ref, so a fade step after the group is destroyed does nothing.
    engine::Ref<engine::CanvasGroup> g = p->canvasGroup;
    auto setAlpha = [g](float a) {
        if (g) g->alpha = a;
    };
    auto seq = engine::Tweens::NewSequence();
    if (delay > 0) {
        // Hidden straight away, so the text is not seen at its start point during the delay.
        setAlpha(0);
        seq.AppendInterval(delay).AppendCallback([setAlpha] { setAlpha(1); });
    } else {
        // A finished text goes back to the pool at alpha 0, so without this a reused one could
        // appear invisible.
        setAlpha(1);
    }
    Vec3 l = go->transform().localPosition;
    // Join runs the rise alongside the fade. Both last duration, so the callback that returns the
    // object comes after both.
    seq.Append(engine::Tweens::Float(1, 0, duration, setAlpha).SetEase(engine::Ease::Linear))
        .Join(engine::Tweens::LocalMoveY(*go, l.y + moveDistance, duration).SetEase(engine::Ease::OutQuad));
    engine::Ref<GameObject> self(go);
    seq.AppendCallback([self] {
        if (self) engine::InstancePool::Return(self.get());
    });
    seq.SetTarget(go);
}

void ItemProp::SpawnText(const std::string& text, GameObject& spawn, bool isOverlay, float duration,
                         float moveDistance, float delay) {
    // The position is read once here, so the text does not follow an object that moves during the
    // delay.
    Vec3 p = OverlayPoint(spawn.transform().position());
    SpawnText(text, Vec2{p.x, p.y}, isOverlay, duration, moveDistance, delay);
}

void ItemProp::SpawnDecorScoreText(int score, bool isAdd, Vec2 spawnPos, bool isOverlay, float delay) {
    SpawnText(DecorScoreText(score, isAdd), spawnPos, isOverlay, 1.0f, 50, delay);
}

void ItemProp::SpawnDecorScoreText(int score, bool isAdd, GameObject& spawn, bool isOverlay, float delay) {
    SpawnText(DecorScoreText(score, isAdd), spawn, isOverlay, 1.5f, 85, delay);
}

// ---- templates ----

GameObject* ItemProp::BuildIconTemplate() {
    auto* go = GameObject::Create(ICON_TEMPLATE);
    go->AddComponent<engine::RectTransform>();
    auto* img = GameObject::Create("icon", go);
    img->AddComponent<engine::RectTransform>();
    // A reward on its way to the HUD passes over buttons; a finger meets the button, not the reward.
    img->AddComponent<engine::Image>()->raycastTarget = false;
    // Sits on the image object because ShowIcon() looks for it there.
    img->AddComponent<frame::MecanimAnimationController>();
    go->AddComponent<ItemProp>();
    go->SetActive(false);
    return go;
}

GameObject* ItemProp::BuildTextTemplate() {
    auto* go = GameObject::Create(TEXT_TEMPLATE);
    go->AddComponent<engine::RectTransform>();
    // SpawnText() fades through this group; without it the text would keep full opacity until it
    // went back to the pool.
    go->AddComponent<engine::CanvasGroup>();
    auto* label = GameObject::Create("text", go);
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<engine::Text>()->raycastTarget = false;
    go->AddComponent<ItemProp>();
    go->SetActive(false);
    return go;
}

}  // namespace isle::ui
