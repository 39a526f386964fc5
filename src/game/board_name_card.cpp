/*
 * Runs a text-entry card: Show empties and opens it, Update passes it keys and typed text, and
 * button releases arrive through the handlers that Start subscribes. Confirm leaves the card open
 * with a reason when a name is refused. An accepted name and a skipped one both end in Close,
 * which hands a name to the board and stops text input.
 */
#include "game/board_name_card.h"

#include <string_view>

#include "hop/input/observer_collider.h"
#include "hop/input/observer_touch.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/input/input.h"
#include "hop/platform/services/player_name.h"
#include "hop/platform/services/run_board_queue.h"
#include "hop/platform/services/services.h"
#include "hop/platform/text/text_mesh.h"

namespace hop {

HOP_REGISTER_COMPONENT(BoardNameCard)

namespace {
// The field's ink, and the hint's when it says why a name is not taken.
constexpr Color kHintColor{0.17f, 0.23f, 0.40f, 1.0f};
constexpr Color kProblemColor{0.85f, 0.33f, 0.10f, 1.0f};

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points:
// "é" is C3 A9, two bytes but one code point.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void BoardNameCard::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("card", card);
    v("field", field);
    v("hint", hint);
    v("allColliders", allColliders);
}

void BoardNameCard::Start() { Subscribe(true); }

void BoardNameCard::OnDestroy() {
    Subscribe(false);
    // Close normally ends text input; a card destroyed while still open has to end it here.
    if (shown()) Input::StopTextInput();
}

void BoardNameCard::Subscribe(bool on) {
    // Makes a repeated call do nothing, so the handlers are not added twice.
    if (on == subscribed_) return;
    subscribed_ = on;
    const ObserverColliderTouchEventHandler up(this, &BoardNameCard::processButtonsUp);
    for (const auto& c : allColliders) {
        if (!c) continue;
        if (on)
            c->TouchUp.Subscribe(up);
        else
            c->TouchUp.Unsubscribe(up);
    }
}

bool BoardNameCard::shown() const { return card && card->activeSelf(); }

void BoardNameCard::Show() {
    if (!card) return;
    name_.clear();
    problem_.clear();
    card->SetActive(true);
    Input::StartTextInput();
    ShowField();
}

void BoardNameCard::Update() {
    if (!shown()) return;
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::GamepadB))
        return Close(board::NeutralPlayerName());
    // Both key checks return before Type, so text arriving in the same frame is not added to the
    // name.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::GamepadA))
        return Confirm();
    Type(Input::inputString());
}

void BoardNameCard::processButtonsUp(ObserverTouch& source) {
    if (!shown() || !source.TouchCollider) return;
    const std::string& name = source.TouchCollider->gameObject()->name;
    if (name == "btnNameOk")
        Confirm();
    else if (name == "btnNameSkip")
        Close(board::NeutralPlayerName());
}

void BoardNameCard::Type(std::string_view text) {
    // Frames without typing must stop here, or clearing problem_ below would wipe the reason for a
    // refusal on the next frame.
    if (text.empty()) return;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t len = 1;
        while (at + len < text.size() &&
               (static_cast<unsigned char>(text[at + len]) & 0xC0) == 0x80)
            ++len;
        // Whole characters, up to the longest name the board takes; "\b" erases one, and no
        // other control character (a tab) is typed into a name.
        if (text[at] == '\b')
            Erase();
        else if (static_cast<unsigned char>(text[at]) >= 0x20 && text[at] != 0x7F &&
                 CodePoints(name_) < kMaxNameCodePoints)
            name_.append(text.substr(at, len));
        at += len;
    }
    problem_.clear();
    ShowField();
}

void BoardNameCard::Erase() {
    // Removes the continuation bytes first and the lead byte after the loop: from "aé" the loop
    // takes A9, the last line takes C3, and "a" is left. An empty name stays empty.
    while (!name_.empty() && (static_cast<unsigned char>(name_.back()) & 0xC0) == 0x80)
        name_.pop_back();
    if (!name_.empty()) name_.pop_back();
}

void BoardNameCard::Confirm() {
    problem_ = name_.empty() ? "type a name first, or SKIP" : NameProblem(name_);
    if (problem_.empty()) return Close(name_);
    // The board's rules speak of "the player's name": here the player reads it.
    if (const std::string of = "the player's name"; problem_.rfind(of, 0) == 0)
        problem_.replace(0, of.size(), "the name");
    ShowField();
}

void BoardNameCard::Close(const std::string& name) {
    Services::board().SetPlayerName(name);
    card->SetActive(false);
    Input::StopTextInput();
    Input::device().Withhold();
}

void BoardNameCard::ShowField() {
    // The underscore is only drawn as a cursor; name_ itself never receives it here.
    if (TextMesh* t = field.get()) t->text = name_ + "_";
    if (TextMesh* t = hint.get()) {
        t->text = problem_.empty() ? "shown beside your scores" : problem_;
        t->color = problem_.empty() ? kHintColor : kProblemColor;
    }
}

}  // namespace hop
