#pragma once
// A material: a shared record of named float and colour parameters read by the sprite shader model.
//
// The sprite shader model (fixed and small; the renderer draws it with SDL blend passes):
//   base  = texture × vertex colour (the renderer's `color`) × `_Color`            (tint, default white)
//   out   = lerp(base.rgb, `_HighColor`.rgb, `_High`) with base's alpha             (highlight, default 0)
// `_High` is 0..1 (0: no highlight, 1: the sprite's silhouette in `_HighColor`, default white); the alpha of
// `_HighColor` caps the blend (a half-transparent colour tints instead of covering).
// Other parameters are kept and readable but not drawn.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class Material {
public:
  std::string name;

  float GetFloat(std::string_view property) const;  // 0 when absent
  void SetFloat(std::string_view property, float value);
  Color GetColor(std::string_view property) const;  // white when absent
  void SetColor(std::string_view property, Color value);
  bool HasProperty(std::string_view property) const;

  // The two parameters the renderer reads, looked up without searching by name.
  Color tint() const { return tint_; }
  float highlight() const { return high_; }
  Color highlightColor() const { return highColor_; }

  std::vector<std::pair<std::string, float>> floats;
  std::vector<std::pair<std::string, Color>> colors;

  // A material file ({"floats": {"_High": 0}, "colors": {"_Color": "#FFFFFFFF"}}) at a resource path,
  // loaded once per process; a missing or bad file logs once and gives the default material.
  static Material* Load(std::string_view resourcePath);
  static Material* Default();
  static Material* LoadAsset(const std::string& path, std::string& problem);
  const std::string& assetPath() const { return name; }
  std::unique_ptr<Material> Clone() const { return std::make_unique<Material>(*this); }

private:
  void Refresh();
  Color tint_ = Color::white();
  float high_ = 0;
  Color highColor_ = Color::white();
};

HOIST_ASSET_FIELD_KIND(Material)
