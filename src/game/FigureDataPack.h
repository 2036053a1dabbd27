#pragma once
// One figure on the stage, in roster order inside GameManager::figureDataPacks.
#include <string>

#include "data/PlayerStorageData.h"
#include "engine/core/Math.h"
#include "data/FigureSkin.h"

class Figure_Ctrl_0;
class Unit_Base;

struct FigureDataPack {
  std::string name;                     // key of the saved record, the item ladder and the skin bodies' pool class
  Vector3 cameraPosDiffer;              // camera offset from the figure
  float cameraPosDifferMultiple = 1;    // set to the worn skin's scale factor
  Figure_Ctrl_0* figure_Ctrl = nullptr; // the figure's controller
  FigureStorageData figureStorage;      // scene template: name, skinGroupName, hideLevel
  FigureSkinPack* figureSkinPack = nullptr;  // the skin worn now (inside GameData_Ctrl's table); run time only
  Unit_Base* currentItem = nullptr;     // the held item; run time only

  Vector3 realCameraPosDiffer() const { return cameraPosDiffer * cameraPosDifferMultiple; }

  template <class V> void Reflect(V& v) {
    v("name", name);
    v("cameraPosDiffer", cameraPosDiffer);
    v("cameraPosDifferMultiple", cameraPosDifferMultiple);
    v("figure_Ctrl", figure_Ctrl);
    v("figureStorage", figureStorage);
  }
};
