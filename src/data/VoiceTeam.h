#pragma once
// Sound clips by (group, name), and the figure-voice settings.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"

// Clips are authored as resource paths once the audio layer teaches the reflection about them (it gives
// AudioClip the asset loader that pointer reflection uses).
template <class C> concept HasAssetLoader = requires(std::string& problem) { C::LoadAsset(std::string(), problem); };
inline constexpr bool kVoiceClipsReflected = HasAssetLoader<AudioClip>;

struct VoicePack {
  std::string Name;
  AudioClip* voice = nullptr;
  template <class V> void Reflect(V& v) {
    v("Name", Name);
    if constexpr (kVoiceClipsReflected) v("voice", voice);
  }
};

struct VoiceGroup {
  std::string Name;
  std::vector<VoicePack> voicePacks;

  int Count() const { return static_cast<int>(voicePacks.size()); }
  // The index must be valid (a bad one is logged, nullptr).
  VoicePack* operator[](int index);
  VoicePack* GetPack(std::string_view name) {
    for (auto& p : voicePacks)
      if (p.Name == name) return &p;
    return nullptr;
  }
  AudioClip* Get(std::string_view name) {
    VoicePack* p = GetPack(name);
    return p ? p->voice : nullptr;
  }
  template <class V> void Reflect(V& v) {
    v("Name", Name);
    v("voicePacks", voicePacks);
  }
};

struct VoiceTeam {
  std::string Name;
  std::vector<VoiceGroup> voiceGroups;

  int Count() const { return static_cast<int>(voiceGroups.size()); }
  VoiceGroup* GetGroup(std::string_view className) {
    for (auto& g : voiceGroups)
      if (g.Name == className) return &g;
    return nullptr;
  }
  VoicePack* GetPack(std::string_view className, std::string_view name) {
    VoiceGroup* g = GetGroup(className);
    return g ? g->GetPack(name) : nullptr;
  }
  // nullptr when the pack or its clip is missing.
  AudioClip* Get(std::string_view className, std::string_view name) {
    VoicePack* p = GetPack(className, name);
    return p ? p->voice : nullptr;
  }
  template <class V> void Reflect(V& v) {
    v("Name", Name);
    v("voiceGroups", voiceGroups);
  }
};

// Name of a figure-voice group with its volume and pitch.
struct VoiceDataPack {
  std::string name;
  float volume = 1;
  float pitch = 1;
  template <class V> void Reflect(V& v) {
    v("name", name);
    v("volume", volume);
    v("pitch", pitch);
  }
};

struct VoiceDataGroup {
  std::vector<VoiceDataPack> voiceDataPacks;

  int Count() const { return static_cast<int>(voiceDataPacks.size()); }
  // The index must be valid (a bad one is logged, nullptr).
  VoiceDataPack* operator[](int index);
  template <class V> void Reflect(V& v) { v("voiceDataPacks", voiceDataPacks); }
};
