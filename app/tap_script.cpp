// The player's replay: touches through the engine's input, waits and read-only checks.
#include "app/tap_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "app/away_clock.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/camera.h"
#include "engine/child_state_machine.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/touch_input_gate.h"
#include "engine/ui_widgets.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "frame/utils.h"
#include "objects/character_controller.h"
#include "objects/objects_links.h"
#include "panels/trade/order_board_ui.h"
#include "ui/worldmap/map_element.h"
#include "ui/worldmap/map_popup.h"
#include "quests/quest_panel.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_services.h"
#include "ui/harvest/harvest_mineral_ui.h"
#include "ui/popup/notify.h"
#include "ui/worldmap/cloud_open_scene.h"
#include "world/map/map_manager.h"
#include "world/touch/touch_grid_controller.h"

namespace isle::app {
namespace {
using frame::QenMessageType;

constexpr double STEP_TIME_OUT = 60;  // seconds a wait may take before the script fails
constexpr int DRAG_FRAMES = 8;        // frames the finger takes from one point of a drag to the next
constexpr double TAP_SECONDS = 0.05;  // a tap's press to its release
constexpr double RETAP_SECONDS = 3;   // a bubble that has not opened by then is tapped for again

void Say(const std::string& what) {
    std::printf("isle: %s\n", what.c_str());
    std::fflush(stdout);
}

// Anything under a canvas is UI: it is touched on its rectangle, and one without a rectangle has no size.
bool IsUi(const engine::GameObject& go) { return go.GetComponentInParent<engine::Canvas>(true) != nullptr; }

bool IsBelow(const engine::GameObject* g, const engine::GameObject& root) {
    for (; g; g = g->parent())
        if (g == &root) return true;
    return false;
}

// A UI element is touched at a point of its rectangle on the screen where it, or a child of it, is the
// front-most hit: its middle, else the first point of a grid over its shown part. None, and why, while it
// has no size, lies off the screen or is covered all over.
std::optional<engine::Vec2> UiPoint(engine::GameObject& go, std::string& why) {
    auto* rect = go.GetComponent<engine::RectTransform>();
    const auto corners = rect ? rect->GetWorldCorners() : std::array<engine::Vec2, 4>{};
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    if (!rect || x1 - x0 < 1 || y1 - y0 < 1) {
        why = " has no size";
        return std::nullopt;
    }
    const engine::Screen& s = engine::Screen::Current();
    const float sx0 = std::max(x0, 0.f), sy0 = std::max(y0, 0.f);
    const float sx1 = std::min(x1, float(s.width)), sy1 = std::min(y1, float(s.height));
    if (sx1 - sx0 < 1 || sy1 - sy0 < 1) {
        why = " is off the screen (" + std::to_string(int(x0)) + "," + std::to_string(int(y0)) + " to " +
              std::to_string(int(x1)) + "," + std::to_string(int(y1)) + ")";
        return std::nullopt;
    }
    const engine::TouchInputGate& gate = engine::TouchInputGate::Current();
    // A mark that answers no tap itself (a card's tick) is touched on what it marks: the finger presses
    // the part it sits on. Anything that answers a tap must be hit itself.
    bool answers = false;
    for (const auto& c : go.components())
        answers = answers || (c->enabled() && dynamic_cast<const engine::IPointerClickHandler*>(c.get()));
    engine::GameObject* cover = nullptr;
    auto front = [&](engine::Vec2 p) {
        if (!rect->ContainsWorldPoint(p)) return false;
        const std::vector<engine::GameObject*> hits = gate.GetUIElementsAt(p);
        if (!hits.empty() && (IsBelow(hits.front(), go) || (!answers && IsBelow(&go, *hits.front())))) return true;
        if (!cover && !hits.empty()) cover = hits.front();
        return false;
    };
    const engine::Vec2 middle{(x0 + x1) / 2, (y0 + y1) / 2};
    if (middle.x >= sx0 && middle.x <= sx1 && middle.y >= sy0 && middle.y <= sy1 && front(middle)) return middle;
    constexpr int GRID = 5;
    for (int i = 0; i < GRID * GRID; ++i) {
        const engine::Vec2 p{sx0 + (sx1 - sx0) * (float(i % GRID) + 0.5f) / GRID, sy0 + (sy1 - sy0) * (float(i / GRID) + 0.5f) / GRID};
        if (front(p)) return p;
    }
    why = cover ? " is covered by " + cover->Path() : " takes no touch (nothing of it is hit)";
    return std::nullopt;
}

// A world object is touched on what takes its touches, its own collider (else its first child's), which
// may stand off its position (a character's stands above her feet): at the middle, or else at the first
// point of a grid over it where the object is the front-most hit, as a finger finds the part of a
// character that no building's picture behind her claims; none while it is covered all over.
std::optional<engine::Vec2> ScreenPoint(engine::GameObject& go, std::string& why) {
    if (IsUi(go)) return UiPoint(go, why);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    engine::Vec3 at = go.transform().position();
    auto* collider = go.GetComponent<engine::Collider2D>();
    if (!collider || !collider->enabled()) collider = go.GetComponentInChildren<engine::Collider2D>();
    if (collider && collider->enabled()) {
        const engine::Rect b = collider->bounds();
        at.x = b.x + b.width / 2;
        at.y = b.y + b.height / 2;
        constexpr int GRID = 5;
        // A map object gets the tap where the island's tap router picks it; anything else (a character)
        // where it is the front-most collider.
        const bool routed = go.GetComponent<world::ITouchableGridObject>() || go.GetComponentInParent<world::ITouchableGridObject>(true);
        auto front = [&](float x, float y) {
            engine::Physics2D& physics = engine::Physics2D::Current();
            engine::Collider2D* hit = routed ? world::TouchGridController::Pick(physics.OverlapPointAll({x, y})) : physics.OverlapPoint({x, y});
            if (!hit || !IsBelow(&hit->gameObject(), go)) return false;
            // nor where a HUD part over the island takes the finger
            const engine::Vec3 screen = cam->WorldToScreenPoint({x, y, at.z});
            return engine::TouchInputGate::Current().GetUIElementsAt(screen.xy()).empty();
        };
        bool found = front(at.x, at.y);
        for (int i = 0; !found && i < GRID * GRID; ++i) {
            const float x = b.x + b.width * (float(i % GRID) + 0.5f) / GRID, y = b.y + b.height * (float(i / GRID) + 0.5f) / GRID;
            if ((found = front(x, y))) at.x = x, at.y = y;
        }
        if (!found) {  // covered all over: waited for
            why = " is off the screen or covered";
            return std::nullopt;
        }
    }
    return cam->WorldToScreenPoint(at).xy();
}

bool Inside(engine::Vec2 p) {
    const engine::Screen& s = engine::Screen::Current();
    return p.x >= 0 && p.y >= 0 && p.x <= float(s.width) && p.y <= float(s.height);
}
}  // namespace

std::optional<engine::Vec2> TouchPointOf(engine::GameObject& go, std::string* why) {
    std::string said;
    std::optional<engine::Vec2> p;
    if (!go.activeInHierarchy()) said = " is inactive";
    else if ((p = ScreenPoint(go, said)) && !Inside(*p)) {
        said = " is off the screen";
        p.reset();
    }
    if (why) *why = said;
    return p;
}

namespace {
std::optional<engine::Vec2> OnScreen(engine::GameObject& go, std::string* why = nullptr) { return TouchPointOf(go, why); }

objects::Character* CharacterNamed(const std::string& name) {
    objects::CharacterController* controller = objects::CharacterController::Instance();
    return controller ? controller->GetCharacter(name) : nullptr;
}

engine::GameObject* Bubble(engine::GameObject& owner) {
    auto* bubble = owner.GetComponentInChildren<ui::HarvestMineralUI>(true);
    return bubble ? &bubble->gameObject() : nullptr;
}
}  // namespace

// Prints the harvest's bus messages and the tutorials' step logs while the script runs; it leaves the
// bus and the hook as they were, and touches nothing once its runtime is gone.
struct TapScript::BusPrinter : frame::IMessageHandle {
    static constexpr QenMessageType TYPES[] = {QenMessageType::OnDataChange, QenMessageType::OnMiningResource,
                                               QenMessageType::OnClickMineral, QenMessageType::OnEarnScoreRanking,
                                               QenMessageType::OnReceiveItem, QenMessageType::OnConsumeItem,
                                               QenMessageType::OnOpenTutorial, QenMessageType::OnCompleteTutorial};
    engine::Runtime* runtime = nullptr;
    std::function<void(const std::string&)> logTutorial;  // the hooks the printer stands in front of
    explicit BusPrinter(engine::Runtime& rt) : runtime(&rt) {
        if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
            for (QenMessageType t : TYPES) bus->AddSubscriber(t, this);
        auto& hook = quests::TutorialServices::Get().LogTutorial;
        logTutorial = hook;
        hook = [previous = logTutorial](const std::string& step) {
            Say("tutorial step " + step);
            if (previous) previous(step);
        };
    }
    ~BusPrinter() override {
        if (engine::Runtime::TryCurrent() != runtime) return;
        if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
            for (QenMessageType t : TYPES) bus->RemoveSubscriber(t, this);
        quests::TutorialServices::Get().LogTutorial = logTutorial;
    }
    void Handle(const frame::Message& m) override {
        std::string line = "bus " + std::to_string(int(m.type));
        for (size_t i = 0; i < m.size(); ++i) {
            if (auto* s = m.Get<std::string>(i)) line += " " + *s;
            else if (auto* n = m.Get<int>(i)) line += " " + std::to_string(*n);
            else if (auto* c = m.Get<engine::Vec2Int>(i)) line += " (" + std::to_string(c->x) + "," + std::to_string(c->y) + ")";
        }
        Say(line);
    }
};

TapScript::TapScript() = default;
TapScript::~TapScript() = default;

std::unique_ptr<TapScript> TapScript::Parse(const std::string& text, std::string& error) {
    struct Arity {
        const char* verb;
        size_t min, max;  // words, the verb included
    };
    static const Arity ARITY[] = {{"tap", 2, 2},          {"hold", 3, 3},         {"drag", 3, 64},
                                  {"confirm", 2, 2},      {"next-dialog", 1, 1},  {"press-hint", 2, 2},
                                  {"seconds", 2, 2},      {"wait-island", 1, 2},  {"wait-object", 2, 2},
                                  {"wait-state", 3, 3},   {"wait-dialog", 2, 2},  {"wait-tutorial", 2, 2},
                                  {"wait-played", 2, 2},  {"check-item", 2, 2},   {"travel", 2, 2},
                                  {"wait-quest", 2, 2},   {"report", 1, 1},       {"check-text", 2, 2},
                                  {"tap-first", 2, 64},   {"read-orders", 1, 1},
                                  {"tap-quest", 2, 2},    {"wait-over", 3, 3},
                                  {"wait-text", 3, 64},   {"wait-toast", 2, 64},
                                  {"type", 2, 64},        {"away", 2, 2}};
    auto script = std::make_unique<TapScript>();
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        Line line{number, {}};
        for (std::string w; words >> w;) line.words.push_back(w);
        if (line.words.empty()) continue;
        const Arity* arity = nullptr;
        for (const Arity& a : ARITY)
            if (line.words[0] == a.verb) arity = &a;
        const std::string at = "line " + std::to_string(number) + ": ";
        if (!arity) {
            error = at + "unknown step '" + line.words[0] + "'";
            return nullptr;
        }
        if (line.words.size() < arity->min || line.words.size() > arity->max) {
            error = at + line.words[0] + " takes " + std::to_string(arity->min - 1) +
                    (arity->max > arity->min ? " or more" : "") + " argument(s)";
            return nullptr;
        }
        if ((line.words[0] == "seconds" || line.words[0] == "hold") && !(std::atof(line.words.back().c_str()) >= 0)) {
            error = at + "'" + line.words.back() + "' is no number of seconds";
            return nullptr;
        }
        script->lines_.push_back(std::move(line));
    }
    return script;
}

namespace {
// What a finger at the screen point meets: the UI elements there, else the world's colliders.
std::string MetAt(engine::Vec2 at) {
    std::string met;
    for (engine::GameObject* ui : engine::TouchInputGate::Current().GetUIElementsAt(at)) met += " " + ui->Path();
    if (!met.empty()) return "UI" + met;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return "nothing";
    const engine::Vec3 w = cam->ScreenToWorldPoint({at.x, at.y, 0});
    for (engine::Collider2D* hit : engine::Physics2D::Current().OverlapPointAll({w.x, w.y}))
        met += " " + hit->gameObject().Path() + " (z " + std::to_string(hit->gameObject().transform().position().z) + ")";
    return met.empty() ? "nothing" : "the world's" + met;
}
}  // namespace

bool TapScript::Fail(const Line& line, const std::string& why) {
    std::string touched;
    if (lastTouch_) touched = "; the last touch, at (" + std::to_string(int(lastTouch_->x)) + "," + std::to_string(int(lastTouch_->y)) + "), met " + lastMet_;
    Say("script line " + std::to_string(line.number) + " failed: " + why + touched);
    failed_ = true;
    gesture_.reset();
    printer_.reset();
    return true;
}

bool TapScript::Advance(engine::Runtime& rt) {
    Gesture& g = *gesture_;
    engine::Input& input = engine::Input::Of(rt);
    if (!g.pressed) {
        lastTouch_ = g.points.front();
        lastMet_ = MetAt(g.points.front());
        g.pressedAt = rt.time().unscaledTime;
        input.Press(g.points.front(), g.pressedAt);
        g.pressed = true;
        return false;
    }
    // Between two points the finger moves in even steps, one per frame, so what it passes over hears it.
    const size_t segments = g.points.size() - 1;
    if (g.reached < segments * DRAG_FRAMES) {
        ++g.reached;
        const size_t seg = (g.reached - 1) / DRAG_FRAMES;
        const float t = float((g.reached - 1) % DRAG_FRAMES + 1) / DRAG_FRAMES;
        input.Move(g.points[seg] + (g.points[seg + 1] - g.points[seg]) * t);
        return false;
    }
    if (g.releaseAt >= 0 && rt.time().time < g.releaseAt) return false;
    // A finger's tap lasts as long at any frame rate.
    const bool tap = segments == 0 && g.releaseAt < 0;
    input.Release(g.points.back(), tap ? g.pressedAt + TAP_SECONDS : -1);
    gesture_.reset();
    return true;
}

// The finger drags the island so that `target` moves towards the screen's middle.
bool TapScript::PanToward(engine::Runtime& rt, engine::Vec2 target) {
    const engine::Screen& s = engine::Screen::Current();
    const engine::Vec2 centre{float(s.width) / 2, float(s.height) / 2};
    engine::Vec2 delta = centre - target;
    delta = {std::clamp(delta.x, -400.f, 400.f), std::clamp(delta.y, -400.f, 400.f)};
    // The finger lands on the island, not on a panel over it (a finger on the UI pans nothing).
    engine::Vec2 from = centre - delta / 2;
    const engine::TouchInputGate& gate = engine::TouchInputGate::Current();
    for (int i = 0; i < 16 && !gate.GetUIElementsAt(from).empty(); ++i)
        from = centre - delta / 2 + engine::Vec2{float(i % 4 - 1.5f) * s.width / 5, float(i / 4 - 1.5f) * s.height / 5};
    gesture_ = Gesture{{from, from + delta}};
    gesture_->lookAgain = true;
    return Advance(rt) && false;
}

bool TapScript::Touch(engine::Runtime& rt, const Line& line) {
    if (gesture_) {
        const bool again = gesture_->lookAgain;
        return Advance(rt) && !again;
    }
    const std::string& verb = line.words[0];
    std::vector<engine::Vec2> points;
    const size_t last = verb == "hold" ? 2 : line.words.size();
    // World targets off the screen: the finger first drags the island until their middle is centred.
    engine::Vec2 sum{};
    int world = 0, away = 0;
    for (size_t i = 1; i < last; ++i) {
        engine::GameObject* go = rt.FindGameObject(line.words[i]);
        if (!go || IsUi(*go) || !go->activeInHierarchy()) continue;  // offsets find nothing
        std::string why;
        std::optional<engine::Vec2> p = ScreenPoint(*go, why);
        bool covered = false;
        if (!p) {
            // Covered where it stands (by a HUD part at the screen's edge): brought to the middle too.
            engine::Camera* cam = engine::Camera::main();
            if (!cam) continue;
            p = cam->WorldToScreenPoint(go->transform().position()).xy();
            const engine::Screen& s = engine::Screen::Current();
            covered = std::abs(p->x - float(s.width) / 2) > float(s.width) / 4 || std::abs(p->y - float(s.height) / 2) > float(s.height) / 4;
            if (!covered) continue;
        }
        sum += *p;
        ++world;
        away += covered || !Inside(*p);
    }
    if (away > 0) return PanToward(rt, sum / float(world));
    for (size_t i = 1; i < last; ++i) {
        // "+dx,dy": screen pixels on from the previous point (a drag's turn).
        if (line.words[i][0] == '+' && !points.empty()) {
            float dx = 0, dy = 0;
            if (std::sscanf(line.words[i].c_str() + 1, "%f,%f", &dx, &dy) != 2) return Fail(line, "no offset " + line.words[i]);
            points.push_back(points.back() + engine::Vec2{dx, dy});
            continue;
        }
        engine::GameObject* go = rt.FindGameObject(line.words[i]);
        if (go && verb == "confirm") {
            if (!objects::ObjectsLinks::Get().BubbleOpen(*go)) {
                // until its bubble opens; a tap that went astray (the island still gliding under the
                // finger) is tapped again, as a player would
                const double now = rt.time().unscaledTime;
                if (retapAt_ < 0) retapAt_ = now + RETAP_SECONDS;
                if (now < retapAt_) return false;
                retapAt_ = -1;
                // a stone whose bubble would open past the screen's edge is brought in first
                if (engine::Camera* cam = engine::Camera::main())
                    if (const engine::Vec2 middle = cam->WorldToScreenPoint(go->transform().position()).xy(); !Inside(middle))
                        return PanToward(rt, middle);
                const std::optional<engine::Vec2> at = OnScreen(*go);
                if (!at) return false;
                Say("tap again " + line.words[i]);
                gesture_ = Gesture{{*at}};
                gesture_->lookAgain = true;
                Advance(rt);
                return false;
            }
            retapAt_ = -1;
            go = Bubble(*go);
            // an open bubble past the screen's edge or under the HUD: the island is dragged to bring it in,
            // and the drag dims the bubble, which a first tap lights again
            if (engine::Camera* cam = engine::Camera::main(); go && !OnScreen(*go))
                if (const engine::Vec2 middle = cam->WorldToScreenPoint(go->transform().position()).xy();
                    !Inside(middle) || !engine::TouchInputGate::Current().GetUIElementsAt(middle).empty()) {
                    bubbleDragged_ = true;
                    return PanToward(rt, middle);
                }
            if (const std::optional<engine::Vec2> at = go ? OnScreen(*go) : std::nullopt; at && std::exchange(bubbleDragged_, false)) {
                Say("tap again " + line.words[i]);
                gesture_ = Gesture{{*at}};
                gesture_->lookAgain = true;
                Advance(rt);
                return false;
            }
        }
        std::string why = " is nowhere";
        const std::optional<engine::Vec2> at = go ? OnScreen(*go, &why) : std::nullopt;
        if (!at) {  // until it shows on screen
            waitingFor_ = line.words[i] + why;
            if (go && go->activeInHierarchy() && !IsUi(*go))
                if (engine::Camera* cam = engine::Camera::main()) {
                    const engine::Vec3 p = cam->WorldToScreenPoint(go->transform().position());
                    waitingFor_ += " (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "), where a finger meets " + MetAt(p.xy());
                }
            return false;
        }
        points.push_back(*at);
    }
    std::string said = verb;
    for (size_t i = 1; i < line.words.size(); ++i) said += " " + line.words[i];
    if (verb == "drag")
        for (engine::Vec2 p : points) said += " (" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    Say(said);
    gesture_ = Gesture{std::move(points)};
    if (verb == "hold") gesture_->releaseAt = rt.time().time + std::atof(line.words[2].c_str());
    if (verb != "drag") gesture_->points.resize(1);
    return Advance(rt);
}

bool TapScript::DialogOrTutorial(engine::Runtime& rt, const Line& line) {
    const std::string& verb = line.words[0];
    if (verb == "wait-dialog" || verb == "next-dialog") {
        auto* dialog = quests::DialogController::Instance();
        if (!dialog || !dialog->Popup() || !dialog->Popup()->activeInHierarchy()) return false;
        if (verb == "wait-dialog") {
            if (dialog->CurrentDialogId != line.words[1]) return false;
            Say("dialog " + line.words[1]);
            return true;
        }
        if (!gesture_) {
            engine::GameObject* next = engine::FindBelow(*dialog->Popup(), "next");
            std::string why = " is nowhere";
            const std::optional<engine::Vec2> at = next ? OnScreen(*next, &why) : std::nullopt;
            if (!at) {
                waitingFor_ = "the dialog's next area" + why;
                return false;
            }
            Say("next-dialog " + dialog->CurrentDialogId);
            gesture_ = Gesture{{*at}};
        }
        return Advance(rt);
    }
    const std::string& id = line.words[1];
    if (verb == "wait-played") return data::DataWrapperTutorialDialog::HasTutorialPlayed(id);
    auto* tutorials = quests::TutorialController::Instance();
    if (!gesture_ && (!tutorials || tutorials->ActiveTutorial != id)) return false;
    if (verb == "wait-tutorial") {
        Say("tutorial " + id);
        return true;
    }
    // press-hint: the hint of the step the tutorial stands at, once the step shows it.
    if (!gesture_) {
        engine::GameObject* state = nullptr;
        for (const auto& holder : tutorials->tutorials)
            if (holder.id == id) state = holder.stateObject.get();
        auto* machine = state ? state->GetComponent<engine::ChildStateMachine>() : nullptr;
        engine::GameObject* step = machine ? machine->Current() : nullptr;
        engine::GameObject* hint = step ? engine::FindBelow(*step, "hint") : nullptr;
        std::string why = " is nowhere";
        const std::optional<engine::Vec2> at = hint ? OnScreen(*hint, &why) : std::nullopt;
        if (!at) {
            waitingFor_ = "the hint of " + id + why;
            return false;
        }
        Say("press-hint " + id + " step " + std::to_string(step->GetSiblingIndex() + 1));
        gesture_ = Gesture{{*at}};
    }
    return Advance(rt);
}

// The player's road: the HUD's map button, the island's entry on the world map (a page on when it is on
// another), then until that island has loaded.
bool TapScript::Travel(engine::Runtime& rt, const Line& line) {
    if (gesture_) return Advance(rt) && false;
    const auto id = frame::Utils::TryParseInt(line.words[1]);
    if (!id) return Fail(line, "no island id " + line.words[1]);
    if (travelling_) {
        // The old island stands until the cover is up; done once the new scene's island has loaded.
        world::MapManager* map = world::MapManager::Instance();
        engine::Scene* loaded = map ? map->gameObject().scene() : nullptr;
        if (!loaded || loaded->name() != frame::Constants::SceneName::GetMapName(*id) || !map->HasLoadMap) return false;
        travelling_ = false;
        return true;
    }
    auto tap = [&](engine::GameObject* go, const std::string& what) {
        std::string why = " is nowhere";
        const std::optional<engine::Vec2> at = go ? OnScreen(*go, &why) : std::nullopt;
        if (!at) {
            waitingFor_ = what + why;
            return false;
        }
        gesture_ = Gesture{{*at}};
        Advance(rt);
        return true;
    };
    if (!ui::MapPopup::IsOpenNow()) {
        tap(rt.FindGameObject("btnMap"), "the HUD's map button");
        return false;
    }
    ui::MapPopup* popup = ui::MapPopup::Instance();
    ui::MapElement* entry = nullptr;
    for (ui::MapElement* e : popup->elements())
        if (e->mapId == *id) entry = e;
    if (!entry) return Fail(line, "the world map has no entry for island " + line.words[1]);
    if (!entry->IsMapUnlocked()) return Fail(line, "island " + line.words[1] + " is locked");
    // The page unrolls first, then its entries fade in one by one.
    engine::GameObject* page = entry->gameObject().parent();
    if (page && !page->activeSelf() && page->parent() && page->parent()->activeInHierarchy()) {
        tap(engine::FindBelow(popup->gameObject(), "popup/btnRight"), "the world map's next page");
        return false;
    }
    auto* fade = entry->gameObject().GetComponent<engine::CanvasGroup>();
    if (!entry->gameObject().activeInHierarchy() || (fade && fade->alpha < 1)) {
        waitingFor_ = "island " + line.words[1] + "'s entry to show";
        return false;
    }
    if (tap(engine::FindBelow(entry->gameObject(), "icon"), "island " + line.words[1] + "'s entry")) {
        Say("travel " + line.words[1]);
        travelling_ = true;
    }
    return false;
}

bool TapScript::Run(engine::Runtime& rt, const Line& line) {
    const std::string& verb = line.words[0];
    world::MapManager* map = world::MapManager::Instance();
    if (verb == "tap" || verb == "hold" || verb == "drag" || verb == "confirm") return Touch(rt, line);
    if (verb == "tap-first") {
        // The first of the objects that shows, as a player picks the order card that shows its tick.
        if (!gesture_) {
            std::string whys;
            for (size_t i = 1; i < line.words.size() && !gesture_; ++i) {
                engine::GameObject* go = rt.FindGameObject(line.words[i]);
                std::string why = " is nowhere";
                if (const std::optional<engine::Vec2> at = go ? OnScreen(*go, &why) : std::nullopt) {
                    Say("tap " + line.words[i]);
                    gesture_ = Gesture{{*at}};
                }
                whys += (whys.empty() ? "" : "; ") + line.words[i] + why;
            }
            if (!gesture_) {
                waitingFor_ = "none of the objects shows: " + whys;
                return false;
            }
        }
        return Advance(rt);
    }
    if (verb == "tap-quest") {
        // The quest's entry on the list, as a player taps it for its dialog or for the way to its target.
        if (!gesture_) {
            auto* list = quests::QuestPanel::Instance();
            engine::GameObject* entry = nullptr;
            if (list)
                for (const auto& [id, element] : list->activeElements)
                    if (id == line.words[1] && element) entry = &element->gameObject();
            std::string why;
            const std::optional<engine::Vec2> at = entry ? OnScreen(*entry, &why) : std::nullopt;
            if (!at) {
                waitingFor_ = line.words[1] + (entry ? "'s entry" + why : " is not on the quest list");
                return false;
            }
            Say("tap-quest " + line.words[1]);
            gesture_ = Gesture{{*at}};
        }
        return Advance(rt);
    }
    if (verb == "read-orders") {
        // What the open order board's cards ask, as they read on the board.
        panels::OrderBoardUI* board = panels::OrderBoardUI::IsOpen() ? panels::OrderBoardUI::Existing() : nullptr;
        if (!board) {
            waitingFor_ = "the order board to open";
            return false;
        }
        for (const auto& card : board->orderRequests) {
            const data::OrderState* order = card ? card->Order() : nullptr;
            if (!order) continue;
            std::string asks;
            for (const data::CountObject& c : order->requirement) asks += " " + c.id + " x" + std::to_string(c.countValue);
            Say("order " + std::to_string(card->requestIndex) + " asks" + asks + (order->IsRefreshing() ? " (renewing)" : ""));
        }
        return true;
    }
    if (verb == "wait-island") {
        if (!map || !map->HasLoadMap) return false;
        // A player's eye waits for the opening zoom: a target aimed at while it runs slides from under
        // the finger.
        if (const ui::CloudOpenScene* cloud = ui::CloudOpenScene::Instance(); cloud && cloud->isZooming) return false;
        const engine::Camera* cam = engine::Camera::main();
        const float size = cam ? cam->orthographicSize : 0;
        if (size != lastCameraSize_) {
            lastCameraSize_ = size;
            return false;
        }
        lastCameraSize_ = -1;
        if (line.words.size() < 2) return true;
        const auto id = frame::Utils::TryParseInt(line.words[1]);
        if (!id) return Fail(line, "no island id " + line.words[1]);
        engine::Scene* scene = map->gameObject().scene();
        if (!scene || scene->name() != frame::Constants::SceneName::GetMapName(*id)) return false;
        Say("island " + line.words[1]);
        return true;
    }
    if (verb == "seconds") {
        if (waitUntil_ < 0) waitUntil_ = rt.time().time + std::atof(line.words[1].c_str());
        if (rt.time().time < waitUntil_) return false;
        waitUntil_ = -1;
        return true;
    }
    if (verb == "wait-object") {
        engine::GameObject* go = rt.FindGameObject(line.words[1]);
        return go && go->activeInHierarchy();
    }
    if (verb == "wait-over") {
        // A player's eye on a moving mark: until the middle of the first lies well inside the second
        // (its middle half across), so that a tap at once still lands it there.
        engine::GameObject* mark = rt.FindGameObject(line.words[1]);
        engine::GameObject* area = rt.FindGameObject(line.words[2]);
        auto* rect = area ? area->GetComponent<engine::RectTransform>() : nullptr;
        if (!mark || !rect || !mark->activeInHierarchy() || !area->activeInHierarchy()) {
            waitingFor_ = line.words[1] + " and " + line.words[2] + " to show";
            return false;
        }
        const engine::Vec2 at = engine::ScreenCenterOf(*mark);
        const auto corners = rect->GetWorldCorners();
        const float quarter = (corners[2].x - corners[0].x) / 4;
        if (at.x < corners[0].x + quarter || at.x > corners[2].x - quarter || at.y < corners[0].y || at.y > corners[2].y) {
            waitingFor_ = line.words[1] + " to come over " + line.words[2];
            return false;
        }
        Say("over " + line.words[1] + " " + line.words[2]);
        return true;
    }
    if (verb == "wait-state") {
        objects::Character* c = CharacterNamed(line.words[1]);
        engine::Animator* animator = c && c->anim ? c->anim->animator.get() : nullptr;
        if (!animator) return Fail(line, "no character " + line.words[1] + " with an animator");
        return animator->currentState(0) == line.words[2];
    }
    if (verb == "travel") return Travel(rt, line) || failed_;
    if (verb == "wait-quest") {
        if (!data::DataWrapperQuest::IsQuestCompleted(line.words[1])) {
            waitingFor_ = "quest " + line.words[1] + " to be completed";
            return false;
        }
        Say("quest " + line.words[1] + " done");
        return true;
    }
    if (verb == "wait-toast") {
        // A toast read since the last one waited for; a toast that came and went meanwhile counts.
        std::string text;
        for (size_t i = 1; i < line.words.size(); ++i) text += (i > 1 ? " " : "") + line.words[i];
        auto seen = std::find(toastsSeen_.begin(), toastsSeen_.end(), text);
        if (seen == toastsSeen_.end()) {
            waitingFor_ = "a toast \"" + text + "\"";
            return false;
        }
        toastsSeen_.erase(toastsSeen_.begin(), seen + 1);
        Say("toast seen " + text);
        return true;
    }
    if (verb == "type") {
        // Keys go where the keyboard is: the field a tap focused, waited for until one holds it.
        std::string text;
        for (size_t i = 1; i < line.words.size(); ++i) text += (i > 1 ? " " : "") + line.words[i];
        engine::InputField* field = nullptr;
        for (engine::InputField* f : rt.FindAll<engine::InputField>())
            if (f->isFocused()) field = f;
        if (!field) {
            waitingFor_ = "a focused text field to type \"" + text + "\" into";
            return false;
        }
        field->Type(text);
        Say("typed \"" + text + "\" into " + field->gameObject().name);
        return true;
    }
    if (verb == "away") {
        // The phone put down with the game in the background for that many hours, then picked up again.
        auto* clock = rt.Find<AwayClock>();
        if (!clock) return Fail(line, "this game's servers keep their own clock");
        rt.Pause(true);
        clock->shiftMs->fetch_add(static_cast<int64_t>(std::atof(line.words[1].c_str()) * 3600'000.0));
        rt.Pause(false);
        Say("back after " + line.words[1] + " hours away");
        return true;
    }
    if (verb == "report") {
        Report();
        return true;
    }
    if (verb == "wait-text") {
        // As a player reads a message: until the label on screen begins with the words.
        std::string words;
        for (size_t i = 2; i < line.words.size(); ++i) words += (i > 2 ? " " : "") + line.words[i];
        engine::GameObject* go = rt.FindGameObject(line.words[1]);
        const engine::Text* label = go && go->activeInHierarchy() ? go->GetComponent<engine::Text>() : nullptr;
        if (!label || label->text.rfind(words, 0) != 0) {
            waitingFor_ = line.words[1] + " to read \"" + words + "\"" + (label ? " (it reads \"" + label->text + "\")" : "");
            return false;
        }
        Say("read " + line.words[1] + " \"" + label->text + "\"");
        return true;
    }
    if (verb == "check-text") {
        engine::GameObject* go = rt.FindGameObject(line.words[1]);
        const engine::Text* label = go && go->activeInHierarchy() ? go->GetComponent<engine::Text>() : nullptr;
        if (!label) return Fail(line, "no label " + line.words[1] + " on screen");
        Say("text " + line.words[1] + " \"" + label->text + "\"");
        return true;
    }
    if (verb == "check-item") {
        Say("item " + line.words[1] + " " + std::to_string(data::DataWrapperItem::GetItem(line.words[1])));
        return true;
    }
    return DialogOrTutorial(rt, line);
}

namespace {
std::vector<std::pair<std::string, int>> OwnedItems() {
    std::vector<std::pair<std::string, int>> owned;
    if (const data::GameData* d = data::DataWrapperItem::Data())
        for (const data::CountObject& c : d->inventory) owned.emplace_back(c.id, c.countValue);
    std::sort(owned.begin(), owned.end());
    return owned;
}
}  // namespace

void TapScript::Report() const {
    const data::GameData* d = data::DataWrapperItem::Data();
    std::string quests;
    if (d)
        for (const std::string& q : d->questsCompleted) quests += " " + q;
    Say("quests completed:" + quests);
    Say("level " + std::to_string(data::DataWrapperInfo::Level()) + ", experience " + std::to_string(data::DataWrapperInfo::Exp()));
    std::string changed;
    for (const auto& [id, now] : OwnedItems()) {
        int before = 0;
        for (const auto& [was, count] : startItems_)
            if (was == id) before = count;
        if (now != before) changed += " " + id + " " + std::to_string(before) + "->" + std::to_string(now);
    }
    Say("owned amounts changed:" + changed);
}

// Each toast the player sees is told once, as it comes on the screen, whoever showed it.
void TapScript::WatchToast() {
    // Only a toast that exists: looking makes none.
    auto& shown = frame::PopupRegistry::Get().instances;
    auto it = shown.find(std::type_index(typeid(ui::Notify)));
    const auto* toast = it != shown.end() ? dynamic_cast<const ui::Notify*>(it->second.get()) : nullptr;
    const bool shows = toast && toast->gameObject().activeInHierarchy() && toast->conten && !toast->conten->text.empty();
    const std::string text = shows ? toast->conten->text : std::string();
    if (shows && text != toastShown_) {
        Say("toast " + text);
        toastsSeen_.push_back(text);
    }
    toastShown_ = text;
}

bool TapScript::Step(engine::Runtime& rt) {
    if (failed_) return true;
    const double now = rt.time().unscaledTime;
    while (next_ < lines_.size()) {
        const Line& line = lines_[next_];
        if (stepStarted_ < 0) stepStarted_ = now;
        // A wait of its own length is no hang.
        const double allowed = STEP_TIME_OUT + (line.words[0] == "seconds" ? std::atof(line.words[1].c_str()) : 0);
        if (now - stepStarted_ > allowed) return Fail(line, "timed out" + (waitingFor_.empty() ? "" : ": " + waitingFor_));
        world::MapManager* map = world::MapManager::Instance();
        // The bus starts afresh with the managers, so the printer subscribes once the island stands.
        if (!printer_ && map && map->HasLoadMap) printer_ = std::make_unique<BusPrinter>(rt);
        WatchToast();
        if (!started_ && map && map->HasLoadMap) {
            started_ = true;
            startItems_ = OwnedItems();
        }
        if (!Run(rt, line)) return false;
        if (failed_) return true;
        ++next_;
        stepStarted_ = -1;
        retapAt_ = -1;
        bubbleDragged_ = false;
        waitingFor_.clear();
        // A touch takes its frames; the next step starts on the next one.
        if (line.words[0] == "tap" || line.words[0] == "hold" || line.words[0] == "drag" || line.words[0] == "confirm" ||
            line.words[0] == "next-dialog" || line.words[0] == "press-hint" || line.words[0] == "tap-first" ||
            line.words[0] == "tap-quest")
            return false;
    }
    printer_.reset();
    return true;
}

}  // namespace isle::app
