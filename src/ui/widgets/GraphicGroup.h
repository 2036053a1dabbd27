#pragma once
// Colours a list of graphics at once (a button's face, icon and label when it greys out). With
// `includeItemsGraphicGroup`, an item that carries a group of its own is coloured through that group, so
// groups nest.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

class Graphic;
class Image;
class Text;

class GraphicGroup : public Component {
  HOIST_COMPONENT(GraphicGroup)
public:
  Text* _text = nullptr;    // the text on the same object, looked up on first use
  Image* _image = nullptr;  // the image on the same object, looked up on first use
  std::vector<Graphic*> items;
  bool includeItemsGraphicGroup = false;

  template <class V> void Reflect(V& v) {
    v("items", items);
    v("includeItemsGraphicGroup", includeItemsGraphicGroup);
  }

  Text* text();
  Image* image();
  void SetItemsColor(Color color);
  // Authoring: adds every active graphic of the subtree (its own object included) not yet listed.
  void Reset();

private:
  // Guards against two groups listing each other: a colour pass never enters a group twice.
  void SetItemsColor(Color color, std::vector<const GraphicGroup*>& visiting);
};
