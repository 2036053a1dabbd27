#pragma once
// A keyframed clip: tracks that move, turn, scale, re-skin or switch on and off the animator's object and
// its children (by a path relative to the animator's object, "" for the object itself), and named events
// at clip times. Clips are JSON (docs/animator-format.md), written inline in a controller or as their own
// resource (a path such as "anim/<clip>.json"; the shipped controllers write theirs inline).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/core/Math.h"

class Sprite;

enum class ClipProperty { Position, Rotation, Scale, Sprite, Active };
// Between two keys: a straight line, a hold of the earlier key, or an ease out of one key into the next.
enum class KeyInterpolation { Linear, Step, Smooth };

struct ClipTrack {
  struct VectorKey {
    float time = 0;
    Vector3 value;
  };
  struct SpriteKey {
    float time = 0;
    Sprite* sprite = nullptr;
  };
  struct BoolKey {
    float time = 0;
    bool value = false;
  };
  std::string path;  // "" the animator's object, "Body/Arm_L" a descendant
  ClipProperty property = ClipProperty::Position;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<VectorKey> vectorKeys;  // position (local units), rotation (Euler degrees), scale
  std::vector<SpriteKey> spriteKeys;  // sprite: each key holds until the next
  std::vector<BoolKey> boolKeys;      // active: each key holds until the next

private:
  struct Sampled {
    const VectorKey* keys = nullptr;
    size_t count = 0;
    float time = 0;
    Vector3 value;
  };
  mutable Sampled sampled_;  // keys null: nothing sampled yet
  Vector3 Interpolate(float time) const;

public:
  bool isVector() const { return property <= ClipProperty::Scale; }
  // Values at `time` seconds, clamped to the first and last key. The last vector sampled is kept with its
  // time: figures that share a clip and breathe in step sample each track once a frame. (The keys are
  // read-only once the clip is loaded; a new key list is noticed, edited keys are not.)
  Vector3 SampleVector(float time) const;
  Sprite* SampleSprite(float time) const;
  bool SampleBool(float time) const;
};

struct ClipEvent {
  float time = 0;  // seconds into the clip
  std::string name;
};

class AnimationClip {
public:
  std::string name;   // resource path, or "<controller>#<state>" for an inline clip
  float length = 1;   // seconds; at least the last key's time
  bool loop = true;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // sorted by time

  // Reads a clip written as JSON. `where` names the place in messages ("anim/figure.json: /states/2/clip").
  // False with "<where>/<path>: <problem>" in `error`.
  static std::unique_ptr<AnimationClip> FromJson(const Json& j, std::string_view where, std::string& error);
  // The clip at a resource path, loaded once per process; null with `problem` when missing or malformed.
  static AnimationClip* LoadAsset(const std::string& path, std::string& problem);
  const std::string& assetPath() const { return name; }
};
