#include "units/AnimeEvent.h"

#include <string_view>

HOIST_REGISTER_COMPONENT(AnimeEvent)

void AnimeEvent::OnAnimationEvent(const std::string& name) {
  constexpr std::string_view plain = "PlayAnimeEvent";
  if (name == plain) {
    PlayAnimeEvent();
    return;
  }
  constexpr std::string_view prefix = "PlayStringAnimeEvent:";
  if (std::string_view(name).substr(0, prefix.size()) == prefix) {
    // The text is copied into storage kept between events, so a steady animation allocates nothing.
    content_.assign(name, prefix.size());
    PlayStringAnimeEvent(content_);
    return;
  }
  PlayStringAnimeEvent(name);
}
