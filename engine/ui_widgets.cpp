// Interface widgets: rectangle geometry, canvas placement, state transitions, layout and the hit list.
#include "engine/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/touch_input_gate.h"
#include "engine/ui_pointer_events.h"

namespace isle::engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

const RectTransform* ParentRectTransform(const GameObject& go) {
    return go.parent() ? go.parent()->GetComponent<RectTransform>() : nullptr;
}

// Bounds of a rectangle's corners in another object's local space.
Rect BoundsIn(const RectTransform& of, const Transform& space) {
    // All four corners are converted, so a rectangle that is turned relative to the other space
    // still gets the upright box that encloses it.
    auto corners = of.GetWorldCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 c : corners) {
        Vec3 l = space.InverseTransformPoint(c);
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x);
        y1 = std::max(y1, l.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// One flat axis is enough, as the rectangle then has no area and a point cannot be mapped back
// into it.
bool HasZeroScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    return s.x == 0 || s.y == 0;
}

void ReadVec2Pair(const nlohmann::json& f, const char* key, Vec2& out) { ReadField(f, key, out); }

// Counts the bytes that start a code point and skips continuation bytes, which have the form
// 10xxxxxx. An "é", stored as C3 A9, counts once.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first `count` code points of s.
std::string Utf8Prefix(const std::string& s, size_t count) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The cut falls just before the start byte of the next code point, so no character is
            // split. For "aéb" and a count of 2 the third start byte is at index 3, which leaves
            // the three bytes of "aé".
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

GameObject* FindByPath(Runtime& rt, const std::string& path) {
    SceneManager& sm = rt.scenes();
    // Scenes are searched in order and the first match wins; persistent objects come last, so a
    // scene object hides a persistent one at the same path.
    for (int i = 0; i < sm.sceneCount(); ++i)
        if (GameObject* g = sm.GetSceneAt(i)->Find(path)) return g;
    return sm.persistent().Find(path);
}

}  // namespace

// ---- RectTransform ------------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    const RectTransform* p = ParentRectTransform(gameObject());
    // Without a parent rectangle the size is zero, so anchors add nothing and sizeDelta alone is
    // the size.
    return p ? p->rect() : Rect{};
}

// The rectangle is worked out anew on each call, climbing through the parents, with the pivot at
// the local origin. In a parent 300 wide, anchors from 0 to 1 and a sizeDelta of -20 give a width
// of 280, and a pivot of 0.5 puts the left edge at -140.
Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    Vec2 size = Mul({pr.width, pr.height}, anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Solves the size formula of rect() for sizeDelta with the anchors as they are now, so set the
// anchors before calling this.
void RectTransform::SetSize(Vec2 size) {
    Rect pr = ParentRect();
    sizeDelta = size - Mul({pr.width, pr.height}, anchorMax - anchorMin);
}

// The point in the parent's space from which anchored positions are measured: the pivot's share of
// the way between the two anchors. Anchors at 0 and 1 with a pivot of 0.5 give the middle of the
// parent.
Vec2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vec2 lo{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    Vec2 hi{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    return lo + Mul(hi - lo, pivot);
}

// Only the local position is stored. Changing the anchors, the pivot or the parent's size
// therefore changes what this returns while the object stays where it is; Canvas::Refresh has to
// make up for that.
Vec2 RectTransform::anchoredPosition() const { return transform().localPosition.xy() - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec2 at = AnchorReference() + p;
    transform().localPosition = {at.x, at.y, transform().localPosition.z};
}

// The order is bottom left, top left, top right, bottom right. ScreenCenterOf relies on corners 0
// and 2 being opposite.
std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y}).xy(), t.TransformPoint({r.x, r.y + r.height}).xy(),
            t.TransformPoint({r.x + r.width, r.y + r.height}).xy(), t.TransformPoint({r.x + r.width, r.y}).xy()};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    if (HasZeroScale(transform())) return false;  // a popup scaled to nothing covers nothing
    Vec3 local = transform().InverseTransformPoint(world);
    return rect().Contains(local.xy());
}

void RectTransform::ReadFields(const nlohmann::json& f) {
    ReadVec2Pair(f, "anchorMin", anchorMin);
    ReadVec2Pair(f, "anchorMax", anchorMax);
    ReadVec2Pair(f, "pivot", pivot);
    ReadVec2Pair(f, "sizeDelta", sizeDelta);
}

// ---- Canvas, CanvasScaler, CanvasGroup ----------------------------------------------------------

Vec2 UiScreen::Size() {
    const Screen& s = Screen::Current();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

void UiScreen::SetSize(Vec2 size) {
    // The limit is 1 and not 0, because the cast to whole pixels below would turn a fraction such
    // as 0.5 into 0.
    if (size.x < 1 || size.y < 1) {
        Log::Error("UiScreen", "screen size must be positive");
        return;
    }
    Screen& s = Screen::Current();
    s.width = static_cast<int>(size.x);
    s.height = static_cast<int>(size.y);
    // Runs once both sides are stored, since each root canvas reads the screen size again to work
    // out its scale.
    for (Canvas* c : Runtime::Current().FindAll<Canvas>()) c->Refresh();
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // A logarithm needs positive ratios, so an unset or empty size falls back to no scaling.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms makes doubling and halving cancel out: a screen twice as wide and half
    // as high as the reference gives 1 and -1, and a match of 0.5 gives a scale of 1. An average
    // of the plain ratios would give 1.25.
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::ReadFields(const nlohmann::json& f) {
    std::string mode = uiScaleMode == ScaleMode::ConstantPixelSize ? "ConstantPixelSize" : "ScaleWithScreenSize";
    ReadField(f, "uiScaleMode", mode);
    if (mode == "ConstantPixelSize") uiScaleMode = ScaleMode::ConstantPixelSize;
    else if (mode == "ScaleWithScreenSize") uiScaleMode = ScaleMode::ScaleWithScreenSize;
    else throw FieldError("uiScaleMode must be ConstantPixelSize or ScaleWithScreenSize");
    ReadVec2Pair(f, "referenceResolution", referenceResolution);
    ReadField(f, "matchWidthOrHeight", matchWidthOrHeight);
    ReadField(f, "scaleFactor", scaleFactor);
}

void Canvas::Refresh() {
    // Nested canvases follow their parent's geometry.
    if (gameObject().parent() && gameObject().parent()->GetComponentInParent<Canvas>(true)) return;
    Vec2 screen = UiScreen::Size();
    auto* scaler = gameObject().GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screen) : 1;
    transform().localScale = {scaleFactor_, scaleFactor_, 1};
    transform().localRotationZ = 0;
    // With its pivot in the middle of the screen and its size divided by the scale, the canvas
    // covers the screen exactly, so world points under it equal screen points. A 1080 by 1920
    // screen at scale 2 gives a 540 by 960 canvas centred on (540, 960).
    transform().SetPosition(Vec3(screen / 2));
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Vec2 centre{0.5f, 0.5f}, size = screen / scaleFactor_;
    // Nothing below needs moving when the rectangle already fits, so a repeated refresh leaves the
    // children's positions untouched.
    if (rt->sizeDelta == size && rt->anchorMin == centre && rt->anchorMax == centre && rt->pivot == centre) return;
    // A new screen keeps every rectangle below at its anchored position, so what is anchored to an
    // edge or a corner follows it. A document's positions are read against the canvas's own size in
    // it. All are read against the old rectangles before any of them changes.
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    gameObject().Visit([&](GameObject& g) {
        if (&g == &gameObject()) return;
        if (auto* r = g.GetComponent<RectTransform>()) kept.emplace_back(r, r->anchoredPosition());
    });
    rt->anchorMin = rt->anchorMax = rt->pivot = centre;
    rt->sizeDelta = size;
    // The order of this loop does not matter: an anchor reference depends on the sizes, anchors
    // and pivots up the chain, not on any position set here.
    for (auto& [r, at] : kept) r->SetAnchoredPosition(at);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const { return transform().InverseTransformPoint(screen).xy(); }

void Canvas::ReadFields(const nlohmann::json& f) { ReadField(f, "sortingOrder", sortingOrder); }

void CanvasGroup::ReadFields(const nlohmann::json& f) {
    ReadField(f, "alpha", alpha);
    ReadField(f, "interactable", interactable);
    ReadField(f, "blocksRaycasts", blocksRaycasts);
    ReadField(f, "ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Visits the enabled canvas groups from the object up (through nested canvases), stopping after one that
// ignores its parents. `fn` returns false to stop early.
template <class F>
void ForEachGroup(const GameObject& go, F&& fn) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        bool stop = false;
        // Asked per graphic every frame: read the components in place rather than gather them.
        for (const auto& c : g->components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            if (!fn(*cg)) return;
            // Noted rather than acted on at once, so that further groups on the same object still
            // count; only the parents are cut off.
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

// Alphas multiply up the chain: a group at 0.5 inside another at 0.5 leaves 0.25. Without groups
// the result is 1.
float GroupAlpha(const GameObject& go) {
    float a = 1;
    ForEachGroup(go, [&](CanvasGroup& cg) {
        a *= cg.alpha;
        return true;
    });
    return a;
}

bool GroupsAllowRaycasts(const GameObject& go) {
    bool ok = true;
    // The assignment is also the return value, so the walk ends at the first group that refuses
    // and its false stays in the result. With no group at all the answer is yes.
    ForEachGroup(go, [&](CanvasGroup& cg) { return ok = cg.blocksRaycasts; });
    return ok;
}

bool GroupsAllowInteraction(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& cg) { return ok = cg.interactable; });
    return ok;
}

// ---- Graphic, Text, Image -----------------------------------------------------------------------

void Graphic::ReadGraphicFields(const nlohmann::json& f) {
    ReadField(f, "color", color);
    ReadField(f, "raycastTarget", raycastTarget);
}

void Text::ReadFields(const nlohmann::json& f) {
    ReadGraphicFields(f);
    ReadField(f, "text", text);
    ReadField(f, "fontSize", fontSize);
    ReadField(f, "richText", richText);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetSize(sprite->size);
}

void Image::ReadFields(const nlohmann::json& f) {
    ReadGraphicFields(f);
    std::string key;
    ReadField(f, "sprite", key);
    // The size starts from the present sprite's and is read before the sprite is replaced, so key
    // and size go in together. Without a key the sprite stays as it was.
    Vec2 size = sprite ? sprite->size : Vec2{};
    ReadVec2Pair(f, "spriteSize", size);
    if (!key.empty()) sprite = Sprite{key, size};
    ReadField(f, "material", materialKey);
    ReadField(f, "fillAmount", fillAmount);
    ReadField(f, "preserveAspect", preserveAspect);
}

// ---- Selectable ---------------------------------------------------------------------------------

std::optional<std::string> PathBelow(const GameObject& root, const GameObject& target) {
    std::string path;
    for (const GameObject* g = &target; g; g = g->parent()) {
        // Tested before the name is added, so the root's own name is left out and the root itself
        // gives an empty path. From a button, a mark inside its box gives "Box/Mark"; an object
        // that is not below the root gives no path at all.
        if (g == &root) return path;
        path = path.empty() ? g->name : g->name + "/" + path;
    }
    return std::nullopt;
}

// The reverse of PathBelow, where an empty path stands for the root itself.
GameObject* FindBelow(GameObject& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

Selectable::Selectable(const Selectable& o)
    : Component(o), colors(o.colors), targetGraphic(o.targetGraphic), interactable_(o.interactable_) {
    // A graphic inside the copied object must become the copy's own one, so its path is kept and
    // the reference dropped until graphic() looks it up below the copy. A graphic outside has no
    // such path, and the copy goes on sharing it.
    if (Graphic* g = o.targetGraphic.get()) {
        targetGraphicPath_ = PathBelow(o.gameObject(), g->gameObject());
        if (targetGraphicPath_) targetGraphic.reset();
    }
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    // Uses IsInteractable and not v, as a canvas group above may still forbid interaction when v
    // is true.
    DoStateTransition(IsInteractable() ? State::Normal : State::Disabled);
}

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(gameObject()); }

Graphic* Selectable::graphic() const {
    // A copy finds its graphic on first use and then forgets the path, so the search by name runs
    // once. The cast lets this const getter store the result.
    if (targetGraphicPath_) {
        auto* self = const_cast<Selectable*>(this);
        GameObject* go = FindBelow(self->gameObject(), *targetGraphicPath_);
        self->targetGraphic = go ? go->GetComponent<Graphic>() : nullptr;
        self->targetGraphicPath_.reset();
    }
    if (Graphic* g = targetGraphic.get()) return g;
    // With no target set, or with one that is gone, the graphic on the object itself is coloured.
    return gameObject().GetComponent<Graphic>();
}

void Selectable::DoStateTransition(State s) {
    // Stored before the graphic is looked for, so the state is right even on an object that has
    // nothing to colour.
    state_ = s;
    Graphic* g = graphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (s) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Selected: c = colors.selectedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // The multiplier can brighten, but each channel stops at 1: 0.8 times 2 gives 1, and 0.4 times
    // 2 gives 0.8.
    g->tint = {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Selectable::ReadSelectableFields(const nlohmann::json& f) {
    // Written straight to the field, so reading a document starts no state transition.
    ReadField(f, "interactable", interactable_);
    ReadField(f, "normalColor", colors.normalColor);
    ReadField(f, "highlightedColor", colors.highlightedColor);
    ReadField(f, "pressedColor", colors.pressedColor);
    ReadField(f, "selectedColor", colors.selectedColor);
    ReadField(f, "disabledColor", colors.disabledColor);
}

// ---- Button -------------------------------------------------------------------------------------

void Button::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    DoStateTransition(State::Pressed);
    // A listener may destroy this button, for example by closing its popup, so the reference is
    // checked before any member is used again. Whether the button is interactable is asked anew,
    // because a listener may have changed that too.
    Ref<Button> self(this);
    onClick.Invoke();
    if (self) DoStateTransition(IsInteractable() ? State::Normal : State::Disabled);
}

// ---- Toggle, ToggleGroup ------------------------------------------------------------------------

Toggle::Toggle(const Toggle& o)
    : Clonable<Toggle, Selectable>(o), group(o.group), graphicOn(o.graphicOn), isOn_(o.isOn_) {
    // As with the target graphic, a mark inside the copied object is remembered by path, so that
    // the copy switches its own mark and not the original's.
    if (GameObject* mark = o.graphicOn.get()) {
        graphicOnPath_ = PathBelow(o.gameObject(), *mark);
        if (graphicOnPath_) graphicOn.reset();
    }
}

// Called from both Awake and Set, so a copy that is switched before it wakes still finds its own
// mark. Without a stored path it does nothing.
void Toggle::ResolveCopiedRefs() {
    if (!graphicOnPath_) return;
    graphicOn = FindBelow(gameObject(), *graphicOnPath_);
    graphicOnPath_.reset();
}

void Toggle::Awake() {
    Selectable::Awake();
    ResolveCopiedRefs();
}

void Toggle::SetIsOn(bool v) { Set(v, true); }
void Toggle::SetIsOnWithoutNotify(bool v) { Set(v, false); }

void Toggle::Set(bool v, bool notify) {
    ResolveCopiedRefs();
    if (isOn_ == v) return;
    // The new value is stored before anyone is told, so listeners and the group see it. The group
    // then switches the others off through this same method, but only switching on notifies a
    // group, so the calls end there. The listeners of the others run before this toggle's own.
    isOn_ = v;
    if (GameObject* mark = graphicOn.get()) mark->SetActive(v);
    if (v)
        if (ToggleGroup* g = group.get()) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(v);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ToggleGroup* g = group.get();
    if (isOn_ && g && !g->allowSwitchOff) return;  // a group keeps one toggle on
    SetIsOn(!isOn_);
}

void Toggle::ReadFields(const nlohmann::json& f) {
    ReadSelectableFields(f);
    // Sets the value alone: no listener runs, the group is not told and the mark is not switched.
    ReadField(f, "isOn", isOn_);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    // The group keeps no list of its own. Membership lives in each toggle's group reference, so
    // every call searches the runtime and a toggle joins or leaves by changing that reference.
    std::vector<Toggle*> out;
    for (Toggle* t : Runtime::Current().FindAll<Toggle>(true))
        if (t->group.get() == this) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (Toggle* t : Toggles())
        if (t != &on) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
}

// ---- Slider -------------------------------------------------------------------------------------

float Slider::Clamp(float v) const {
    // std::clamp needs its limits in order, so a slider that runs backwards, say from 10 to 0, has
    // them swapped here. NaN would pass through the clamp and is turned into the lower limit
    // first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping, so pushing a slider further past its end raises no event.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // The value is clamped again because the limits may have changed since it was stored. Limits
    // in reverse order work too: 2.5 on a slider from 10 to 0 is -7.5 / -10 = 0.75.
    return Clamp01((Clamp(value_) - minValue) / (maxValue - minValue));
}

void Slider::ReadFields(const nlohmann::json& f) {
    ReadSelectableFields(f);
    ReadField(f, "minValue", minValue);
    ReadField(f, "maxValue", maxValue);
    ReadField(f, "wholeNumbers", wholeNumbers);
    // Read after the limits and wholeNumbers, which decide how the value is clamped and rounded.
    float v = value_;
    ReadField(f, "value", v);
    SetValueWithoutNotify(v);
}

// ---- InputField ---------------------------------------------------------------------------------

std::string InputField::Limit(std::string t) const {
    // A limit of 0 or less means no limit. Code points are counted and not bytes, so accented
    // letters use up no more of it than plain ones.
    if (characterLimit > 0 && Utf8Length(t) > static_cast<size_t>(characterLimit))
        return Utf8Prefix(t, static_cast<size_t>(characterLimit));
    return t;
}

void InputField::SetText(const std::string& t) {
    std::string v = Limit(t);
    // Compared after the cut: with a limit of 3, adding "d" to "abc" leaves "abc" and raises no
    // event.
    if (v == text_) return;
    text_ = std::move(v);
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) { text_ = Limit(t); }

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // One field holds the keyboard at a time.
    for (InputField* other : Runtime::Current().FindAll<InputField>())
        if (other != this) other->DeactivateInputField();
    // Set only after the other fields have let go, so their end-of-edit listeners run before this
    // field's onSelect.
    focused_ = true;
    DoStateTransition(State::Selected);
    onSelect.Invoke(text_);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deactivates the field again returns at once
    // instead of ending the edit twice.
    focused_ = false;
    DoStateTransition(IsInteractable() ? State::Normal : State::Disabled);
    onEndEdit.Invoke(text_);
    onDeselect.Invoke(text_);
}

void InputField::Type(const std::string& chars) {
    if (!focused_) ActivateInputField();
    // Activation is refused on a field that is inactive or not interactable, and the characters
    // are then dropped.
    if (!focused_) return;
    SetText(text_ + chars);
}

void InputField::Submit() {
    if (!focused_) return;
    // Runs while the field still has the focus; ending the edit follows, so the order is onSubmit,
    // onEndEdit, onDeselect.
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

// A field that is switched off must not hold on to the keyboard, and its listeners still learn
// that the edit has ended.
void InputField::OnDisable() { DeactivateInputField(); }

void InputField::ReadFields(const nlohmann::json& f) {
    ReadSelectableFields(f);
    ReadField(f, "characterLimit", characterLimit);
    ReadField(f, "placeholder", placeholder);
    // The limit has been read by now, so a text from the document is cut to it, without an event.
    std::string t = text_;
    ReadField(f, "text", t);
    SetTextWithoutNotify(t);
}

// ---- layout -------------------------------------------------------------------------------------

void LayoutGroup::ReadLayoutFields(const nlohmann::json& f) {
    ReadField(f, "spacing", spacing);
    ReadField(f, "paddingLeft", padding.left);
    ReadField(f, "paddingRight", padding.right);
    ReadField(f, "paddingTop", padding.top);
    ReadField(f, "paddingBottom", padding.bottom);
}

// Gives the children in their sibling order, which is the order they are laid out in. Inactive
// ones are left out and so leave no gap.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& ch : gameObject().children())
        if (ch->activeSelf())
            if (auto* rt = ch->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

namespace {
// Puts a child's top-left corner at (left, top) of its parent's local space.
void PlaceTopLeft(RectTransform& child, float left, float top) {
    // The child's rectangle is measured from its pivot, so its edges are taken off the target. A
    // 100 by 40 child with a centred pivot that goes to (0, 0) gets the position (50, -20). Its
    // own scale is not counted.
    Rect r = child.rect();
    Vec3& p = child.transform().localPosition;
    p.x = left - r.x;
    p.y = top - (r.y + r.height);
}

Rect OwnRect(const Component& c) {
    auto* rt = c.gameObject().GetComponent<RectTransform>();
    return rt ? rt->rect() : Rect{};
}
}  // namespace

// Children side by side along one axis: the sum of their extents plus spacing along it, the largest
// across it.
Vec2 LayoutGroup::StackedSize(bool horizontal) const {
    float along = 0, across = 0;
    auto kids = LayoutChildren();
    for (RectTransform* c : kids) {
        Rect r = c->rect();
        along += horizontal ? r.width : r.height;
        across = std::max(across, horizontal ? r.height : r.width);
    }
    // Spacing lies only between children: three of width 100 with a spacing of 10 take 320.
    // Without children just the padding is left.
    if (kids.size() > 1) along += spacing * static_cast<float>(kids.size() - 1);
    float w = horizontal ? along : across, h = horizontal ? across : along;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void VerticalLayoutGroup::SetLayout() {
    Rect own = OwnRect(*this);
    // The y axis points up, so the column starts at the upper edge and each child lowers the mark
    // by its height and the spacing.
    float top = own.y + own.height - padding.top;
    for (RectTransform* c : LayoutChildren()) {
        PlaceTopLeft(*c, own.x + padding.left, top);
        top -= c->rect().height + spacing;
    }
}

Vec2 VerticalLayoutGroup::PreferredSize() const { return StackedSize(false); }

void HorizontalLayoutGroup::SetLayout() {
    Rect own = OwnRect(*this);
    float left = own.x + padding.left;
    for (RectTransform* c : LayoutChildren()) {
        PlaceTopLeft(*c, left, own.y + own.height - padding.top);
        left += c->rect().width + spacing;
    }
}

Vec2 HorizontalLayoutGroup::PreferredSize() const { return StackedSize(true); }

int GridLayoutGroup::Columns() const {
    if (constraintCount > 0) return constraintCount;
    Rect own = OwnRect(*this);
    // One spacing is added because the last column needs none after it. Cells of 100 with a
    // spacing of 10 in 320 units give 330 / 110 = 3 columns, where 320 / 110 would give only 2.
    float room = own.width - padding.left - padding.right + gridSpacing.x;
    float step = cellSize.x + gridSpacing.x;
    // Never less than one column, as SetLayout and PreferredSize divide by this count.
    return step > 0 ? std::max(1, static_cast<int>(std::floor(room / step))) : 1;
}

void GridLayoutGroup::SetLayout() {
    Rect own = OwnRect(*this);
    int cols = Columns();
    auto kids = LayoutChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
        int row = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
        // Anchors drawn together to one point make the size independent of the parent's. Anchors
        // and size both come before the placing, which reads the child's rectangle.
        kids[i]->anchorMin = kids[i]->anchorMax = {0.5f, 0.5f};
        kids[i]->SetSize(cellSize);
        PlaceTopLeft(*kids[i], own.x + padding.left + col * (cellSize.x + gridSpacing.x),
                     own.y + own.height - padding.top - row * (cellSize.y + gridSpacing.y));
    }
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    int cols = Columns();
    // Rounds up so that a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
    // rows.
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // Fewer children than columns make the grid only as wide as they need: 2 children in 3 columns
    // count as 2.
    int usedCols = std::min(n, cols);
    float w = usedCols * cellSize.x + std::max(0, usedCols - 1) * gridSpacing.x;
    float h = rows * cellSize.y + std::max(0, rows - 1) * gridSpacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::ReadFields(const nlohmann::json& f) {
    ReadLayoutFields(f);
    ReadVec2Pair(f, "cellSize", cellSize);
    ReadVec2Pair(f, "gridSpacing", gridSpacing);
    ReadField(f, "constraintCount", constraintCount);
}

void ContentSizeFitter::SetLayout() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    LayoutGroup* group = nullptr;
    // Where several groups are enabled, the last one sets the size.
    for (LayoutGroup* g : gameObject().GetComponents<LayoutGroup>())
        if (g->enabled()) group = g;
    if (!rt || !group) return;
    Vec2 want = group->PreferredSize();
    // Starts from the present size, so an axis that is not fitted keeps its own.
    Vec2 size = rt->size();
    if (horizontalFit == FitMode::PreferredSize) size.x = want.x;
    if (verticalFit == FitMode::PreferredSize) size.y = want.y;
    rt->SetSize(size);
}

void ContentSizeFitter::ReadFields(const nlohmann::json& f) {
    auto mode = [&](const char* key, FitMode& out) {
        std::string v = out == FitMode::PreferredSize ? "PreferredSize" : "Unconstrained";
        ReadField(f, key, v);
        if (v == "PreferredSize") out = FitMode::PreferredSize;
        else if (v == "Unconstrained") out = FitMode::Unconstrained;
        else throw FieldError(std::string(key) + " must be Unconstrained or PreferredSize");
    };
    mode("horizontalFit", horizontalFit);
    mode("verticalFit", verticalFit);
}

void ForceRebuildLayoutImmediate(GameObject& root) {
    // Children come first, because a group's preferred size is summed from theirs. On each object
    // the fitters then run before the groups, which place children from the edges of the rectangle
    // the fitter has just changed.
    for (auto& ch : root.children())
        if (ch->activeSelf()) ForceRebuildLayoutImmediate(*ch);
    for (auto* f : root.GetComponents<ContentSizeFitter>())
        if (f->enabled()) f->SetLayout();
    for (auto* g : root.GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayout();
}

// ---- ScrollRect ---------------------------------------------------------------------------------

ScrollRect::ScrollRect(const ScrollRect& o)
    : Clonable<ScrollRect>(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal),
      vertical(o.vertical) {
    // Content and viewport inside the copied object are remembered by path and looked up below the
    // copy later; those outside stay shared.
    auto keepRelative = [&](Ref<RectTransform>& r, std::optional<std::string>& path) {
        if (RectTransform* t = r.get()) {
            path = PathBelow(o.gameObject(), t->gameObject());
            if (path) r.reset();
        }
    };
    keepRelative(content, contentPath_);
    keepRelative(viewport, viewportPath_);
}

// Has to run before content or viewport is read, as both are empty in a fresh copy. The paths are
// dropped after the lookup, so later calls cost next to nothing.
void ScrollRect::ResolveCopiedRefs() const {
    auto* self = const_cast<ScrollRect*>(this);
    auto resolve = [&](Ref<RectTransform>& r, std::optional<std::string>& path) {
        if (!path) return;
        GameObject* go = FindBelow(self->gameObject(), *path);
        r = go ? go->GetComponent<RectTransform>() : nullptr;
        path.reset();
    };
    resolve(self->content, contentPath_);
    resolve(self->viewport, viewportPath_);
}

RectTransform* ScrollRect::ViewportRect() const {
    ResolveCopiedRefs();
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

Vec2 ScrollRect::Scrollable() const {
    ResolveCopiedRefs();
    RectTransform* c = content.get();
    RectTransform* v = ViewportRect();
    if (!c || !v) return {};
    // Measured in the viewport's space, so a scaled content counts at the size it shows. A content
    // of 900 in a view of 300 has 600 to scroll, and one that fits has 0.
    Rect cb = BoundsIn(*c, v->transform());
    Rect vr = v->rect();
    return {std::max(0.0f, cb.width - vr.width), std::max(0.0f, cb.height - vr.height)};
}

Vec2 ScrollRect::normalizedPosition() const {
    ResolveCopiedRefs();
    RectTransform* c = content.get();
    RectTransform* v = ViewportRect();
    if (!c || !v) return {0, 1};
    Rect cb = BoundsIn(*c, v->transform());
    Rect vr = v->rect();
    Vec2 room = Scrollable();
    float dx = vr.x - cb.x;                               // how far the content moved left
    float dy = (cb.y + cb.height) - (vr.y + vr.height);   // how far it moved up
    // 0 is the left end and, for y, 1 is the top. With 600 to scroll, a content moved 150 to the
    // left reads 0.25, and one moved 150 up reads 0.75. Nothing is clamped, so a content placed
    // past its ends reads outside 0 to 1.
    float nx = room.x > 0 ? dx / room.x : 0;
    float ny = room.y > 0 ? 1 - dy / room.y : 1;
    return {nx, ny};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    ResolveCopiedRefs();
    RectTransform* c = content.get();
    RectTransform* v = ViewportRect();
    if (!c || !v) {
        Log::Warn("ScrollRect", gameObject().Path() + ": no content or viewport to scroll");
        return;
    }
    // This clamp is what stops drags and MakeVisible at the ends of the content.
    p = {Clamp01(p.x), Clamp01(p.y)};
    Vec2 before = normalizedPosition();
    Vec2 room = Scrollable();
    // Move in viewport space, then express the move in the content's parent space.
    Vec2 shift{(before.x - p.x) * room.x, (before.y - p.y) * room.y};
    // A shift is a direction and not a point, so both its ends are converted and subtracted. That
    // cancels the positions of viewport and parent and leaves only their scale and rotation.
    Vec3 w0 = v->transform().TransformPoint({0, 0});
    Vec3 w1 = v->transform().TransformPoint(Vec3(shift));
    GameObject* parent = c->gameObject().parent();
    Vec3 d = parent ? parent->transform().InverseTransformPoint(w1) - parent->transform().InverseTransformPoint(w0)
                    : w1 - w0;
    c->transform().localPosition += Vec3(d.x, d.y, 0);
    Vec2 after = normalizedPosition();
    // The position is read back rather than taken from p, so listeners hear only of a real change.
    // On an axis without room it stays the same.
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollRect::MakeVisible(const RectTransform& element) {
    ResolveCopiedRefs();
    RectTransform* c = content.get();
    RectTransform* v = ViewportRect();
    if (!c || !v) {
        Log::Warn("ScrollRect", gameObject().Path() + ": no content or viewport to scroll");
        return;
    }
    // The content moves only as far as needed to bring the nearer hidden edge into view, and an
    // element already in view causes no move. In a view from -150 to 150, a right edge at 200 asks
    // for 50, which is 50 / 600 of a 600 unit range.
    Rect eb = BoundsIn(element, v->transform());
    Rect vr = v->rect();
    Vec2 room = Scrollable();
    Vec2 n = normalizedPosition();
    if (horizontal && room.x > 0) {
        float move = 0;  // content shift to the left
        if (eb.x < vr.x) move = eb.x - vr.x;
        else if (eb.x + eb.width > vr.x + vr.width) move = (eb.x + eb.width) - (vr.x + vr.width);
        n.x += move / room.x;
    }
    if (vertical && room.y > 0) {
        float move = 0;  // content shift upwards
        if (eb.y + eb.height > vr.y + vr.height) move = (vr.y + vr.height) - (eb.y + eb.height);
        else if (eb.y < vr.y) move = vr.y - eb.y;
        // The sign differs from the x axis because moving the content up brings y down from 1
        // towards 0.
        n.y -= move / room.y;
    }
    SetNormalizedPosition(n);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    // Comes before the check of content, since this call also resolves the references of a copied
    // object.
    RectTransform* v = ViewportRect();
    if (!v || !content) return;
    // The finger's move in the viewport's units, whatever the canvas scale.
    const Vec3 from = v->transform().InverseTransformPoint(Vec3(e.position - e.delta));
    const Vec3 to = v->transform().InverseTransformPoint(Vec3(e.position));
    const Vec2 room = Scrollable();
    Vec2 n = normalizedPosition();
    // The content follows the finger, so a move to the right lowers the position: 150 units of a
    // 600 unit range take off 0.25. An axis that is switched off or has no room is left alone.
    if (horizontal && room.x > 0) n.x -= (to.x - from.x) / room.x;
    if (vertical && room.y > 0) n.y -= (to.y - from.y) / room.y;
    SetNormalizedPosition(n);
}

void ScrollRect::ReadFields(const nlohmann::json& f) {
    ReadField(f, "horizontal", horizontal);
    ReadField(f, "vertical", vertical);
}

// ---- hit list and test helpers ------------------------------------------------------------------

namespace {
bool InsideMasks(const GameObject& go, Vec2 p) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        if (auto* m = g->GetComponent<RectMask2D>(); m && m->enabled())
            if (auto* rt = g->GetComponent<RectTransform>(); rt && !rt->ContainsWorldPoint(p)) return false;
        // Tested after this object's own mask, so a mask on the canvas still clips, while masks
        // above a nested canvas do not reach into it.
        if (g->GetComponent<Canvas>()) break;
    }
    return true;
}

void CollectHits(GameObject& go, Vec2 p, std::vector<GameObject*>& out) {
    // An inactive object hides everything below it.
    if (!go.activeSelf()) return;
    for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->enabled() || !g->raycastTarget) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt || !rt->ContainsWorldPoint(p)) continue;
        if (!GroupsAllowRaycasts(go) || !InsideMasks(go, p)) continue;
        out.push_back(&go);
        break;
    }
    // Runs whether or not the object itself was hit, as a child may reach outside its parent's
    // rectangle. Parents come before children and siblings keep their order, which is the order of
    // drawing.
    for (size_t i = 0; i < go.childCount(); ++i) CollectHits(*go.GetChild(i), p, out);
}
}  // namespace

std::vector<GameObject*> UiRaycastAll(Vec2 screenPoint) {
    Runtime& rt = Runtime::Current();
    std::vector<Canvas*> roots;
    // Only outermost canvases are gathered. The walk through each of them reaches the nested ones,
    // which would otherwise be hit twice.
    for (Canvas* c : rt.FindAll<Canvas>())
        if (c->isActiveAndEnabled() &&
            !(c->gameObject().parent() && c->gameObject().parent()->GetComponentInParent<Canvas>()))
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    std::vector<GameObject*> out;
    for (Canvas* c : roots) {
        std::vector<GameObject*> hits;
        CollectHits(c->gameObject(), screenPoint, hits);
        out.insert(out.end(), hits.rbegin(), hits.rend());  // drawn later = in front
    }
    return out;
}

Vec2 ScreenCenterOf(const GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) {
        auto c = rt->GetWorldCorners();
        // The midpoint of two opposite corners is the centre even when the rectangle is turned or
        // its pivot lies elsewhere.
        return (c[0] + c[2]) / 2;
    }
    return go.transform().position().xy();
}

namespace {
// The front-most UI hit's nearest click handler.
IPointerClickHandler* ClickHandlerAt(Vec2 screenPoint, GameObject*& owner) {
    auto hits = UiRaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    // Only the front-most hit counts. If neither it nor a parent has an enabled handler, the tap
    // is lost and does not reach what lies behind. Climbing to the parents is what lets a label
    // inside a button press that button.
    for (GameObject* g = hits.front(); g; g = g->parent()) {
        for (auto& c : g->components()) {
            auto* h = dynamic_cast<IPointerClickHandler*>(c.get());
            if (!h || !c->enabled()) continue;
            owner = g;
            return h;
        }
    }
    return nullptr;
}
}  // namespace

GameObject* TapScreen(Runtime&, Vec2 screenPoint) {
    GameObject* owner = nullptr;
    IPointerClickHandler* h = ClickHandlerAt(screenPoint, owner);
    if (!h) return nullptr;
    h->OnPointerClick({screenPoint, screenPoint, {}});
    // The owner is returned even when its handler ignored the click, as a button that is not
    // interactable does.
    return owner;
}

bool ClickButton(Runtime& rt, const std::string& path) {
    GameObject* go = FindByPath(rt, path);
    if (!go) {
        Log::Error("ClickButton", "no object at '" + path + "'");
        return false;
    }
    auto* b = go->GetComponent<Button>();
    if (!b) {
        Log::Error("ClickButton", "'" + path + "' has no Button");
        return false;
    }
    // Checks the button's own state and its groups, but not whether something else covers it;
    // TapScreen does take what lies in front into account.
    if (!b->isActiveAndEnabled() || !b->IsInteractable() || !GroupsAllowRaycasts(*go)) {
        Log::Warn("ClickButton", "'" + path + "' cannot be clicked (inactive, disabled or not interactable)");
        return false;
    }
    b->Press();
    return true;
}

GameObject* FindUiObject(Runtime& rt, const std::string& path) { return FindByPath(rt, path); }

void ConnectUiToTouchInput() {
    TouchInputGate::Current().SetUIRaycaster([](Vec2 screen) { return UiRaycastAll(screen); });
    // A release is the tap of the handler it was pressed on, as a finger lifted on the same button.
    Input::Current().SetUiRelease([](Vec2 press, Vec2 release) {
        // A finger that dragged a list is no tap on the row it let go of.
        if (UiPointerEvents::Of(Runtime::Current()).PressIsDrag(release)) return;
        GameObject* pressedOn = nullptr;
        GameObject* releasedOn = nullptr;
        // Both points are looked up at the moment of release, in the interface as it stands then.
        // The click goes through only if they lead to the same owner, so sliding off a button
        // cancels it.
        if (!ClickHandlerAt(press, pressedOn)) return;
        IPointerClickHandler* h = ClickHandlerAt(release, releasedOn);
        if (h && releasedOn == pressedOn) h->OnPointerClick({release, press, {}});
    });
}

}  // namespace isle::engine
