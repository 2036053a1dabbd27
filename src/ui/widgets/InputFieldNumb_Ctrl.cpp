/*
 * Reads the field's text as a number, adds or subtracts the step and writes the result back as
 * text. The number is kept nowhere else, so each press starts from what the field shows, typed
 * edits included. AddNumb and SubtractNumb both go through Step, differing in sign, and are bound
 * by name for buttons.
 */
#include "ui/widgets/InputFieldNumb_Ctrl.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/ui/InputField.h"
#include "ui/widgets/WidgetBinding.h"

HOIST_REGISTER_COMPONENT(InputFieldNumb_Ctrl)

std::optional<float> InputFieldNumb_Ctrl::ParseNumber(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // "+5" is read as "5"; a lone "+" ends up empty and gives none.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0;
  if (!hoist::ParseFloating(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string InputFieldNumb_Ctrl::FormatNumber(float value) {
  // Negative zero compares equal to 0, so this assignment replaces it with plain zero.
  if (value == 0) value = 0;  // no "-0"
  char buf[32];
  // Seven digits hide float rounding: 0.1 + 0.2 is stored as about 0.30000001 and prints as "0.3".
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

void InputFieldNumb_Ctrl::Step(float delta) {
  if (!inputField) return;
  const std::optional<float> value = ParseNumber(inputField->text());
  if (!value) {
    // Not a number: the field keeps what the player typed rather than turning into something else.
    Debug::LogWarning("InputFieldNumb_Ctrl: \"" + inputField->text() + "\" is not a number");
    return;
  }
  inputField->SetText(FormatNumber(*value + delta));
}

void InputFieldNumb_Ctrl::AddNumb() { Step(additiveNumb); }
void InputFieldNumb_Ctrl::SubtractNumb() { Step(-additiveNumb); }
void InputFieldNumb_Ctrl::Reset() { inputField = GetComponent<InputField>(); }

HOIST_BINDABLE("InputFieldNumb_Ctrl.AddNumb", [](const std::string& path) {
  widgets::CallOn<InputFieldNumb_Ctrl>(path, "InputFieldNumb_Ctrl.AddNumb", &InputFieldNumb_Ctrl::AddNumb);
});
HOIST_BINDABLE("InputFieldNumb_Ctrl.SubtractNumb", [](const std::string& path) {
  widgets::CallOn<InputFieldNumb_Ctrl>(path, "InputFieldNumb_Ctrl.SubtractNumb", &InputFieldNumb_Ctrl::SubtractNumb);
});
