/*
 * Keeps named animation curves in a list and finds one by an exact name scan in list order, so the
 * first of two equal names wins.
 */
#pragma once
// Authored easing curves by name ("FastToSlow").
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"

struct CurvePack {
  std::string Name;
  AnimationCurve curve;
  template <class V> void Reflect(V& v) {
    v("Name", Name);
    v("curve", curve);
  }
};

struct CurveGroup {
  std::vector<CurvePack> curvePacks;

  // The pointer aims into the vector, so growing the list can invalidate it.
  CurvePack* GetCurvePack(std::string_view name) {
    for (auto& p : curvePacks)
      if (p.Name == name) return &p;
    return nullptr;
  }
  AnimationCurve* Get(std::string_view name) {
    CurvePack* p = GetCurvePack(name);
    return p ? &p->curve : nullptr;
  }
  AnimationCurve* operator[](std::string_view name) { return Get(name); }
  template <class V> void Reflect(V& v) { v("curvePacks", curvePacks); }
};
