#pragma once
// A one-line text field. A click gives it the keyboard (it becomes the EventSystem's selected object);
// typed text goes in at the end, Backspace takes the last character out, Return (or Escape, or a press
// anywhere else) ends the edit and reports the text through onEndEdit. Every change of the text goes to
// onValueChanged. `textComponent` shows the text; `placeholder` shows while the text is empty.
//
// An IntegerNumber field takes digits and a leading minus; DecimalNumber also one decimal point.
// `characterLimit` counts characters (UTF-8 code points), 0 for no limit. Text set from code obeys the
// content type and the limit as typing does: what does not fit is dropped.
#include <string>
#include <string_view>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

class Text;

enum class InputContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2 };
HOIST_ENUM(InputContentType, Standard, IntegerNumber, DecimalNumber)

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
  HOIST_COMPONENT(InputField)
public:
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  InputContentType contentType = InputContentType::Standard;
  int characterLimit = 0;
  bool readOnly = false;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  template <class V> void Reflect(V& v) {
    Selectable::Reflect(v);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("contentType", contentType);
    v("characterLimit", characterLimit);
    v("readOnly", readOnly);
    v("text", text_);
    v("onValueChanged", onValueChanged);
    v("onEndEdit", onEndEdit);
  }

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);               // reports a change through onValueChanged
  void SetTextWithoutNotify(std::string_view text);
  bool isFocused() const { return focused_; }
  // Starts and ends an edit from code (as a click and Return would).
  void ActivateInputField();
  void DeactivateInputField();

  // Types `utf8` as the keyboard would (what Update does with the frame's typed text).
  void Type(std::string_view utf8);
  void Backspace();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  // `text_` with `more` appended, as far as the content type and the limit allow.
  std::string Filter(std::string_view current, std::string_view more) const;
  void Changed(bool notify);
  void Show();

  std::string text_;
  std::string shown_;
  bool focused_ = false;
  bool shownOnce_ = false;
};
