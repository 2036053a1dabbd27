#pragma once
// Steps the number in a text field up or down by `additiveNumb` (the score editor's spinner buttons).
// Buttons reach it by path: {"call": "InputFieldNumb_Ctrl.AddNumb", "arg": "/Canvas/.../Bpm_Field"}.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

class InputField;

class InputFieldNumb_Ctrl : public Component {
  HOIST_COMPONENT(InputFieldNumb_Ctrl)
public:
  InputField* inputField = nullptr;
  float additiveNumb = 1;

  template <class V> void Reflect(V& v) {
    v("inputField", inputField);
    v("additiveNumb", additiveNumb);
  }

  void AddNumb();
  void SubtractNumb();
  // Authoring: the field on the same object.
  void Reset();

  // A decimal number with '.' as the point (leading and trailing blanks allowed), or none.
  static std::optional<float> ParseNumber(std::string_view text);
  // Up to 7 significant digits, no trailing zeros: 3.5, -1, 0.1, 1e+07.
  static std::string FormatNumber(float value);

private:
  void Step(float delta);
};
