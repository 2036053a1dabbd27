// The look-ups of the named containers whose index must be valid: a bad index is logged and gives a
// neutral value instead of reading past the list.
#include "data/ContainerIndex.h"
#include "data/MaterialGroup.h"
#include "data/SpriteTeam.h"
#include "data/ValuePacks.h"
#include "data/VectorTeam.h"
#include "data/VoiceTeam.h"

using hoist::containers::CheckIndex;

Sprite* SpriteTeam::Get(std::string_view className, int index) {
  SpriteGroup* g = GetSpriteGroup(className);
  if (!g) return nullptr;
  // Reached only for a group that was found, since the label reads its name.
  if (!CheckIndex("SpriteGroup " + g->Name, index, static_cast<int>(g->spritePacks.size()))) return nullptr;
  return g->spritePacks[static_cast<size_t>(index)].sprite;
}

MaterialPack* MaterialGroup::operator[](int index) {
  // Returns ahead of CheckIndex, so an empty group gives nullptr without this error line, while
  // index 2 of a 2-entry group is logged.
  if (materialPacks.empty()) return nullptr;
  if (!CheckIndex("MaterialGroup " + name, index, Count())) return nullptr;
  return &materialPacks[static_cast<size_t>(index)];
}

VoicePack* VoiceGroup::operator[](int index) {
  if (!CheckIndex("VoiceGroup " + Name, index, Count())) return nullptr;
  // Points at the entry inside the list, so changes made through it stay in the group; do not keep
  // it across anything that adds or removes entries.
  return &voicePacks[static_cast<size_t>(index)];
}

VoiceDataPack* VoiceDataGroup::operator[](int index) {
  if (!CheckIndex("VoiceDataGroup", index, Count())) return nullptr;
  return &voiceDataPacks[static_cast<size_t>(index)];
}

// A 0 from a bad index looks the same as a stored 0; a caller that must tell them apart compares
// the index with Count() first.
int StringIntGroup::operator[](int index) const {
  if (!CheckIndex("StringIntGroup", index, Count())) return 0;
  return stringIntPacks[static_cast<size_t>(index)].intValue;
}

int ListIntPack::operator[](int index) const {
  // The label is joined on every call, even for a valid index, because it is an argument.
  if (!CheckIndex("ListIntPack " + name, index, Count())) return 0;
  return values[static_cast<size_t>(index)];
}

float ListFloatPack::operator[](int index) const {
  if (!CheckIndex("ListFloatPack", index, static_cast<int>(values.size()))) return 0;
  return values[static_cast<size_t>(index)];
}

Vector3 VectorGroup::operator[](int index) const {
  if (!CheckIndex("VectorGroup " + name, index, Count())) return Vector3();
  return vectorPacks[static_cast<size_t>(index)].vector;
}

// The result can be null, so test it before indexing into the group; the group's own check does
// not cover that.
VectorGroup* VectorTeam::operator[](int index) {
  if (!CheckIndex("VectorTeam", index, static_cast<int>(vectorGroups.size()))) return nullptr;
  return &vectorGroups[static_cast<size_t>(index)];
}
