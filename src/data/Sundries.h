#pragma once
// The bag of the most used named containers, authored inside the game manager and the screen manager.
#include "data/ColorGroup.h"
#include "data/ObjectTeam.h"
#include "data/SpriteTeam.h"
#include "data/VoiceTeam.h"

struct Sundries {
  ObjectTeam objectTeam;
  SpriteTeam spriteTeam;
  VoiceTeam voiceTeam;
  ColorGroup colorGroup;

  template <class V> void Reflect(V& v) {
    v("objectTeam", objectTeam);
    v("spriteTeam", spriteTeam);
    v("voiceTeam", voiceTeam);
    v("colorGroup", colorGroup);
  }
};
