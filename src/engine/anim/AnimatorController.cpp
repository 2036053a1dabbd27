/*
 * Turns JSON into a ready-to-run controller and rejects bad input with a message that names the
 * place. Text, a resource path and an object written into a scene field all end up in FromJson. It
 * reads parameters first, then states, then transitions, because the later parts refer to the
 * earlier ones by name and keep only the index, so the finished lists must not be reordered. The
 * helpers report a problem by throwing, and FromJson turns the exception into its error string and
 * a null result, so a half-built controller never gets out.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/anim/AnimJson.h"
#include "engine/core/Resources.h"

namespace {

using hoist::anim::Fail;
using hoist::anim::JsonError;

// Refuses keys outside the list, so a misspelt optional key such as "exittime" gives an error
// instead of being silently ignored. The value must be a JSON object, since only its entries have
// keys; each caller checks that first.
void CheckKeys(const Json& obj, const std::string& at, std::initializer_list<const char*> known) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) Fail(at + "/" + it.key(), "unknown key");
  }
}

// The finite check comes after the conversion because a JSON number can fit a double and not a
// float: 1e39 passes is_number but turns into infinity here.
float Number(const Json& j, const std::string& at) {
  if (!j.is_number()) Fail(at, "expected a number");
  float f = j.get<float>();
  if (!std::isfinite(f)) Fail(at, "expected a finite number");
  return f;
}

// Returns a reference into the JSON value, not a copy. Callers that pass the temporary from
// value("name", Json()) must copy the string within the same statement. A missing key arrives as
// null and fails like a wrong type.
const std::string& String(const Json& j, const std::string& at) {
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) Fail(at, "expected a non-empty string");
  return j.get_ref<const std::string&>();
}

// A value that is not a string becomes the empty string, which matches no type and so reaches the
// error at the end.
AnimatorParameterType ParameterType(const Json& j, const std::string& at) {
  std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "int") return AnimatorParameterType::Int;
  if (s == "bool") return AnimatorParameterType::Bool;
  if (s == "trigger") return AnimatorParameterType::Trigger;
  Fail(at, "expected \"float\", \"int\", \"bool\" or \"trigger\"");
}

ConditionOp Op(const Json& j, const std::string& at) {
  std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s == "==") return ConditionOp::Equals;
  if (s == "!=") return ConditionOp::NotEqual;
  if (s == ">") return ConditionOp::Greater;
  if (s == "<") return ConditionOp::Less;
  if (s == ">=") return ConditionOp::GreaterOrEqual;
  if (s == "<=") return ConditionOp::LessOrEqual;
  Fail(at, "expected \"==\", \"!=\", \">\", \"<\", \">=\" or \"<=\"");
}

}  // namespace

// Linear search by exact name, giving the index that transitions and defaultState store, or -1.
// The duplicate checks in FromJson keep names unique, so the first match is the only one there.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, std::string_view label,
                                                                 std::string& error) {
  const std::string file(label);
  // Prefix of the error places: with the label "hero", a bad speed in the third state is reported
  // at "hero: /states/2/speed". List positions count from 0.
  const std::string root = file + ": ";
  auto c = std::make_unique<AnimatorController>();
  c->name = file;
  try {
    if (!j.is_object()) Fail(root, "expected a controller object");
    CheckKeys(j, root, {"format", "parameters", "states", "defaultState", "transitions"});
    // contains has to come first, because indexing a const JSON object with a missing key is
    // undefined. A format of another type simply compares unequal and fails too.
    if (!j.contains("format") || j["format"] != "hoist-animator 1") Fail(root + "/format", "expected \"hoist-animator 1\"");

    if (j.contains("parameters")) {
      const Json& ps = j["parameters"];
      if (!ps.is_array()) Fail(root + "/parameters", "expected a list");
      for (size_t i = 0; i < ps.size(); ++i) {
        std::string at = root + "/parameters/" + std::to_string(i);
        const Json& p = ps[i];
        if (!p.is_object()) Fail(at, "expected {\"name\": ..., \"type\": ...}");
        CheckKeys(p, at, {"name", "type", "default"});
        AnimatorParameter param;
        param.name = String(p.value("name", Json()), at + "/name");
        // Checked before the parameter is added, so it cannot match itself. A second one of the
        // same name could never be reached, as lookup stops at the first.
        if (c->FindParameter(param.name) >= 0) Fail(at + "/name", "parameter '" + param.name + "' is declared twice");
        param.type = ParameterType(p.value("type", Json()), at + "/type");
        if (p.contains("default")) {
          const Json& d = p["default"];
          std::string dat = at + "/default";
          switch (param.type) {
            case AnimatorParameterType::Float: param.defaultFloat = Number(d, dat); break;
            case AnimatorParameterType::Int:
              // The test is on how the number is written: 3 is accepted, 3.0 is a floating-point
              // value in JSON and is refused.
              if (!d.is_number_integer()) Fail(dat, "expected a whole number");
              param.defaultInt = d.get<int>();
              break;
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
              if (!d.is_boolean()) Fail(dat, "expected true or false");
              param.defaultBool = d.get<bool>();
              break;
          }
        }
        c->parameters.push_back(std::move(param));
      }
    }

    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      Fail(root + "/states", "expected a list of at least one state");
    const Json& ss = j["states"];
    for (size_t i = 0; i < ss.size(); ++i) {
      std::string at = root + "/states/" + std::to_string(i);
      const Json& s = ss[i];
      if (!s.is_object()) Fail(at, "expected a state object");
      CheckKeys(s, at, {"name", "clip", "blend", "speed"});
      AnimatorState state;
      state.name = String(s.value("name", Json()), at + "/name");
      if (c->FindState(state.name) >= 0) Fail(at + "/name", "state '" + state.name + "' is declared twice");
      if (s.contains("speed")) state.speed = Number(s["speed"], at + "/speed");
      // Gets a motion's clip from either form. A string is a resource path, and that clip is not
      // added to ownClips_. An object is a clip written in place, which this controller owns; the
      // returned pointer stays valid when ownClips_ grows because the clip itself lives on the
      // heap. The state's name must already be read, as it becomes part of the clip's name.
      auto readClip = [&](const Json& cj, const std::string& cat) -> AnimationClip* {
        if (cj.is_string()) {
          std::string problem;
          AnimationClip* clip = AnimationClip::LoadAsset(cj.get<std::string>(), problem);
          if (!clip) Fail(cat, problem);
          return clip;
        }
        if (cj.is_object()) {
          std::string problem;
          auto clip = AnimationClip::FromJson(cj, cat, problem);
          // Thrown directly rather than through Fail: the clip reader was given the place as its
          // label, so adding it here would name it twice.
          if (!clip) throw JsonError(problem);
          clip->name = file + "#" + state.name;
          c->ownClips_.push_back(std::move(clip));
          return c->ownClips_.back().get();
        }
        Fail(cat, "expected a clip resource path or a clip object");
      };
      // Equal answers mean both keys or neither, and both cases are errors.
      if (s.contains("clip") == s.contains("blend")) Fail(at, "a state has either \"clip\" or \"blend\"");
      if (s.contains("clip")) {
        // A plain clip is stored as a blend of one motion, so the channel code below handles both
        // kinds of state the same way.
        state.motions.push_back({readClip(s["clip"], at + "/clip"), 0, {}});
      } else {
        std::string bat = at + "/blend";
        const Json& b = s["blend"];
        if (!b.is_object()) Fail(bat, "expected {\"parameter\": ..., \"motions\": [...]}");
        CheckKeys(b, bat, {"parameter", "motions"});
        const std::string pname = String(b.value("parameter", Json()), bat + "/parameter");
        state.blendParameter = c->FindParameter(pname);
        if (state.blendParameter < 0) Fail(bat + "/parameter", "no parameter '" + pname + "'");
        if (c->parameters[static_cast<size_t>(state.blendParameter)].type != AnimatorParameterType::Float)
          Fail(bat + "/parameter", "a blend follows a float parameter");
        if (!b.contains("motions") || !b["motions"].is_array() || b["motions"].empty())
          Fail(bat + "/motions", "expected a list of at least one motion");
        const Json& ms = b["motions"];
        for (size_t k = 0; k < ms.size(); ++k) {
          std::string mat = bat + "/motions/" + std::to_string(k);
          const Json& m = ms[k];
          if (!m.is_object()) Fail(mat, "expected {\"threshold\": t, \"clip\": ...}");
          CheckKeys(m, mat, {"threshold", "clip"});
          AnimatorMotion motion;
          motion.threshold = Number(m.value("threshold", Json()), mat + "/threshold");
          // Equal thresholds are refused as well: 0, 0.5, 0.5 fails at the third motion. The
          // motions therefore stay sorted, with a gap above zero between neighbours.
          if (!state.motions.empty() && motion.threshold <= state.motions.back().threshold)
            Fail(mat + "/threshold", "thresholds must rise from one motion to the next");
          if (!m.contains("clip")) Fail(mat, "missing \"clip\"");
          motion.clip = readClip(m["clip"], mat + "/clip");
          state.motions.push_back(std::move(motion));
        }
      }
      // Channels: every distinct (path, property) animated by the state's clips.
      for (AnimatorMotion& motion : state.motions) {
        // Maps each track to its channel, so tracks of different clips that animate the same
        // property share one. If the first clip has tracks X, Y and the second Y, Z, the channels
        // are X, Y, Z and the maps are [0, 1] and [1, 2]. The map belongs to the motion, in track
        // order, and the clip is left unchanged since other states may use it.
        for (const ClipTrack& t : motion.clip->tracks) {
          int found = -1;
          for (size_t ch = 0; ch < state.channels.size(); ++ch)
            if (state.channels[ch].path == t.path && state.channels[ch].property == t.property) found = static_cast<int>(ch);
          if (found < 0) {
            found = static_cast<int>(state.channels.size());
            state.channels.push_back({t.path, t.property});
          }
          motion.trackChannel.push_back(found);
        }
      }
      // The largest channel count of a single state, not the sum: states with 3, 7 and 5 channels
      // give 7.
      c->maxChannels = std::max(c->maxChannels, state.channels.size());
      c->states.push_back(std::move(state));
    }

    if (j.contains("defaultState")) {
      const std::string& d = String(j["defaultState"], root + "/defaultState");
      c->defaultState = c->FindState(d);
      if (c->defaultState < 0) Fail(root + "/defaultState", "no state '" + d + "'");
    }

    if (j.contains("transitions")) {
      const Json& ts = j["transitions"];
      if (!ts.is_array()) Fail(root + "/transitions", "expected a list");
      for (size_t i = 0; i < ts.size(); ++i) {
        std::string at = root + "/transitions/" + std::to_string(i);
        const Json& t = ts[i];
        if (!t.is_object()) Fail(at, "expected a transition object");
        CheckKeys(t, at, {"from", "to", "conditions", "exitTime", "offset", "canTransitionToSelf"});
        AnimatorTransition tr;
        // A missing "from" means the same as "*": tr.from keeps its initial value, which stands
        // for any state. A state actually named "*" cannot be singled out here.
        std::string from = t.contains("from") ? String(t["from"], at + "/from") : "*";
        if (from != "*") {
          tr.from = c->FindState(from);
          if (tr.from < 0) Fail(at + "/from", "no state '" + from + "'");
        }
        const std::string to = String(t.value("to", Json()), at + "/to");
        tr.to = c->FindState(to);
        if (tr.to < 0) Fail(at + "/to", "no state '" + to + "'");
        // A null exitTime counts as absent. There is no upper limit, as normalised time goes on
        // rising past 1 while a state loops.
        if (t.contains("exitTime") && !t["exitTime"].is_null()) {
          tr.hasExitTime = true;
          tr.exitTime = Number(t["exitTime"], at + "/exitTime");
          if (tr.exitTime < 0) Fail(at + "/exitTime", "expected 0 or more");
        }
        // Out-of-range offsets are pulled in without an error: 1.5 becomes 1 and -0.2 becomes 0.
        if (t.contains("offset")) tr.offset = std::clamp(Number(t["offset"], at + "/offset"), 0.f, 1.f);
        if (t.contains("canTransitionToSelf")) {
          if (!t["canTransitionToSelf"].is_boolean()) Fail(at + "/canTransitionToSelf", "expected true or false");
          tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
        }
        if (t.contains("conditions")) {
          const Json& cs = t["conditions"];
          if (!cs.is_array()) Fail(at + "/conditions", "expected a list");
          for (size_t k = 0; k < cs.size(); ++k) {
            std::string cat = at + "/conditions/" + std::to_string(k);
            const Json& cj = cs[k];
            if (!cj.is_object()) Fail(cat, "expected {\"parameter\": ..., \"op\": ..., \"value\": ...}");
            CheckKeys(cj, cat, {"parameter", "op", "value"});
            const std::string pname = String(cj.value("parameter", Json()), cat + "/parameter");
            AnimatorCondition cond;
            cond.parameter = c->FindParameter(pname);
            if (cond.parameter < 0) Fail(cat + "/parameter", "no parameter '" + pname + "'");
            AnimatorParameterType type = c->parameters[static_cast<size_t>(cond.parameter)].type;
            // Read before the switch, because the bool case checks the operator. Without "op" the
            // condition keeps its initial one.
            if (cj.contains("op")) cond.op = Op(cj["op"], cat + "/op");
            // Whatever the parameter's type, the value to compare with ends up as a float in
            // cond.value.
            switch (type) {
              case AnimatorParameterType::Trigger:
                if (cj.contains("op") || cj.contains("value")) Fail(cat, "a trigger's condition is only its name");
                cond.value = 1;
                break;
              case AnimatorParameterType::Bool:
                if (cond.op != ConditionOp::Equals && cond.op != ConditionOp::NotEqual) Fail(cat + "/op", "a bool compares with == or !=");
                if (cj.contains("value") && !cj["value"].is_boolean()) Fail(cat + "/value", "expected true or false");
                // "value" may be left out and then means true, so a bare parameter name with "!="
                // asks for false. The type check above must stay first, or a non-bool would raise
                // the JSON library's own error, without the place.
                cond.value = cj.value("value", true) ? 1.f : 0.f;
                break;
              case AnimatorParameterType::Int:
                if (!cj.contains("value") || !cj["value"].is_number_integer()) Fail(cat + "/value", "expected a whole number");
                cond.value = static_cast<float>(cj["value"].get<int>());
                break;
              case AnimatorParameterType::Float:
                if (!cj.contains("value")) Fail(cat, "missing \"value\"");
                cond.value = Number(cj["value"], cat + "/value");
                break;
            }
            tr.conditions.push_back(cond);
          }
        }
        // An empty "conditions" list counts as none, so it needs an exit time too.
        if (tr.conditions.empty() && !tr.hasExitTime)
          Fail(at, "a transition needs conditions or an exit time (else it would fire every frame)");
        c->transitions.push_back(std::move(tr));
      }
    }
  } catch (const JsonError& e) {
    // Returning null destroys the partly built controller together with the clips it owns. The
    // error string is written only on failure.
    error = e.what();
    return nullptr;
  }
  return c;
}

std::unique_ptr<AnimatorController> AnimatorController::FromText(std::string_view text, std::string_view label,
                                                                 std::string& error) {
  Json j;
  std::string why;
  if (!hoist::ParseJson(text, j, why)) {
    // The parser is not given the label, so it is added here; messages from FromJson already carry
    // it.
    error = std::string(label) + ": " + why;
    return nullptr;
  }
  return FromJson(j, label, error);
}

AnimatorController* AnimatorController::LoadAsset(const std::string& path, std::string& problem) {
  // The path doubles as the label, so it becomes the controller's name and starts its error
  // messages. The callback holds path and problem by reference and may run only during this call.
  return hoist::anim::LoadCachedAsset<AnimatorController>(path, "animator controller", problem,
                                                          [&](const Json& j) { return FromJson(j, path, problem); });
}

const hoist::reflect::FieldKind& hoist::reflect::FieldKindOf<AnimatorController*>::Get() {
  // Built once, on first use. It starts as a copy of the general asset kind and replaces only the
  // reading, so that a field can also hold a whole controller object.
  static const FieldKind kind = [] {
    FieldKind k = AssetKindOf<AnimatorController>::Get();  // written and copied as any asset pointer
    k.read = [](const FieldKind& self, const Json& j, void* field, ReadContext& ctx) {
      if (j.is_object()) {
        std::string problem;
        auto c = AnimatorController::FromJson(j, ctx.Where(), problem);
        // Throwing before the assignment leaves the field as it was. Each object read makes a
        // separate controller, even when two fields contain the same text.
        if (!c) throw SceneError(problem);  // already names the file and the JSON path
        // Written in the scene: kept with the engine's assets.
        *static_cast<AnimatorController**>(field) = Engine::Current()->assets().Keep(std::move(c));
        return;
      }
      // Everything that is not an object, such as a resource path, is read the general way.
      ReadAsset(self, j, field, ctx);
    };
    return k;
  }();
  return kind;
}
