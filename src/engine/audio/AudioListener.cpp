/*
 * Hands the static volume calls to AudioSystem, so they need no listener instance.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

HOIST_REGISTER_COMPONENT(AudioListener)

float AudioListener::volume() { return hoist::AudioSystem::Get().volume(); }
void AudioListener::SetVolume(float volume) { hoist::AudioSystem::Get().SetVolume(volume); }
