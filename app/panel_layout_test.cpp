// Every panel template the UI root holds, laid out on three screens in the started game: each button it
// shows has a size, lies inside the screen, is what a finger meets at its middle while the panel is on
// top, and reads as words; its close closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/finger_tap.h"
#include "app/returning_island_fixture.h"
#include "engine/ui_widgets.h"
#include "frame/manager_container.h"
#include "frame/popup/base_popup.h"

namespace isle::app {
namespace {

bool Below(const engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// A string key shown as it stands: an id, a key with a trailing "_", or words joined by "_".
bool LooksLikeRawKey(const std::string& text) {
    static const char* const prefixes[] = {"b_", "r_", "m_", "t_", "s_", "ss_", "a_", "tr_", "p_", "d_", "br_", "bs_",
                                           "q_", "name_", "desc_", "des_", "title_", "btn_", "bomb_", "card_pack_"};
    if (text.find(' ') == std::string::npos)
        for (const char* p : prefixes)
            if (text.rfind(p, 0) == 0) return true;
    if (!text.empty() && text.back() == '_') return true;
    return text.find('_') != std::string::npos && text.find(' ') == std::string::npos;
}

// Outside the window of a list it is scrolled out of: not on show.
bool ClippedAway(const engine::GameObject& go, engine::Vec2 at) {
    for (const engine::GameObject* g = go.parent(); g; g = g->parent())
        if (g->GetComponent<engine::RectMask2D>())
            if (auto* rect = g->GetComponent<engine::RectTransform>(); rect && !rect->ContainsWorldPoint(at)) return true;
    return false;
}

// A close by its name; "closed" names a state (a box not yet opened), not a way out.
bool IsClose(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const size_t at = lower.find("close");
    return at != std::string::npos && lower.compare(at, 6, "closed") != 0;
}

// The panel as the game opens it: its one instance, made from its template and initialised by the
// registry (a copy of the template is only the way to reach the registry's maker for its kind).
engine::GameObject* OpenInstance(std::type_index type, const frame::PopupTemplate& make, engine::GameObject* root) {
    auto& reg = frame::PopupRegistry::Get();
    if (auto it = reg.instances.find(type); it == reg.instances.end() || !it->second) {
        engine::GameObject* copy = make(root);
        if (!copy) return nullptr;
        for (engine::Component* c : copy->GetComponents<engine::Component>())
            if (auto* maker = dynamic_cast<frame::ISelfInstantiate*>(c)) {
                maker->SelfInstantiate();
                break;
            }
        engine::GameObject::Destroy(copy);
    }
    auto it = reg.instances.find(type);
    return it != reg.instances.end() && it->second ? &it->second->gameObject() : nullptr;
}

// Every template the root's popups are made from, by the name of its popup kind.
using Templates = std::map<std::string, std::pair<std::type_index, frame::PopupTemplate>>;
Templates PanelTemplates() {
    Templates templates;
    for (const auto& [type, make] : frame::PopupRegistry::Get().templates)
        if (make) templates.emplace(frame::ManagerContainer::TypeName(type), std::make_pair(type, make));
    return templates;
}

// Each panel opened on three screens; what a finger would meet wrong, by panel.
void CheckPanels(engine::Runtime& rt, const Templates& templates, std::map<std::string, std::vector<std::string>>& faults) {
    engine::GameObject* root = frame::UIHolder::Get().root.get();
    ASSERT_NE(root, nullptr);
    const engine::Vec2 screens[] = {{1280, 720}, {720, 1280}, {1080, 2520}};
    for (const auto& [name, kind] : templates) {
        for (engine::Vec2 size : screens) {
            const std::string at = " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
            auto fault = [&, &name = name](const std::string& what) { faults[name].push_back(what + at); };
            engine::UiScreen::SetSize(size);
            // The panel, open on top of everything else the root holds.
            engine::GameObject* panel = OpenInstance(kind.first, kind.second, root);
            ASSERT_NE(panel, nullptr) << name;
            panel->SetAsLastSibling();
            panel->SetActive(true);
            rt.StepFor(1.0f);
            if (!panel->activeInHierarchy()) {
                // It closed itself at once: nothing to show this player now.
                engine::GameObject::Destroy(panel);
                rt.Step(1.0f / 60);
                continue;
            }
            const engine::Screen& screen = engine::Screen::Current();
            engine::GameObject* close = nullptr;
            for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>()) {
                engine::GameObject& go = button->gameObject();
                if (!go.activeInHierarchy() || !button->enabled()) continue;
                auto* rect = go.GetComponent<engine::RectTransform>();
                if (!rect) {
                    fault(go.Path() + " has no rectangle");
                    continue;
                }
                const auto c = rect->GetWorldCorners();
                const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
                const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
                const engine::Vec2 middle{(x0 + x1) / 2, (y0 + y1) / 2};
                if (ClippedAway(go, middle)) continue;
                if (std::min(x1 - x0, y1 - y0) < 30)
                    fault(go.Path() + " is " + std::to_string(int(x1 - x0)) + "x" + std::to_string(int(y1 - y0)));
                if (!(x0 >= -0.5f && y0 >= -0.5f && x1 <= float(screen.width) + 0.5f && y1 <= float(screen.height) + 0.5f))
                    fault(go.Path() + " reaches beyond the screen");
                const std::vector<engine::GameObject*> hits = engine::UiRaycastAll(middle);
                if (hits.empty() || !Below(hits.front(), &go))
                    fault(go.Path() + " is covered at its middle by " + (hits.empty() ? std::string("nothing") : hits.front()->Path()));
                if (!close && IsClose(go.name)) close = &go;
            }
            for (engine::Text* text : panel->GetComponentsInChildren<engine::Text>())
                if (text->gameObject().activeInHierarchy() && LooksLikeRawKey(text->text))
                    fault(text->gameObject().Path() + " shows " + text->text);
            if (close) {
                if (!FingerTap(rt, close)) fault("no finger reaches " + close->Path());
                rt.StepFor(2.0f);
                if (panel->activeInHierarchy() && close->activeInHierarchy() && TouchPointOf(*close))
                    fault("a tap on " + close->Path() + " leaves the panel open");
            }
            engine::GameObject::Destroy(panel);
            rt.Step(1.0f / 60);
        }
    }
}

struct PanelLayout : ReturningIslandTest {
    PanelLayout() : ReturningIslandTest("isle-panel-layout") {}
};

TEST_F(PanelLayout, EveryPanelTemplateOfTheUiRootShowsButtonsAFingerCanPressAndClosesByItsClose) {
    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(3);
    const Templates templates = PanelTemplates();
    ASSERT_GT(templates.size(), 20u);
    std::map<std::string, std::vector<std::string>> faults;
    ASSERT_NO_FATAL_FAILURE(CheckPanels(*rt, templates, faults));
    std::string report;
    for (const auto& [name, list] : faults)
        for (const std::string& f : list) report += "\n  " + name + ": " + f;
    EXPECT_TRUE(report.empty()) << report;
}

// The check itself: a panel whose button has lost its rectangle, or whose close is covered, is named.
TEST_F(PanelLayout, APanelWithAButtonWithoutARectOrACoveredCloseIsReported) {
    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(3);
    auto& reg = frame::PopupRegistry::Get();
    struct Case {
        std::string panel, button, fault;
        std::function<void(engine::GameObject&)> spoil;
    };
    const std::vector<Case> cases = {
        {"isle::ui::EnergyPanel", "Popup/Close", "has no rectangle",
         [](engine::GameObject& b) { engine::GameObject::Destroy(b.GetComponent<engine::RectTransform>()); }},
        {"isle::ui::ResourceMissingSingle", "Popup/Close", "is covered at its middle",
         [](engine::GameObject& b) {
             auto* cover = engine::GameObject::Create("Cover", b.parent());
             cover->AddComponent<engine::RectTransform>()->sizeDelta = {4000, 4000};
             cover->AddComponent<engine::Image>();
         }},
    };
    for (const Case& c : cases) {
        Templates one;
        for (auto& [name, kind] : PanelTemplates())
            if (name == c.panel) one.emplace(name, kind);
        ASSERT_EQ(one.size(), 1u) << c.panel;
        const std::type_index type = one.begin()->second.first;
        frame::PopupTemplate shipped = reg.templates[type];
        // The panel made as shipped, then spoilt where the case says.
        reg.templates[type] = [shipped, c](engine::GameObject* parent) {
            engine::GameObject* go = shipped(parent);
            if (engine::GameObject* b = go ? go->Find(c.button) : nullptr) c.spoil(*b);
            return go;
        };
        if (auto it = reg.instances.find(type); it != reg.instances.end() && it->second)
            engine::GameObject::Destroy(&it->second->gameObject());
        rt->Step(1.0f / 60);
        std::map<std::string, std::vector<std::string>> faults;
        ASSERT_NO_FATAL_FAILURE(CheckPanels(*rt, one, faults));
        std::string all;
        for (const std::string& f : faults[c.panel]) all += f + "\n";
        EXPECT_NE(all.find(c.button.substr(c.button.rfind('/') + 1) + " " + c.fault), std::string::npos) << c.panel << " reports:\n" << all;
        reg.templates[type] = shipped;
    }
}

}  // namespace
}  // namespace isle::app
