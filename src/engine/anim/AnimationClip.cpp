/*
 * Turns clip JSON into tracks and events, and samples those tracks at a given time. Reading runs
 * top down: the clip reader hands each track to ReadTrack, which hands its parts on to the smaller
 * readers, and whichever finds a problem throws through Fail with the JSON path it has built up so
 * far. FromJson catches that error and turns it into a null result with a message, so a half-read
 * clip does not get out. Sampling relies on what reading has checked: keys are in time order and
 * their times are finite. The three sample methods share one key search, and the vector one also
 * remembers its last answer.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/anim/AnimJson.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

namespace {

using hoist::anim::JsonError;
using hoist::anim::Fail;

// Needs keys in time order. Of several keys with the same time it picks the last: with keys at 0,
// 1, 1 and 2 and a time of 1, the search stops at index 3 and the result is 2. An empty list would
// also give 0, so callers test for that before they index.
template <class Key> size_t SegmentStart(const std::vector<Key>& keys, float time) {
  // Index of the last key at or before `time` (0 before the first).
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

ClipProperty ReadProperty(const Json& j, const std::string& at) {
  if (!j.is_string()) Fail(at, "expected one of \"position\", \"rotation\", \"scale\", \"sprite\", \"active\"");
  const std::string& s = j.get_ref<const std::string&>();
  if (s == "position") return ClipProperty::Position;
  if (s == "rotation") return ClipProperty::Rotation;
  if (s == "scale") return ClipProperty::Scale;
  if (s == "sprite") return ClipProperty::Sprite;
  if (s == "active") return ClipProperty::Active;
  Fail(at, "unknown property '" + s + "' (position, rotation, scale, sprite or active)");
}

// [x, y, z], [x, y] (z 0, or 1 for a scale), or one number (rotation: about z; scale: all axes).
Vector3 ReadVectorValue(const Json& j, ClipProperty property, const std::string& at) {
  // The finite check runs on the converted float, so a number too large for a float is refused
  // too.
  auto num = [&](const Json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "expected a number");
    float f = v.get<float>();
    if (!std::isfinite(f)) Fail(where, "expected a finite number");
    return f;
  };
  if (j.is_number()) {
    float f = num(j, at);
    if (property == ClipProperty::Rotation) return {0, 0, f};
    if (property == ClipProperty::Scale) return {f, f, f};
    // Fail does not return, so a lone number for a position ends here and does not reach the array
    // checks.
    Fail(at, "a position key needs [x, y] or [x, y, z]");
  }
  if (!j.is_array() || j.size() < 2 || j.size() > 3) Fail(at, "expected [x, y] or [x, y, z]");
  // A scale written with two numbers keeps its depth: [2, 2] becomes (2, 2, 1), where a z of 0
  // would flatten the object.
  Vector3 v{num(j[0], at + "/0"), num(j[1], at + "/1"), property == ClipProperty::Scale ? 1.f : 0.f};
  if (j.size() == 3) v.z = num(j[2], at + "/2");
  return v;
}

// Refuses keys outside the given list, so a misspelt optional key is reported and not silently
// ignored. Callers make sure that obj is an object first.
void CheckKeys(const Json& obj, const std::string& at, std::initializer_list<const char*> known) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) Fail(at + "/" + it.key(), "unknown key");
  }
}

// The property is read before the keys because it decides how each value is parsed and which of
// the three key lists is filled; the other two stay empty.
ClipTrack ReadTrack(const Json& j, const std::string& at) {
  if (!j.is_object()) Fail(at, "expected a track object");
  CheckKeys(j, at, {"path", "property", "interpolation", "keys"});
  ClipTrack t;
  if (j.contains("path")) {
    if (!j["path"].is_string()) Fail(at + "/path", "expected a string");
    t.path = j["path"].get<std::string>();
  }
  if (!j.contains("property")) Fail(at, "missing \"property\"");
  t.property = ReadProperty(j["property"], at + "/property");
  if (j.contains("interpolation")) {
    const Json& m = j["interpolation"];
    // A value that is not a string matches none of the three names and ends in the same error.
    std::string s = m.is_string() ? m.get<std::string>() : "";
    if (s == "linear") t.interpolation = KeyInterpolation::Linear;
    else if (s == "step") t.interpolation = KeyInterpolation::Step;
    else if (s == "smooth") t.interpolation = KeyInterpolation::Smooth;
    else Fail(at + "/interpolation", "expected \"linear\", \"step\" or \"smooth\"");
  }
  // Interpolate reads the first and last key without a check of its own, so a track with no keys
  // is refused at load.
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) Fail(at + "/keys", "expected a list of at least one key");
  const Json& keys = j["keys"];
  // Starts below the lowest allowed time so that a first key at 0 passes. Only a smaller time is
  // refused; two keys with equal times are allowed and make the value jump at that moment.
  float last = -1;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string kat = at + "/keys/" + std::to_string(i);
    const Json& k = keys[i];
    if (!k.is_object()) Fail(kat, "expected {\"time\": t, \"value\": v}");
    CheckKeys(k, kat, {"time", "value"});
    if (!k.contains("time") || !k["time"].is_number()) Fail(kat + "/time", "expected a number of seconds");
    float time = k["time"].get<float>();
    if (!std::isfinite(time) || time < 0) Fail(kat + "/time", "expected a time of 0 or more seconds");
    if (time < last) Fail(kat + "/time", "keys must be in time order");
    last = time;
    if (!k.contains("value")) Fail(kat, "missing \"value\"");
    const Json& v = k["value"];
    if (t.isVector()) {
      t.vectorKeys.push_back({time, ReadVectorValue(v, t.property, kat + "/value")});
    } else if (t.property == ClipProperty::Sprite) {
      Sprite* s = nullptr;
      // A null is a real value here: the key shows no sprite. A path that fails to load is an
      // error instead, so the two cases can't be confused.
      if (!v.is_null()) {
        if (!v.is_string()) Fail(kat + "/value", "expected a sprite resource path or null");
        std::string problem;
        s = Sprite::LoadAsset(v.get<std::string>(), problem);
        if (!s) Fail(kat + "/value", problem.empty() ? "missing sprite" : problem);
      }
      t.spriteKeys.push_back({time, s});
    } else {
      if (!v.is_boolean()) Fail(kat + "/value", "expected true or false");
      t.boolKeys.push_back({time, v.get<bool>()});
    }
  }
  return t;
}

}  // namespace

// Writes the remembered sample although it is const, so one track must not be sampled on two
// threads at once. The key pointer and count are part of the match, which is how a replaced key
// list is noticed. A track without vector keys gives (0, 0, 0).
Vector3 ClipTrack::SampleVector(float time) const {
  if (vectorKeys.empty()) return {};
  if (sampled_.keys == vectorKeys.data() && sampled_.count == vectorKeys.size() && sampled_.time == time)
    return sampled_.value;  // equal times give equal values (0 and -0 both clamp to the first key)
  const Vector3 v = Interpolate(time);
  sampled_ = {vectorKeys.data(), vectorKeys.size(), time, v};
  return v;
}

// Needs at least one key. With x 0 at 1 s and x 8 at 3 s, a time of 1.5 s gives u = 0.25: linear
// returns 2, step returns 0, and smooth turns u into 0.15625 and returns 1.25.
Vector3 ClipTrack::Interpolate(float time) const {
  if (time <= vectorKeys.front().time) return vectorKeys.front().value;
  if (time >= vectorKeys.back().time) return vectorKeys.back().value;
  size_t i = SegmentStart(vectorKeys, time);
  const VectorKey& a = vectorKeys[i];
  // Times outside the keys have returned by now. A NaN time passes both tests and lands on the
  // last key; the min then makes a and b the same key, and the next test returns its value without
  // dividing by zero.
  const VectorKey& b = vectorKeys[std::min(i + 1, vectorKeys.size() - 1)];
  if (interpolation == KeyInterpolation::Step || b.time <= a.time) return a.value;
  float u = (time - a.time) / (b.time - a.time);
  if (interpolation == KeyInterpolation::Smooth) u = u * u * (3 - 2 * u);
  return Vector3::LerpUnclamped(a.value, b.value, u);
}

// A time before the first key already shows the first key's sprite, since the search gives index 0
// there.
Sprite* ClipTrack::SampleSprite(float time) const {
  if (spriteKeys.empty()) return nullptr;
  return spriteKeys[SegmentStart(spriteKeys, time)].sprite;
}

bool ClipTrack::SampleBool(float time) const {
  if (boolKeys.empty()) return false;
  return boolKeys[SegmentStart(boolKeys, time)].value;
}

// Only JsonError is caught; other exceptions pass through to the caller. On success `error` is
// left untouched.
std::unique_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string_view where, std::string& error) {
  std::string at(where);
  try {
    if (!j.is_object()) Fail(at, "expected a clip object");
    CheckKeys(j, at, {"format", "length", "loop", "tracks", "events"});
    if (j.contains("format") && j["format"] != "hoist-clip 1") Fail(at + "/format", "expected \"hoist-clip 1\"");
    auto clip = std::make_unique<AnimationClip>();
    // The latest time of any key or event, used below to check a written length or to supply a
    // missing one.
    float lastKey = 0;
    if (j.contains("tracks")) {
      const Json& tracks = j["tracks"];
      if (!tracks.is_array()) Fail(at + "/tracks", "expected a list");
      for (size_t i = 0; i < tracks.size(); ++i) {
        clip->tracks.push_back(ReadTrack(tracks[i], at + "/tracks/" + std::to_string(i)));
        const ClipTrack& t = clip->tracks.back();
        if (!t.vectorKeys.empty()) lastKey = std::max(lastKey, t.vectorKeys.back().time);
        if (!t.spriteKeys.empty()) lastKey = std::max(lastKey, t.spriteKeys.back().time);
        if (!t.boolKeys.empty()) lastKey = std::max(lastKey, t.boolKeys.back().time);
      }
    }
    if (j.contains("events")) {
      const Json& events = j["events"];
      if (!events.is_array()) Fail(at + "/events", "expected a list");
      for (size_t i = 0; i < events.size(); ++i) {
        std::string eat = at + "/events/" + std::to_string(i);
        const Json& e = events[i];
        if (!e.is_object()) Fail(eat, "expected {\"time\": t, \"name\": \"...\"}");
        CheckKeys(e, eat, {"time", "name"});
        if (!e.contains("time") || !e["time"].is_number()) Fail(eat + "/time", "expected a number of seconds");
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get_ref<const std::string&>().empty())
          Fail(eat + "/name", "expected a non-empty name");
        float time = e["time"].get<float>();
        if (!std::isfinite(time) || time < 0) Fail(eat + "/time", "expected a time of 0 or more seconds");
        clip->events.push_back({time, e["name"].get<std::string>()});
        lastKey = std::max(lastKey, time);
      }
      // Animator stops scanning at the first event past its range, so the list must be in time
      // order. The stable sort keeps events with equal times in the order they were written.
      std::stable_sort(clip->events.begin(), clip->events.end(),
                       [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    if (j.contains("length")) {
      if (!j["length"].is_number()) Fail(at + "/length", "expected a number of seconds");
      float len = j["length"].get<float>();
      if (!std::isfinite(len) || len <= 0) Fail(at + "/length", "expected a length above 0 seconds");
      if (len < lastKey) Fail(at + "/length", "shorter than its last key or event");
      clip->length = len;
    } else {
      // Keys ending at 0.8 s give a length of 0.8. A clip with nothing after time 0 gets 1 second,
      // so the length stays above 0.
      clip->length = lastKey > 0 ? lastKey : 1.f;
    }
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) Fail(at + "/loop", "expected true or false");
      clip->loop = j["loop"].get<bool>();
    }
    return clip;
  } catch (const JsonError& e) {
    error = e.what();
    return nullptr;
  }
}

// The ": " added to the path marks the root for Fail, which then puts no second colon before the
// problem. The cache owns the clip, so callers must not delete the pointer.
AnimationClip* AnimationClip::LoadAsset(const std::string& path, std::string& problem) {
  return hoist::anim::LoadCachedAsset<AnimationClip>(path, "animation clip", problem, [&](const Json& j) {
    auto clip = FromJson(j, path + ": ", problem);
    if (clip) clip->name = path;
    return clip;
  });
}
