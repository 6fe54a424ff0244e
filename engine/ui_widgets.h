// Interface widgets as state holders on objects of a canvas: rectangles, labels, images, buttons, sliders,
// toggles, input fields, canvas groups, layout, scroll areas; plus the UI hit list at a screen point.
//
// Geometry: an overlay canvas sits at the screen's centre scaled by its scale factor, so world corners of
// any rectangle under it are screen pixels (origin bottom-left, y up). A rectangle's anchoredPosition is
// read from and written to its transform's localPosition, so tweens of the transform move it too.
//
// Index: events · RectTransform · Canvas, CanvasScaler, CanvasGroup · Graphic, Text, Image ·
//        Selectable, Button, Toggle, Slider, InputField · layout · ScrollRect · hit list and test helpers
#pragma once
#include <array>
#include <functional>
#include <memory>  // before event.h, which uses shared_ptr without including it
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace isle::engine {

class Camera;

class Runtime;

// ---- events -------------------------------------------------------------------------------------

// A widget's event: listeners added in code; a cloned widget starts with none (they would point at the
// original's owners).
template <class... Args>
class UiEvent : public Event<Args...> {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) : Event<Args...>() {}
    UiEvent& operator=(const UiEvent&) { return *this; }
    EventToken AddListener(typename Event<Args...>::Handler h) { return this->Subscribe(std::move(h)); }
    void RemoveListener(EventToken t) { this->Unsubscribe(t); }
    void RemoveAllListeners() { this->Clear(); }
};

// What a pointer did, in screen pixels.
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
};

// Widgets that react to a tap at their rectangle.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// The drag of a press that moves (delivered by the pointer events, engine/ui_pointer_events.h).
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// ---- RectTransform ------------------------------------------------------------------------------

class RectTransform : public Clonable<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    // The rectangle in this object's local space (relative to the pivot).
    Rect rect() const;
    Vec2 size() const { return {rect().width, rect().height}; }
    // Size along both axes whatever the anchors (sizeDelta is adjusted for stretched anchors).
    void SetSize(Vec2 size);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vec2, 4> GetWorldCorners() const;
    // Whether a world point falls inside the rectangle (rotation and scale considered).
    bool ContainsWorldPoint(Vec2 world) const;

    void ReadFields(const nlohmann::json& f) override;

private:
    Rect ParentRect() const;
    Vec2 AnchorReference() const;  // the anchor point of the pivot in the parent's local space
};

// ---- Canvas, CanvasScaler, CanvasGroup ----------------------------------------------------------

// The screen the canvases draw on: the runtime's Screen (engine/camera.h). Setting it through here
// re-places the canvases at once rather than at the end of the frame.
struct UiScreen {
    static Vec2 Size();
    static void SetSize(Vec2 size);
};

class CanvasScaler : public Clonable<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float scaleFactor = 1;            // used by ConstantPixelSize

    // Logarithmic blend of width and height ratios, as the usual scaler does.
    float ComputeScaleFactor(Vec2 screen) const;
    void ReadFields(const nlohmann::json& f) override;
};

class Canvas : public Clonable<Canvas> {
public:
    DrawRole drawRole() const override { return DrawRole::Canvas; }
    int sortingOrder = 0;
    Ref<Camera> worldCamera;  // the camera a canvas placed in the world is seen through

    // Places the canvas over the current screen: its rectangle is screen / scale factor, its world
    // space is screen pixels. Runs when enabled and each frame before layout.
    void Refresh();
    float scaleFactor() const { return scaleFactor_; }
    Vec2 ScreenToCanvas(Vec2 screen) const;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void ReadFields(const nlohmann::json& f) override;

private:
    float scaleFactor_ = 1;
};

class CanvasGroup : public Clonable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void ReadFields(const nlohmann::json& f) override;
};

// Product of the group alphas above the object, and whether the groups let it be hit or used
// (alpha alone never stops a hit: invisible blockers are a common trick).
float GroupAlpha(const GameObject& go);
bool GroupsAllowRaycasts(const GameObject& go);
bool GroupsAllowInteraction(const GameObject& go);

// ---- Graphic, Text, Image -----------------------------------------------------------------------

class Graphic : public Component {
public:
    Color color = Color::White();
    Color tint = Color::White();  // set by a selectable's colour transition
    bool raycastTarget = true;
    void ReadGraphicFields(const nlohmann::json& f);
};

// A text label; rich-text tags stay in the text as written.
class Text : public Clonable<Text, Graphic> {
public:
    std::string text;
    float fontSize = 36;
    bool richText = true;
    void SetText(std::string t) { text = std::move(t); }
    void ReadFields(const nlohmann::json& f) override;
};

// A sprite reference as the sprite lookup hands it out: the key and the picture's size in pixels.
struct Sprite {
    std::string key;
    Vec2 size;
    bool operator==(const Sprite&) const = default;
};

class Image : public Clonable<Image, Graphic> {
public:
    std::optional<Sprite> sprite;
    std::string materialKey;  // empty: the default look
    float fillAmount = 1;
    bool preserveAspect = false;

    std::string spriteKey() const { return sprite ? sprite->key : std::string(); }
    void SetSprite(std::optional<Sprite> s) { sprite = std::move(s); }
    Vec2 nativeSize() const { return sprite ? sprite->size : Vec2{}; }
    // Sizes the rectangle to the sprite's pixels; nothing without a sprite.
    void SetNativeSize();
    void ReadFields(const nlohmann::json& f) override;
};

// ---- Selectable, Button, Toggle, Slider, InputField ---------------------------------------------

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

// Where `target` sits below `root` ("" for root itself, "a/b" below it); nullopt outside the subtree.
// Copies use it to point their references at their own objects rather than at the original's.
std::optional<std::string> PathBelow(const GameObject& root, const GameObject& target);
GameObject* FindBelow(GameObject& root, const std::string& path);

class Selectable : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // empty: the Graphic on the same object

    Selectable() = default;
    Selectable(const Selectable& o);
    void Awake() override { graphic(); }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Active, enabled, interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    State state() const { return state_; }
    Graphic* graphic() const;

    void OnEnable() override { DoStateTransition(IsInteractable() ? State::Normal : State::Disabled); }
    void ReadSelectableFields(const nlohmann::json& f);

protected:
    void DoStateTransition(State s);
    bool interactable_ = true;
    State state_ = State::Normal;

private:
    std::optional<std::string> targetGraphicPath_;  // set on a copy until it resolves against its own tree
};

class Button : public Clonable<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    // A tap: runs the listeners only when the button can be used.
    void OnPointerClick(const PointerEventData& e) override;
    void Press() { OnPointerClick({}); }
    void ReadFields(const nlohmann::json& f) override { ReadSelectableFields(f); }
};

class ToggleGroup;

class Toggle : public Clonable<Toggle, Selectable>, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    Ref<ToggleGroup> group;
    Ref<GameObject> graphicOn;  // the check mark, shown while on

    Toggle() = default;
    Toggle(const Toggle& o);
    void Awake() override;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool v);
    void SetIsOnWithoutNotify(bool v);
    void OnPointerClick(const PointerEventData& e) override;
    void ReadFields(const nlohmann::json& f) override;

private:
    void Set(bool v, bool notify);
    void ResolveCopiedRefs();
    bool isOn_ = false;
    std::optional<std::string> graphicOnPath_;
};

class ToggleGroup : public Clonable<ToggleGroup> {
public:
    bool allowSwitchOff = false;
    // The toggles that name this group, in hierarchy order of the group's subtree.
    std::vector<Toggle*> Toggles() const;
    void NotifyToggleOn(Toggle& t, bool notify = true);
    void ReadFields(const nlohmann::json& f) override { ReadField(f, "allowSwitchOff", allowSwitchOff); }
};

class Slider : public Clonable<Slider, Selectable> {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, Clamp01(n))); }
    void ReadFields(const nlohmann::json& f) override;

private:
    float Clamp(float v) const;
    float value_ = 0;
};

class InputField : public Clonable<InputField, Selectable>, public IPointerClickHandler {
public:
    int characterLimit = 0;  // 0: none
    std::string placeholder;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;
    UiEvent<std::string> onSubmit;
    UiEvent<std::string> onSelect;    // focus gained
    UiEvent<std::string> onDeselect;  // focus lost

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // What the keyboard does: typing appends (within the limit), submit ends editing with the text.
    void Type(const std::string& chars);
    void Submit();
    void OnPointerClick(const PointerEventData&) override { ActivateInputField(); }
    void OnDisable() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    std::string Limit(std::string t) const;
    std::string text_;
    bool focused_ = false;
};

// ---- layout -------------------------------------------------------------------------------------

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges the active children with rectangles, in order, while enabled (once per frame, late).
class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    void LateUpdate() override { SetLayout(); }
    virtual void SetLayout() = 0;
    // Extent the children need along both axes, padding included.
    virtual Vec2 PreferredSize() const = 0;
    void ReadLayoutFields(const nlohmann::json& f);

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    Vec2 StackedSize(bool horizontal) const;
};

class HorizontalLayoutGroup : public Clonable<HorizontalLayoutGroup, LayoutGroup> {
public:
    void SetLayout() override;
    Vec2 PreferredSize() const override;
    void ReadFields(const nlohmann::json& f) override { ReadLayoutFields(f); }
};

class VerticalLayoutGroup : public Clonable<VerticalLayoutGroup, LayoutGroup> {
public:
    void SetLayout() override;
    Vec2 PreferredSize() const override;
    void ReadFields(const nlohmann::json& f) override { ReadLayoutFields(f); }
};

class GridLayoutGroup : public Clonable<GridLayoutGroup, LayoutGroup> {
public:
    Vec2 cellSize{100, 100};
    Vec2 gridSpacing;
    int constraintCount = 0;  // columns; 0: as many as fit the width
    void SetLayout() override;
    Vec2 PreferredSize() const override;
    void ReadFields(const nlohmann::json& f) override;

private:
    int Columns() const;
};

// Sizes its rectangle to the layout group beside it, per axis, while enabled.
class ContentSizeFitter : public Clonable<ContentSizeFitter> {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void LateUpdate() override { SetLayout(); }
    void SetLayout();
    void ReadFields(const nlohmann::json& f) override;
};

// Runs every enabled layout group and fitter under `root` at once, innermost first.
void ForceRebuildLayoutImmediate(GameObject& root);

// ---- ScrollRect ---------------------------------------------------------------------------------

// A scroll area: the content rectangle moves inside the viewport. Normalised positions: x 0 = left edge
// shown, y 1 = top edge shown. The content is expected to be anchored at the viewport's top-left. A drag
// that starts on it (or on a child without a drag of its own) moves the content with the finger, within
// its edges.
class ScrollRect : public Clonable<ScrollRect>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rectangle

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);
    void Awake() override { ResolveCopiedRefs(); }
    bool horizontal = true;
    bool vertical = true;
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    void StopMovement() { velocity = {}; }
    Vec2 velocity;
    // Scrolls the least distance that brings `element` (under the content) fully into the viewport.
    void MakeVisible(const RectTransform& element);

    void OnBeginDrag(const PointerEventData&) override { StopMovement(); }
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override {}

    void ReadFields(const nlohmann::json& f) override;

private:
    void ResolveCopiedRefs() const;
    RectTransform* ViewportRect() const;
    mutable std::optional<std::string> contentPath_, viewportPath_;
    Vec2 Scrollable() const;  // content size minus viewport size, never below 0
};

// Clips hits (and, in a window front-end, drawing) of its children to its rectangle.
class RectMask2D : public Clonable<RectMask2D> {};

// ---- hit list and test helpers ------------------------------------------------------------------

// Every raycast target under a screen point, front-most first: canvases by sorting order, later
// siblings in front. Inactive, disabled, transparent-to-raycast (canvas groups) objects are skipped.
std::vector<GameObject*> UiRaycastAll(Vec2 screenPoint);
// The screen point at the centre of an object's rectangle (its position without one).
Vec2 ScreenCenterOf(const GameObject& go);
// A tap at a screen point: the front-most hit's nearest click handler gets it. Returns the handler's object.
GameObject* TapScreen(Runtime& rt, Vec2 screenPoint);
// Finds an object by its path of names and clicks its button; false (and a log line) when there is none
// or it cannot be used.
bool ClickButton(Runtime& rt, const std::string& path);
// The object at a path of names from a scene root ("Canvas/Panel/OkButton"), inactive ones included.
GameObject* FindUiObject(Runtime& rt, const std::string& path);
// The widget of type T on the object at `path`, or nullptr.
template <class T>
T* FindWidget(Runtime& rt, const std::string& path) {
    GameObject* go = FindUiObject(rt, path);
    return go ? go->GetComponent<T>() : nullptr;
}

// Fills the touch layer's seam for the UI elements under the pointer with UiRaycastAll (per runtime).
void ConnectUiToTouchInput();

// Type names of the widget, view, animation, audio, effect and pool components, for documents.
void RegisterUiComponents();

}  // namespace isle::engine
