#pragma once
// The menu's mode row: one control per playable mode. A control switches the game manager to its mode,
// prepares the game (GameManager::InitGame) and starts it, as the start control does for the current mode.
//
// Adding a mode is one entry in prefabs/menu_modes.json: a copy of prefabs/ui/mode_button.json whose
// ModeButton_Ctrl names the mode type, the localization id of its label and its icon. The row lays its
// controls out side by side, centred, and hides the controls whose mode the scene does not have.
//
// The host's `--mode NAME` presses the control of that mode (mode type without trailing blanks) the
// first time the menu is up with the game idle; a name the scene has no mode for logs "找不到模式" and
// the menu stays.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class Image;
class Localization_Text;
class Sprite;

class ModeButton_Ctrl : public Component {
  HOIST_COMPONENT(ModeButton_Ctrl)
public:
  std::string modeType;               // exactly as the mode spells it ("WheelSurf " keeps its blank)
  std::string labelId;                // localization id of the label ("Mode_Rhythm_0")
  Sprite* icon = nullptr;
  Localization_Text* label = nullptr; // the label text's localization (in the button prefab)
  Image* iconImage = nullptr;         // where the icon is drawn (in the button prefab)

  template <class V> void Reflect(V& v) {
    v("modeType", modeType);
    v("labelId", labelId);
    v("icon", icon);
    v("label", label);
    v("iconImage", iconImage);
  }

  // The mode type without trailing blanks: the name `--mode` uses.
  std::string shortName() const;

  void Awake() override;
};

class ModeRow_Ctrl : public Component {
  HOIST_COMPONENT(ModeRow_Ctrl)
public:
  float spacing = 24;  // canvas units between two controls

  template <class V> void Reflect(V& v) { v("spacing", spacing); }

  // Switches to `modeType`, prepares and starts the game. Only from the idle menu; false (nothing
  // changes) when the game is not idle or the scene has no such mode ("找不到模式" is logged).
  static bool StartMode(const std::string& modeType);

  // The controls in row order, shown or not.
  std::vector<ModeButton_Ctrl*> entries() const;
  ModeButton_Ctrl* Entry(const std::string& shortName) const;
  // Hides the controls of absent modes and lays the others out.
  void Arrange();

  void Awake() override;
  void Start() override;
  void Update() override;

private:
  std::string pendingMode_;  // the host's --mode, until it has acted
};
