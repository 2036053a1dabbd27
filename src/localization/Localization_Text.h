#pragma once
// Marks a UI text whose content comes from the localization table by `id`. At creation it registers with
// Localization_Ctrl::instance and sets its text; the controller sets it again on its first frame. When
// the table has no text for the id, the UI text keeps what the scene gave it.
// Scene field: "id". The Text component is the one on the same object.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Localization_Ctrl;
class Text;

class Localization_Text : public Component {
  HOIST_COMPONENT(Localization_Text)
public:
  std::string id;

  template <class V> void Reflect(V& v) { v("id", id); }

  // Sets the UI text from the table (nothing changes when the id has no text).
  void Init();
  // The UI text on this object, looked up on first use; nullptr when the object has none.
  Text* text();
  // The last text Init put on the UI, "" before any.
  const std::string& shownText() const { return shownText_; }

  void Awake() override;
  void OnDestroy() override;

  // The controller calls this when it goes away before its texts.
  void ForgetController(Localization_Ctrl* ctrl);

private:
  Localization_Ctrl* ctrl_ = nullptr;  // where this text is registered; outlived by it or told by it
  Text* _text = nullptr;
  bool textLookedUp_ = false;
  std::string shownText_;
};
