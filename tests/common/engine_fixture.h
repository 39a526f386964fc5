/*
 * Gives each test its own engine and scene, made in SetUp and dropped in TearDown. A derived
 * fixture that overrides SetUp must call this one first, because Make needs the scene.
 */
#pragma once
// A test fixture with a headless engine and an empty live scene.
#include <gtest/gtest.h>

#include <memory>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/runtime/engine.h"

namespace hop::test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Debug::SetQuiet(true);
        // Options() is called here and not in a constructor, so a derived fixture's override takes
        // effect.
        engine = std::make_unique<Engine>(Options());
        scene = &engine->CreateScene("test");
    }
    void TearDown() override { engine.reset(); }
    virtual EngineOptions Options() { return EngineOptions{}; }

    GameObject* Make(const char* name, Transform* parent = nullptr) {
        return scene->CreateGameObject(name, parent);
    }

    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
};

}  // namespace hop::test
