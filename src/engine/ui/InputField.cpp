/*
 * Keeps one line of UTF-8 text, edits it from the frame's keyboard input while focused, and
 * mirrors it into a text component and a placeholder. Text from code, typing and scene data passes
 * through Filter before it is shown. SetText, Type and Backspace then go through Changed, which
 * refreshes the display before listeners hear the new value. Focus comes from a click, a selection
 * or a direct call, and every way of losing it ends in DeactivateInputField, which raises
 * onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

HOIST_REGISTER_COMPONENT(InputField)

namespace {
// Length in bytes of the UTF-8 sequence starting with `lead` (1 for a stray byte, so nothing loops).
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  // Counting the bytes that are not continuations counts characters: a two-byte accented letter
  // adds 1.
  for (unsigned char c : s) n += !IsContinuation(c);
  return n;
}
}  // namespace

std::string InputField::Filter(std::string_view current, std::string_view more) const {
  std::string out(current);
  size_t count = CodePoints(out);
  size_t i = 0;
  while (i < more.size()) {
    size_t len = SequenceLength(static_cast<unsigned char>(more[i]));
    // A sequence cut short or malformed is dropped rather than stored half.
    bool whole = i + len <= more.size();
    for (size_t k = 1; whole && k < len; ++k) whole = IsContinuation(static_cast<unsigned char>(more[i + k]));
    std::string_view ch = more.substr(i, whole ? len : 1);
    i += whole ? len : 1;
    // A bad sequence advances by a single byte, so reading picks up again at the next valid lead
    // byte.
    if (!whole || (ch.size() == 1 && static_cast<unsigned char>(ch[0]) >= 0x80)) continue;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    // A multi-byte character becomes '\0' here, which fails the digit, minus and point tests, so
    // numeric fields reject it.
    char c = ch.size() == 1 ? ch[0] : '\0';
    if (c == '\n' || c == '\r') continue;  // one line
    if (contentType != InputContentType::Standard) {
      bool digit = c >= '0' && c <= '9';
      // Both tests look at what has been accepted so far: "-1.5.2" in a decimal field becomes
      // "-1.52", and "12-3" becomes "123".
      bool minus = c == '-' && out.empty();
      bool point = contentType == InputContentType::DecimalNumber && c == '.' && out.find('.') == std::string::npos;
      if (!digit && !minus && !point) continue;
    }
    out.append(ch);
    ++count;
  }
  return out;
}

void InputField::Changed(bool notify) {
  Show();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  text_ = Filter("", text);
  Show();
}

void InputField::SetText(std::string_view text) {
  std::string next = Filter("", text);
  // The comparison uses the filtered text, so input that filters down to the current value raises
  // no event.
  if (next == text_) {
    Show();
    return;
  }
  text_ = std::move(next);
  Changed(true);
}

void InputField::Type(std::string_view utf8) {
  if (readOnly || utf8.empty()) return;
  std::string next = Filter(text_, utf8);
  if (next == text_) return;
  text_ = std::move(next);
  Changed(true);
}

void InputField::Backspace() {
  if (readOnly || text_.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a whole character goes. For bytes 61
  // C3 A9, `end` moves from 2 to 1 and 61 remains.
  size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.erase(end);
  Changed(true);
}

void InputField::Show() {
  // Compares with the text last pushed, to avoid rewriting the component on each call. shownOnce_
  // forces the first push even when both strings are empty.
  if (textComponent && textComponent->IsValid() && (!shownOnce_ || shown_ != text_)) {
    textComponent->text = text_;
    shown_ = text_;
    shownOnce_ = true;
  }
  if (placeholder && placeholder->IsValid()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (EventSystem* es = EventSystem::current()) {
    es->SetSelectedGameObject(gameObject());
  }
  // Set here as well as in OnSelect, so the field takes typing even when there is no current
  // EventSystem.
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection is dropped: if that leads to OnDeselect, the nested call returns
  // at the guard above and onEndEdit is raised once.
  focused_ = false;
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
    es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() {
  if (isActiveAndEnabled() && IsInteractable()) focused_ = true;
}
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Reflect writes text_ directly, so loaded text meets the content type and limit here, without a
  // change event.
  text_ = Filter("", text_);
  Show();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // Typed text is taken before the ending keys are checked, so characters arriving in the same
  // frame as Return are part of what onEndEdit reports.
  const std::string& typed = Input::inputString();
  if (!typed.empty()) Type(typed);
  if (Input::GetKeyDown("Backspace")) Backspace();
  if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter") || Input::GetKeyDown("Escape"))
    DeactivateInputField();
}
