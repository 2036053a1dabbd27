// libFuzzer entry: any bytes as an animator controller either read or fail with one message naming the
// file; a controller that reads runs on an animator without trouble.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Engine* engine = [] {
    EngineConfig config;
    config.logToStderr = false;
    return new Engine(std::move(config));
  }();
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto controller = AnimatorController::FromText(text, "fuzz.json", error);
  if (!controller) {
    if (error.rfind("fuzz.json", 0) != 0) __builtin_trap();
    return 0;
  }
  GameObject* go = GameObject::Create("Fuzz");
  GameObject::Create("Arm", go);
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(controller.get());
  for (const AnimatorParameter& p : controller->parameters) {
    animator->SetTrigger(p.name);
    animator->SetBool(p.name, true);
    animator->SetInteger(p.name, 1);
    animator->SetFloat(p.name, 0.5f);
  }
  for (int i = 0; i < 8; ++i) animator->Advance(0.37f);
  for (const AnimatorState& s : controller->states) animator->Play(s.name, 0.5f);
  animator->SetController(nullptr);
  engine->scene().Clear();
  return 0;
}
