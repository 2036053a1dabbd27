#pragma once
// The game's own look at the screen it shows: what a player would find wrong with the layout, each problem
// naming the element by its path ("/Canvas/Panel/Menu/Mode_Case/Mode_Arrow_Button").
//
// Kinds of problem:
//   "overlap"     two visible controls (buttons, toggles, sliders: the cards, the mode row, the popups'
//                 buttons) whose rectangles overlap; `with` names the second one
//   "covered"     a visible picture drawn over part of a control (a ribbon over a mode button); `with`
//   "underBanner" a control reaching into the strip along the bottom that the banner advert covers
//   "safeArea"    a control or a text reaching into the screen's safe-area insets (notch, home bar)
//   "offScreen"   a text drawn (partly) outside the screen
//   "smallText"   a text drawn smaller than the least readable size (28 canvas units: 28 px at 1080 wide)
//   "spills"      a control's own label drawn wider or taller than the control
//   "straddles"   a control's label drawn half over one of the control's pictures (the level line on the
//                 corner of the item icon): a label sits either on a picture's plate or clear of it
//   "overFigure"  a control in front of an area that must stay clear (the menu's figure); `with` names it
//
// Layers. Only what a tap can reach is checked. An image that covers the whole screen and catches the
// pointer (the popup dimmer, the back dimmer behind the settlement and the revive offer, the front fade
// while it is black) is a layer: every control and text drawn before it is under the layer and out of the
// check, so a popup over its dimmer is not a problem, while the popup's own buttons are checked against each
// other. Controls and texts that are fully transparent (a fade at 0, the give-up button before it shows)
// are not seen and not checked.
#include <string>
#include <vector>

#include "engine/core/JsonFwd.h"

class GameObject;

// A screen area controls must keep clear of, screen pixels (origin bottom-left).
struct ClearArea {
  std::string name;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct LayoutLimits {
  float bannerHeight = 150;   // canvas units covered by the banner along the bottom (0: no banner)
  float safeTop = 0;          // canvas units of the top inset (notch, rounded corners)
  float safeBottom = 0;       // canvas units of the bottom inset (home bar), under the banner
  float leastTextSize = 28;   // canvas units
  std::vector<ClearArea> keepClear;
};

struct LayoutProblem {
  std::string kind;   // see above
  std::string path;   // the element
  std::string with;   // the other element of an overlap or a cover ("" otherwise)
  std::string detail; // numbers, for the reader (canvas units)
};

// The problems of the canvas `canvasRoot` as it is drawn now (its layout refreshed first).
std::vector<LayoutProblem> FindLayoutProblems(GameObject* canvasRoot, const LayoutLimits& limits);
Json LayoutProblemsJson(const std::vector<LayoutProblem>& problems);
