#pragma once
// A fresh engine with no backend and one empty canvas that scales for the screen: what the tests of a
// single UI part (a label's fit, a kept box) build on.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

struct BareCanvas {
  std::unique_ptr<Engine> owned;
  Engine& engine;
  GameObject* canvas;
  BareCanvas() : owned(MakeEngine()), engine(*owned), canvas(GameObject::Create("Canvas")) {
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
  }

private:
  static std::unique_ptr<Engine> MakeEngine() {
    EngineConfig config;
    config.logToStderr = false;
    return std::make_unique<Engine>(std::move(config));
  }
};
