/*
 * Moves a focus over a screen's buttons by keys or game controller and turns presses into taps.
 * Enabled scopes stand in one shared list; in each Update a scope asks Current who is in charge,
 * and only that one reads the keys, so a popup takes them from the menu below without either
 * knowing the other. OnGUI then draws the ring round the button that Update left focused. The ring
 * flag is static, so the ring stays shown when charge passes to another scope.
 */
#include "game/menu/focus_scope.h"

#include <algorithm>

#include "game/menu/key_tap.h"
#include "game/menu/screen_button.h"
#include "hop/input/observer_collider.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/input/input.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/gui.h"

namespace hop {

HOP_REGISTER_COMPONENT(FocusScope)

namespace {
// Every enabled scope; a handful at most.
std::vector<FocusScope*>& Scopes() {
    // Made on first use and never destroyed, so a scope disabled during shutdown still finds the
    // list.
    static auto* all = new std::vector<FocusScope*>();
    return *all;
}

bool Down(KeyCode a, KeyCode b, KeyCode c) {
    return Input::GetKeyDown(a) || Input::GetKeyDown(b) || Input::GetKeyDown(c);
}

// A press of a real finger or the mouse (not a tap made for a key or a pad).
bool PointerPressed() {
    if (Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        // Taps made by Press come back as touches of KeyTap's finger; counted here, they would
        // hide the ring while the keys are in use.
        if (t.phase == TouchPhase::Began && t.fingerId != KeyTap::kFingerId) return true;
    }
    return false;
}

bool Usable(const GameObject* g) { return g && g->activeInHierarchy(); }
}  // namespace

void FocusScope::OnEnable() { Scopes().push_back(this); }

void FocusScope::OnDisable() { std::erase(Scopes(), this); }

bool FocusScope::Live() const { return enabled() && Usable(root.get()); }

FocusScope* FocusScope::Current() {
    FocusScope* best = nullptr;
    // Among equal priorities the live scope enabled last wins, because of the >=: with 0, 5 and 5
    // it is the second 5.
    for (FocusScope* s : Scopes())
        if (s->Live() && (!best || s->priority >= best->priority)) best = s;
    return best;
}

GameObject* FocusScope::focused() const {
    if (focus_ < 0 || focus_ >= static_cast<int>(buttons.size())) return nullptr;
    GameObject* g = buttons[static_cast<std::size_t>(focus_)].get();
    return Usable(g) ? g : nullptr;
}

// The next active button `step` (+1 or -1) away, wrapping round; the first active one when the
// focused button is not active.
void FocusScope::Move(int step) {
    const int n = static_cast<int>(buttons.size());
    if (n == 0) return;
    int at = focus_;
    for (int tries = 0; tries < n; ++tries) {
        // Adding n before the second % keeps the index from going negative: from 0 of 3, step -1
        // gives -1, then 2. If no button is active, focus_ stays as it was.
        at = ((at + step) % n + n) % n;
        if (Usable(buttons[static_cast<std::size_t>(at)].get())) {
            focus_ = at;
            return;
        }
    }
}

bool FocusScope::Press(GameObject* control) { return Usable(control) && KeyTap::Tap(*control); }

void FocusScope::Update() {
    const bool inCharge = Current() == this;
    if (inCharge && !inCharge_) {
        // -1 makes Move(1) try button 0 first. This also runs when a popup closes and charge
        // returns here.
        focus_ = -1;
        Move(1);
    }
    inCharge_ = inCharge;
    // While a name field takes typing, its own keys serve it.
    if (!inCharge || Input::device().textInput()) return;

    if (PointerPressed()) ringShown_ = false;
    bool padUsed = false;
    for (KeyCode k : {KeyCode::GamepadA, KeyCode::GamepadB, KeyCode::GamepadX, KeyCode::GamepadY,
                      KeyCode::GamepadStart, KeyCode::GamepadBack, KeyCode::GamepadUp,
                      KeyCode::GamepadDown, KeyCode::GamepadLeft, KeyCode::GamepadRight})
        padUsed = padUsed || Input::GetKeyDown(k);

    const bool next = Down(KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Tab) ||
                      Down(KeyCode::GamepadDown, KeyCode::GamepadRight, KeyCode::None);
    const bool previous = Down(KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::GamepadUp) ||
                          Input::GetKeyDown(KeyCode::GamepadLeft);
    if (buttons.empty()) {
        // Play: the face buttons hop; Start pauses.
        if (Down(KeyCode::GamepadA, KeyCode::GamepadB, KeyCode::GamepadX) ||
            Input::GetKeyDown(KeyCode::GamepadY))
            Press(hop.get());
        if (Input::GetKeyDown(KeyCode::GamepadStart)) Press(start.get());
        if (padUsed) ringShown_ = true;
        return;
    }
    if (next || previous) {
        // The first press shows where the focus is; later ones move it.
        if (ringShown_) Move(next ? 1 : -1);
        ringShown_ = true;
    }
    // The focused button may have been switched off since the last frame; without this, A would
    // press nothing.
    if (!focused()) Move(1);
    const bool enter = ringShown_ && Input::GetKeyDown(KeyCode::Return);
    if (Input::GetKeyDown(KeyCode::GamepadA) || enter) Press(focused());
    if (Input::GetKeyDown(KeyCode::GamepadB)) {
        if (back)
            Press(back.get());
        else if (backQuits && Application::canQuit())  // as the back key (not in a browser)
            Application::Quit();
    }
    if (Input::GetKeyDown(KeyCode::GamepadStart)) Press(start.get());
    // Set last: any earlier, the first D-pad press would move the focus rather than only show it.
    if (padUsed) ringShown_ = true;
}

void FocusScope::OnGUI() {
    if (!ringShown_ || !inCharge_ || !ring) return;
    const GameObject* g = focused();
    if (!g) return;
    Rect r;
    if (const auto* b = g->GetComponent<ScreenButton>()) {
        r = b->layout.guiRect();
    } else if (auto* c = g->GetComponent<ObserverCollider>()) {
        const Camera* cam = Camera::main();
        if (!cam) return;
        const Bounds box = c->RecalculateBounds();
        const Vector3 lo = cam->WorldToScreenPoint(box.min()),
                      hi = cam->WorldToScreenPoint(box.max());
        // Screen points count up from the bottom, GUI rectangles down from the top: at height
        // 1000, a box from y 200 to 300 gets its top at 700 and a height of 100.
        const float h = static_cast<float>(Screen::height());
        r = {std::min(lo.x, hi.x), h - std::max(lo.y, hi.y), std::abs(hi.x - lo.x),
             std::abs(hi.y - lo.y)};
    } else {
        return;
    }
    // In pixels on each side: a 200 by 100 button gets 0.06 * 100 + 4 = 10, so the ring is drawn
    // 220 by 120.
    const float grow = 0.06f * std::min(r.width, r.height) + 4;
    // Colour and depth are shared with other GUI drawing, so both are put back below.
    const Color keep = GUI::color;
    const int keepDepth = GUI::depth;
    GUI::color = Color::white();
    GUI::depth = -10;  // over the buttons, under the service overlay's cards
    GUI::DrawTexture({r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow}, ring.get());
    GUI::color = keep;
    GUI::depth = keepDepth;
}

void FocusScope::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("root", root);
    v("priority", priority);
    v("buttons", buttons);
    v("back", back);
    v("start", start);
    v("hop", hop);
    v("backQuits", backQuits);
    v("ring", ring);
}

}  // namespace hop
