#pragma once
// Owner of the player record and the level table. Must be created before the game manager, which loads
// the record through it in its own creation step.
//
// The record is stored as one compact JSON text under the preference key "playerData". Saving is
// deferred: SaveData() only raises a flag, and LateUpdate writes the record once in a frame that asked.
// A stored text that cannot be read as a record is kept under "playerData.unreadable" (one log line)
// before the fresh record that replaces it is saved over "playerData".
#include <string>
#include <vector>

#include "data/LevelTable.h"
#include "data/PlayerStorageData.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "util/Events.h"

class PlayerStorageData_Ctrl : public Component {
  HOIST_COMPONENT(PlayerStorageData_Ctrl)

public:
  static constexpr const char* kPlayerDataKey = "playerData";
  static constexpr const char* kUnreadableKey = "playerData.unreadable";

  static PlayerStorageData_Ctrl* instance;

  PlayerStorageData playerData;   // the record in memory
  int viceExp = 0;                // shadow experience shown during a game; not stored
  int currentFigureIndex = 0;     // index into figureDatas and the scene's figures; not stored
  ObjectsEvent changeExpEvent;    // declared; nothing sets or invokes it
  LevelTable levelTable;          // playerNeedExpList, playerGetMoneyList, itemNeedMoneyList, itemExpList
  bool isTossModeBeFinish = false;   // scene: a won force-bar game chains into the toss game
  bool isHeaveTeach = false;         // scene: the tutorial game is offered
  bool isAutoArrowHaveRivive = true; // the AutoArrow mode may offer a revive
  bool isTossUpHaveRivive = true;    // the TossUp mode may offer a revive

  template <class V> void Reflect(V& v) {
    v("isTossModeBeFinish", isTossModeBeFinish);
    v("isHeaveTeach", isHeaveTeach);
    v("isAutoArrowHaveRivive", isAutoArrowHaveRivive);
    v("isTossUpHaveRivive", isTossUpHaveRivive);
  }

  void Awake() override;       // instance = this; reads the level table
  void LateUpdate() override;  // the deferred write
  void OnDestroy() override;

  // Reads the stored record (a fresh one when nothing usable is stored).
  void LoadData();
  // Requests a write after this frame's updates; any number of requests make one write.
  void SaveData();
  bool saveRequested() const { return isSave; }
  // Number of records written since creation (each one a serialisation and one store write).
  int writeCount() const { return writeCount_; }

  // The record of the current figure / of figure `index`; nullptr when there is no such record.
  FigureStorageData* currentFigureData();
  FigureStorageData* GetFigureData(int index);

  // ---- the level and price table ----
  const std::vector<int>& playerNeedExpList() const { return levelTable.playerNeedExpList; }
  const std::vector<int>& playerGetMoneyList() const { return levelTable.playerGetMoneyList; }
  const std::vector<int>& itemNeedMoneyList() const { return levelTable.itemNeedMoneyList; }
  const std::vector<int>& itemExpList() const { return levelTable.itemExpList; }
  int LevelNeedExp(int level) const { return levelTable.LevelNeedExp(level); }
  int GetExpByLevel(int level) const { return levelTable.GetExpByLevel(level); }
  int GetForceByLevel(int level) const { return levelTable.GetForceByLevel(level); }
  int GetPlayerMoneyGainByLevel(int level) const { return levelTable.GetPlayerMoneyGainByLevel(level); }
  int GetArrowShopPriceByLevel(int level) const { return levelTable.GetArrowShopPriceByLevel(level); }
  int GetExpPriceByLevel(int level) const { return levelTable.GetExpPriceByLevel(level); }
  // Force of the held item of figure `index` (its itemIndex); the force of item level 0 without a record.
  int FigureGetMaxForce(int index);
  int currentFigureForce() { return FigureGetMaxForce(currentFigureIndex); }

private:
  bool isSave = false;
  int writeCount_ = 0;
};
