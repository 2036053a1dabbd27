/*
 * Applies the "on" or "off" pack to a text component resolved on first use.
 */
#include "ui/widgets/Switch_Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

HOIST_REGISTER_COMPONENT(Switch_Text)

Text* Switch_Text::text() {
  if (!_Text && !lookedUp_) {
    lookedUp_ = true;
    _Text = GetComponent<Text>();
  }
  return _Text;
}

void Switch_Text::Switch(bool onOff) {
  const SwitchTextDataPack& d = onOff ? onTextData : offTextData;
  Text* target = text();
  if (!target) return;
  // Text and colour are tested separately, so a state may change just one of them.
  if (!d.text.empty()) target->text = d.text;
  if (d.SetsColor()) target->color = d.color;
}
