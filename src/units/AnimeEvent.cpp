#include "units/AnimeEvent.h"

HOIST_REGISTER_COMPONENT(AnimeEvent)

void AnimeEvent::OnAnimationEvent(const std::string& name) {
  static const std::string plain = "PlayAnimeEvent";
  if (name == plain) {
    PlayAnimeEvent();
    return;
  }
  static const std::string prefix = "PlayStringAnimeEvent:";  // built once: clip events fire in steady loops
  if (name.rfind(prefix, 0) == 0) {
    PlayStringAnimeEvent(name.substr(prefix.size()));
    return;
  }
  PlayStringAnimeEvent(name);
}
