/*
 * Applies one colour to the listed graphics, walking down through nested groups when that is
 * switched on. Null or no longer valid items are skipped, and an item whose nested group is this
 * very group is coloured directly.
 */
#include "ui/widgets/GraphicGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

HOIST_REGISTER_COMPONENT(GraphicGroup)

Text* GraphicGroup::text() {
  if (!_text) _text = GetComponent<Text>();
  return _text;
}

Image* GraphicGroup::image() {
  if (!_image) _image = GetComponent<Image>();
  return _image;
}

void GraphicGroup::SetItemsColor(Color color) {
  std::vector<const GraphicGroup*> visiting;
  SetItemsColor(color, visiting);
}

void GraphicGroup::SetItemsColor(Color color, std::vector<const GraphicGroup*>& visiting) {
  visiting.push_back(this);
  for (Graphic* g : items) {
    if (!g || !g->IsValid()) continue;
    if (includeItemsGraphicGroup) {
      GraphicGroup* nested = g->GetComponent<GraphicGroup>();
      if (nested && nested != this) {
        if (std::find(visiting.begin(), visiting.end(), nested) == visiting.end()) nested->SetItemsColor(color, visiting);
        continue;
      }
    }
    g->color = color;
  }
  // The list holds just the chain of groups being coloured now: a cycle stops, yet a group reached
  // through two separate branches is coloured through both.
  visiting.pop_back();
}

void GraphicGroup::Reset() {
  for (Graphic* g : GetComponentsInChildren<Graphic>(false))
    if (std::find(items.begin(), items.end(), g) == items.end()) items.push_back(g);
}
