/*
 * Keeps a material's named parameters in two small lists and builds shared materials from JSON
 * files. Lookups scan the lists in order, and the setters overwrite an entry or append a new one,
 * then call Refresh to copy the drawn parameters into the cached fields that the inline getters
 * return. Load goes through the engine's asset cache, with ReadMaterial filling in a new entry
 * through those same setters, so a loaded material has its cache in step. Load and LoadAsset need
 * a current Engine.
 */
#include "engine/render/Material.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/AssetCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/render/MediaLog.h"

float Material::GetFloat(std::string_view property) const {
  for (const auto& [k, v] : floats) {
    if (k == property) return v;
  }
  return 0;
}

void Material::SetFloat(std::string_view property, float value) {
  for (auto& [k, v] : floats) {
    if (k == property) {
      v = value;
      Refresh();
      return;
    }
  }
  floats.emplace_back(std::string(property), value);
  Refresh();
}

Color Material::GetColor(std::string_view property) const {
  for (const auto& [k, v] : colors) {
    if (k == property) return v;
  }
  return Color::white();
}

void Material::SetColor(std::string_view property, Color value) {
  for (auto& [k, v] : colors) {
    if (k == property) {
      v = value;
      Refresh();
      return;
    }
  }
  colors.emplace_back(std::string(property), value);
  Refresh();
}

bool Material::HasProperty(std::string_view property) const {
  for (const auto& [k, v] : floats) {
    if (k == property) return true;
  }
  for (const auto& [k, v] : colors) {
    if (k == property) return true;
  }
  return false;
}

void Material::Refresh() {
  tint_ = GetColor("_Color");
  high_ = Mathf::Clamp01(GetFloat("_High"));
  highColor_ = GetColor("_HighColor");
}

// One object for the whole process: a change made through this pointer shows on everything that
// draws with the default, so clone it before editing.
Material* Material::Default() {
  static Material m = [] {
    Material d;
    d.name = "Default";
    return d;
  }();
  return &m;
}

namespace {
// A material file read into a fresh material; one that is missing or not a JSON object logs once and
// reads as the default look.
std::unique_ptr<Material> ReadMaterial(std::string_view resourcePath,
                                       const std::optional<std::filesystem::path>& resolved, const std::string& key) {
  auto m = std::make_unique<Material>();
  m->name = std::string(resourcePath);
  auto text = resolved ? Resources::LoadText(resourcePath) : std::nullopt;
  if (!text) {
    hoist::media::LogErrorOnce("material:" + key, "material " + std::string(resourcePath) + " not found: using the default material");
  } else {
    // With exceptions turned off, bad text comes back as a discarded value, which the next test
    // catches.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      hoist::media::LogErrorOnce("material:" + key, "material " + std::string(resourcePath) + " is not a JSON object: using the default material");
    } else {
      if (j.contains("floats") && j["floats"].is_object()) {
        for (auto& [k, v] : j["floats"].items()) {
          // An entry of the wrong type is skipped without a log line and the rest of the file
          // still counts.
          if (v.is_number()) m->SetFloat(k, v.get<float>());
        }
      }
      if (j.contains("colors") && j["colors"].is_object()) {
        for (auto& [k, v] : j["colors"].items()) {
          Color c;
          if (v.is_string() && Color::TryParseHex(v.get<std::string>(), c)) m->SetColor(k, c);
          else if (v.is_array() && v.size() >= 3 && v[0].is_number() && v[1].is_number() && v[2].is_number() &&
                   (v.size() < 4 || v[3].is_number())) {
            // Three numbers mean opaque: [1, 0.5, 0] gets alpha 1.
            c = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.f);
            m->SetColor(k, c);
          }
        }
      }
    }
  }
  return m;
}
}  // namespace

Material* Material::Load(std::string_view resourcePath) {
  auto resolved = Resources::Resolve(resourcePath);
  // Keyed by the resolved file, so two spellings of a path that reach the same file share one
  // material.
  std::string key = resolved ? resolved->string() : std::string(resourcePath);
  return Engine::Current()->assets().GetOrMake<Material>(key, [&] { return ReadMaterial(resourcePath, resolved, key); });
}


Material* Material::LoadAsset(const std::string& path, std::string& problem) {
  // Load gives a default-looking material for a missing file, so the path is tested here first to
  // report null and a problem instead.
  if (!Resources::Resolve(path)) {
    problem = "missing material '" + path + "'";
    return nullptr;
  }
  return Load(path);
}
