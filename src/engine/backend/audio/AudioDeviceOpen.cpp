// Choosing the sound device at start-up.
#include <cstdio>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/audio/NullAudioDevice.h"
#include "engine/backend/audio/OpenAlAudioDevice.h"

std::unique_ptr<AudioDevice> AudioDevice::CreateNull() { return std::make_unique<hoist::backend::NullAudioDevice>(); }
