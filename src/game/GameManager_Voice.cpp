// GameManager: sound effects, figure voices, haptic impacts and the sound / vibration switches.
#include <filesystem>

#include "data/PlayerStorageData_Ctrl.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Haptics.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/AudioManager.h"
#include "game/GameManager.h"
#include "ui/UiManager.h"

namespace {

// Plays effects, button sounds and figure voices, triggers haptic impacts, and switches sound and
// vibration on or off. Each playing method first checks the player's saved switch, then finds a
// clip and passes it to the AudioManager. Effects and buttons meet in the PlayVoice overload that
// takes a clip, while figure voices draw a random clip from a group and go to the AudioManager
// directly. The setters write the same record that the playing methods read, so a change counts
// from the next call.
PlayerStorageData* Record() {
  return PlayerStorageData_Ctrl::instance ? &PlayerStorageData_Ctrl::instance->playerData : nullptr;
}

// Without a player record the sound counts as off.
bool SoundOn() {
  PlayerStorageData* r = Record();
  return r && r->haveVoice;
}

// A clip's name is its file name without folder and extension ("sounds/Button/Click.wav" -> "Click").
std::string ClipName(const AudioClip* clip) {
  return std::filesystem::path(clip->name).stem().string();
}

}  // namespace

void GameManager::PlayVoice(const std::string& groupName, const std::string& clipName, float coolDown,
                            float volume, float pitch) {
  if (!SoundOn()) return;
  VoicePack* pack = sundries.voiceTeam.GetPack(groupName, clipName);
  if (!pack) {
    Debug::Log("找不到音效:" + groupName + "/" + clipName);
    return;
  }
  PlayVoice(pack->voice, coolDown, volume, pitch);
}

// Tests the switch again because PlayButtonVoice comes here directly. The clip's bare file name is
// passed on, so two clips of the same name in different folders go under one name.
void GameManager::PlayVoice(AudioClip* clip, float coolDown, float volume, float pitch) {
  if (!SoundOn() || !clip || !AudioManager::instance) return;
  AudioManager::instance->PlayVoice(ClipName(clip), coolDown, false, clip, volume, pitch);
}

// An unknown button name is passed over silently, while the PlayVoice by group and name writes a
// log line.
void GameManager::PlayButtonVoice(const std::string& name) {
  AudioClip* clip = sundries.voiceTeam.Get("Button", name);
  if (clip) PlayVoice(clip, 0.16f, 1, 1);
}

// Picks a clip of the group other than the last one played (any clip when the group has one).
static int ChooseVoiceIndex(int count, int lastVoiceIndex, std::vector<int>& voiceIndexs) {
  // With one clip that was also the last played, the list below would be empty and there would be
  // nothing to draw from. Callers must refuse an empty group beforehand.
  if (count == 1) return 0;
  voiceIndexs.clear();
  for (int i = 0; i < count; ++i)
    if (i != lastVoiceIndex) voiceIndexs.push_back(i);
  // With 3 clips and 1 played last, the list is 0 and 2. If the last index lies beyond this group,
  // no clip is left out.
  return voiceIndexs[Random::Range(0, static_cast<int>(voiceIndexs.size()))];
}

void GameManager::PlayFigureVoice(const VoiceDataPack& voiceDataPack, float volumeMultiple, float pitchMultiple) {
  if (!SoundOn()) return;
  VoiceGroup* group = figureVoice.GetGroup(voiceDataPack.name);
  if (!group || group->Count() == 0) {
    Debug::Log("找不到音效:" + voiceDataPack.name);
    return;
  }
  int index = ChooseVoiceIndex(group->Count(), lastVoiceIndex, voiceIndexs);
  // One last index serves all the groups, so a clip can also be left out because another group has
  // just played the same index.
  lastVoiceIndex = index;
  // A multiple of 0 or less counts as 1, so a pack volume of 0.5 stays 0.5, while a multiple of 2
  // makes it 1. The pitch follows the same rule.
  float volume = (volumeMultiple > 0 ? volumeMultiple : 1.f) * voiceDataPack.volume;
  float pitch = pitchMultiple > 0 ? voiceDataPack.pitch * pitchMultiple : voiceDataPack.pitch;
  if (AudioManager::instance)
    AudioManager::instance->PlayVoice(voiceDataPack.name, 0.16f, false, group->voicePacks[index].voice, volume,
                                      pitch);
}

// Volume and pitch go through unchanged here, without the fallback to 1 that the overload by pack
// has for its multiples.
void GameManager::PlayFigureVoice(const std::string& name, float volume, float pitch) {
  if (!SoundOn()) return;
  VoiceGroup* group = figureVoice.GetGroup(name);
  if (!group || group->Count() == 0) {
    Debug::Log("找不到音效:" + name);
    return;
  }
  int index = ChooseVoiceIndex(group->Count(), lastVoiceIndex, voiceIndexs);
  lastVoiceIndex = index;
  if (AudioManager::instance)
    AudioManager::instance->PlayVoice(name, 0.16f, false, group->voicePacks[index].voice, volume, pitch);
}

// Indexes 0 to 2 rise from light to heavy; other values do nothing.
void GameManager::DeviceShake(int index) {
  PlayerStorageData* r = Record();
  if (!r || !r->haveShake) return;
  switch (index) {
    case 0: Haptics::Impact(HapticImpact::Light); break;
    case 1: Haptics::Impact(HapticImpact::Medium); break;
    case 2: Haptics::Impact(HapticImpact::Heavy); break;
    default: break;
  }
}

// Besides the saved switch it sets the listener's volume, since SoundOn stops new sounds but does
// nothing about those already playing. Without a record nothing changes, not even the screen.
void GameManager::SetVoice(bool isSwitch) {
  PlayerStorageData* r = Record();
  if (!r) return;
  r->haveVoice = isSwitch;
  if (UiManager::instance) UiManager::instance->SetOptionVoice(isSwitch);
  AudioListener::SetVolume(isSwitch ? 1.f : 0.f);
  PlayerStorageData_Ctrl::instance->SaveData();
}

void GameManager::ChangeVoice() {
  PlayerStorageData* r = Record();
  if (r) SetVoice(!r->haveVoice);
}

// Needs no call to the device, because DeviceShake reads the switch before every impact.
void GameManager::SetShake(bool isSwitch) {
  PlayerStorageData* r = Record();
  if (!r) return;
  r->haveShake = isSwitch;
  if (UiManager::instance) UiManager::instance->SetOptionShake(isSwitch);
  PlayerStorageData_Ctrl::instance->SaveData();
}

void GameManager::ChangeShake() {
  PlayerStorageData* r = Record();
  if (r) SetShake(!r->haveShake);
}
