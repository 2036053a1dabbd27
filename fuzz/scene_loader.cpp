// libFuzzer entry: any bytes as a scene file must load or fail with a message, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scene scene(nullptr);
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!scene.LoadFromText(text, "fuzz.json", error)) {
    // A failed load leaves the scene empty with one message naming the file.
    if (scene.objectCount() != 0 || error.rfind("fuzz.json", 0) != 0) __builtin_trap();
    return 0;
  }
  // Loaded scenes must also survive being copied and torn down.
  for (GameObject* root : scene.GetRootGameObjects()) Instantiate(root, nullptr);
  scene.RunFixedStep();
  scene.RunStart();
  scene.RunUpdate();
  scene.RunLateUpdate();
  scene.EndOfFrame();
  scene.Clear();
  return 0;
}
