#pragma once
// Scene buttons call a widget's method by naming the widget's object in the call's argument:
// {"call": "Panel_Ctrl.Change", "arg": "/Canvas/Popup/Option"}. A path that names no such widget is
// logged once per call name and does nothing.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace widgets {

void ReportMissingTarget(std::string_view callName, const std::string& path);

template <class T> T* FindOn(const std::string& path, std::string_view callName) {
  GameObject* o = GameObject::Find(path);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) ReportMissingTarget(callName, path);
  return c;
}

template <class T> void CallOn(const std::string& path, std::string_view callName, void (T::*method)()) {
  if (T* c = FindOn<T>(path, callName)) (c->*method)();
}

}  // namespace widgets
