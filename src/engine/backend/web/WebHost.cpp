// Only the browser build has this: the desktop host runs its own loop.
#ifdef __EMSCRIPTEN__

#include "engine/backend/web/WebHost.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Input.h"
#include "engine/core/Json.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/RectTransform.h"

namespace hoist::web {

namespace {

// The running game. It lives as long as the page: the browser calls Step long after RunHost returned.
struct Running {
  std::unique_ptr<HostOptions> options;  // declared first: the engine points at them, so they go last
  std::unique_ptr<Engine> engine;
  std::string stateText;                 // the last state handed to the page (it reads it as a C string)
  bool hidden = false;                   // the page is hidden: no frames until it shows again
};

Running& Game() {
  static Running* running = new Running();  // never freed: the page may call in until it closes
  return *running;
}

void Step(void*) {
  Running& r = Game();
  if (!r.engine || r.hidden) return;
  r.engine->Frame();
  if (r.engine->quitRequested()) {
    emscripten_cancel_main_loop();
    r.engine->prefs().Flush();
    Debug::Log("hoist: the game quit; reload the page to play again");
    EM_ASM({ if (Module.hoistQuit) Module.hoistQuit(); });
  }
}

// The game's impacts through the browser's Vibration API (the page's hoistVibrate), as long as a phone's
// motor would run for each strength.
class WebHaptics : public Haptics {
public:
  void Play(HapticImpact impact) override {
    const int ms = Haptics::RumbleMilliseconds(impact);
    EM_ASM({ if (Module.hoistVibrate) Module.hoistVibrate($0); }, ms);
  }
};

}  // namespace

void RunInBrowser(std::unique_ptr<Engine> engine, std::unique_ptr<HostOptions> options) {
  Running& r = Game();
  r.options = std::move(options);
  r.engine = std::move(engine);
  static WebHaptics haptics;  // lives as long as the page
  Haptics::SetCurrent(&haptics);
  // fps 0: one frame per display refresh (requestAnimationFrame); the browser paces, nothing waits here.
  emscripten_set_main_loop_arg(Step, nullptr, 0, 0);
}

void PersistDataFolder() {
  // hoistPersist is the page's (tools/web/pre.js): the whole folder in one transaction, one push at a time.
  EM_ASM({ if (Module.hoistPersist) Module.hoistPersist(false); });
}

bool OwnsSaveFolder() {
  return EM_ASM_INT({ return Module.hoistOwnsSaves ? (Module.hoistOwnsSaves() ? 1 : 0) : 1; }) != 0;
}

bool SavesFailing() {
  return EM_ASM_INT({ return Module.hoistSavesBlocked ? (Module.hoistSavesBlocked() ? 1 : 0) : 0; }) != 0;
}

}  // namespace hoist::web

// Calls for the page and its tests.
extern "C" {

// The game's state as JSON text, as --dump-state writes it on the desktop. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* hoist_state_json() {
  auto& r = hoist::web::Game();
  if (!r.engine) return "null";
  r.stateText = r.engine->DumpState().dump(-1, ' ', false, Json::error_handler_t::replace);
  return r.stateText.c_str();
}

// The page was hidden (1) or shows again (0). Hidden: what changed is written now (the page pushes it to
// IndexedDB right after) and the frames stop; the sound is suspended by the page. Shown: the frames go on.
EMSCRIPTEN_KEEPALIVE void hoist_page_visibility(int hidden) {
  auto& r = hoist::web::Game();
  if (!r.engine) return;
  if (hidden) {
    r.engine->prefs().Flush();
    if (!r.hidden) emscripten_pause_main_loop();
    r.hidden = true;
  } else {
    if (r.hidden && !r.engine->quitRequested()) emscripten_resume_main_loop();
    r.hidden = false;
  }
}

// The system's back gesture or key (the page catches it): the game's back key, as a phone's.
EMSCRIPTEN_KEEPALIVE void hoist_back_key() {
  auto& r = hoist::web::Game();
  if (!r.engine) return;
  hoist::InputEvent back;
  back.type = hoist::InputEvent::Type::Key;
  back.key = "AC Back";
  r.engine->InjectEvent(std::move(back));
}

// Tests: the autoplay bot (?autoplay=) stops playing, so that a player's touches take over.
EMSCRIPTEN_KEEPALIVE void hoist_autoplay_off() {
  auto& r = hoist::web::Game();
  if (r.engine) r.engine->SetInputDriver(nullptr);
}

// Frames run so far (0 until the game runs).
EMSCRIPTEN_KEEPALIVE int hoist_frames() {
  auto& r = hoist::web::Game();
  return r.engine ? r.engine->framesRun() : 0;
}

// An object of the scene, for the page's tests to tap it like a player and to watch it: JSON with "active"
// and, for an element with a rectangle, its centre "x", "y" in screen pixels from the top-left and the
// screen's "width" and "height"; with a component type name, that component's fields as "fields".
// "null" when no object has that path.
EMSCRIPTEN_KEEPALIVE const char* hoist_element(const char* path, const char* componentType) {
  auto& r = hoist::web::Game();
  if (!r.engine || !path) return "null";
  GameObject* o = GameObject::Find(path);
  if (!o) return "null";
  Json j = Json::object();
  j["active"] = o->activeInHierarchy();
  if (auto* rt = o->GetComponent<RectTransform>()) {
    const Vector3 centre = rt->WorldCentre();
    j["x"] = centre.x;
    j["y"] = static_cast<float>(Screen::height()) - centre.y;
    j["width"] = Screen::width();
    j["height"] = Screen::height();
  }
  if (componentType && *componentType) {
    for (const auto& c : o->components()) {
      if (std::string_view(c->TypeName()) != componentType) continue;
      Json fields = Json::object();
      hoist::reflect::WriteContext ctx;
      c->WriteFields(fields, ctx);
      j["fields"] = std::move(fields);
      break;
    }
  }
  r.stateText = j.dump();
  return r.stateText.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
