// The autoplay bot in the rhythm mode: it taps the oldest note inside the perfect window ("perfect"), on the
// point ("good"), or never ("miss").
#include <vector>

#include "autoplay/Autoplay.h"
#include "modes/rhythm/Mode_Rhythm_0.h"

void Autoplay::PlayRhythm(Mode_Base& base, bool /*settled*/, std::vector<hoist::InputEvent>& events) {
  auto* mode = dynamic_cast<Mode_Rhythm_0*>(&base);
  if (!mode || !mode->isActive || mode->rhythmDatas.empty()) return;
  // A tap this frame is judged on the oldest note where the bot sees it now (the note moves on only
  // after the tap has been read).
  const RhythmPack_0& note = mode->rhythmDatas.front();
  if (!note.circleRhythm_Ctrl || !note.circleRhythm_Ctrl->pressEvent) return;
  bool tap = false;
  switch (aim_) {
    case Aim::Perfect: tap = note.judge() == RhythmJudge::Perfect; break;
    case Aim::Good: tap = note.progress >= 1; break;
    default: break;
  }
  if (tap) Tap(PlayPoint(), events);
}
