#pragma once
// A fresh headless engine (80 frames per second of game time) with the timed-action component, for unit
// tests that build their few objects in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "util/Public_Ctrl.h"

class UnitsRig : public ::testing::Test {
protected:
  UnitsRig() {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));
    GameObject::Create("Public")->AddComponent<Public_Ctrl>();
    engine->RunFrames(1);
  }
  template <class T> T* Make(const std::string& name, Vector3 pos = Vector3::zero(), Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetPosition(pos);
    return g->AddComponent<T>();
  }
  void Frames(int n) { engine->RunFrames(n); }

  std::unique_ptr<Engine> engine;
};
