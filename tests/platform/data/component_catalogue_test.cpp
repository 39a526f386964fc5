// The component listing (`hopball --list-components`) read from the registry and Reflect().
#include "hop/platform/data/component_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/material.h"

namespace hop::test {
namespace {

enum class Mood { Calm, Busy };

// A plain struct, not a component: its own Reflect lets the listing nest these fields under
// whichever member holds it, directly or in a list.
struct Step {
    float at = 0;
    Vector2 where;
    void Reflect(FieldVisitor& v) {
        v("at", at);
        v("where", where);
    }
};

// Holds a field of each kind the listing has to name. The order of the visitor calls, not of the
// declarations, is what the expected text follows, so a new field needs a call here and a line
// there.
class CatalogueProbe : public Behaviour {
  public:
    bool on = false;
    int32_t count = 0;
    std::string label;
    Color tint;
    Mood mood = Mood::Calm;
    Ref<GameObject> target;
    Ref<Camera> view;
    std::shared_ptr<Material> look;
    std::vector<Ref<Camera>> views;
    Step first;
    std::vector<Step> steps;
    void Reflect(FieldVisitor& v) override {
        // The expected text goes straight from the component's name to its first own field, so
        // this base call must add no line.
        Behaviour::Reflect(v);
        v("on", on);
        v("count", count);
        v("label", label);
        v("tint", tint);
        v("mood", mood);
        v("target", target);
        v("view", view);
        v("look", look);
        v("views", views);
        v("first", first);
        v("steps", steps);
    }
};
HOP_REGISTER_COMPONENT(CatalogueProbe)

TEST(ComponentCatalogueTest, ListsEveryRegisteredComponentWithItsFieldsAndTypes) {
    const std::vector<ComponentDescription> all = DescribeComponents();
    std::vector<std::string> names;
    for (const auto& c : all) names.push_back(c.name);
    // Vector equality compares order as well as content, so descriptions must come in the
    // registry's own order.
    EXPECT_EQ(names, ComponentRegistry::Names());
    // The engine's, the toolkit's and the game's components are all there.
    for (const char* want : {"Camera", "Animate", "FadeEffects", "Animation2D", "gamescene"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;

    const auto probe = std::find_if(all.begin(), all.end(),
                                    [](const auto& c) { return c.name == "CatalogueProbe"; });
    // Stops the test here if the probe is not listed, since dereferencing the end iterator below
    // would be undefined.
    ASSERT_NE(probe, all.end());
    const std::string text = FormatComponents({*probe});
    // The types come out without any values to go by: steps is empty and look is null, yet the
    // element's fields and the asset type are listed. Nested fields sit two spaces deeper, and
    // type names lose the leading hop:: but keep the inner namespaces, so moving Mood or Step to
    // another namespace changes this text.
    EXPECT_EQ(text,
              "CatalogueProbe\n"
              "  on: bool\n"
              "  count: int\n"
              "  label: string\n"
              "  tint: Color\n"
              "  mood: enum test::(anonymous namespace)::Mood\n"
              "  target: reference to GameObject\n"
              "  view: reference to Camera\n"
              "  look: asset Material\n"
              "  views: list of reference to Camera\n"
              "  first: struct test::(anonymous namespace)::Step\n"
              "    at: float\n"
              "    where: Vector2\n"
              "  steps: list of struct test::(anonymous namespace)::Step\n"
              "    at: float\n"
              "    where: Vector2\n");

    // A toolkit component as a scene author reads it.
    const auto fade =
        std::find_if(all.begin(), all.end(), [](const auto& c) { return c.name == "FadeEffects"; });
    ASSERT_NE(fade, all.end());
    // The whole text is compared, so adding, renaming or reordering a reflected field of this
    // component means updating the string.
    EXPECT_EQ(FormatComponents({*fade}),
              "FadeEffects\n  Alpha: float\n  FadeDir: float\n  FadeSpeed: float\n"
              "  FadeOutTexture: asset Texture2D\n");
}

}  // namespace
}  // namespace hop::test
