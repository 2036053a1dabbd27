#pragma once
// The level and price table: four lists read from the text resource "Data/Prefab_Data", and the
// look-ups that the economy, the force bar and the menu use. A list that is empty (no resource, or a
// column without numbers) falls back to a closed formula, computed in single-precision floats.
//
// API (PlayerStorageData_Ctrl forwards its look-ups of the same names here):
//   LevelTable table; table.LoadResource();           // reads "Data/Prefab_Data"; silent when absent
//   table.Load(text, "Data/Prefab_Data");             // the same from a text already in memory
//   table.LevelNeedExp(level)                         // experience to complete a level
//   table.GetPlayerMoneyGainByLevel(level)            // base money a game pays at a figure level
//   table.GetArrowShopPriceByLevel(level)             // price of raising the held item from a level
//   table.GetExpPriceByLevel(level)                   // price of a lump of experience
//   table.GetForceByLevel(level)                      // force of the held item at a level
//   table.GetExpByLevel(level)                        // experience granted by one purchase
//   table.FigureGetMaxForceByItemIndex(itemIndex)     // FigureGetMaxForce(index) is this with the
//                                                     // itemIndex of figure record `index`
// Look-ups clamp the level into the list (levels past the end repeat the last entry, negative levels
// give the first). Results saturate at the int range instead of overflowing.
#include <string_view>
#include <vector>

struct LevelTable {
  std::vector<int> playerNeedExpList;   // column 0
  std::vector<int> playerGetMoneyList;  // column 1
  std::vector<int> itemNeedMoneyList;   // column 2
  std::vector<int> itemExpList;         // column 3

  // Appends the columns of a table text (header line first). A cell of columns 0-3 that is not a
  // decimal int stops the load there with one log line naming `where`, the line and the column; values
  // read before it stay. Returns false when it stopped early.
  bool Load(std::string_view text, std::string_view where);
  // Load of the resource "Data/Prefab_Data"; a missing resource leaves every list empty, silently.
  bool LoadResource();

  int LevelNeedExp(int level) const;
  int GetPlayerMoneyGainByLevel(int level) const;
  int GetArrowShopPriceByLevel(int level) const;
  int GetExpPriceByLevel(int level) const;
  int GetForceByLevel(int level) const;
  int GetExpByLevel(int level) const;
  int FigureGetMaxForceByItemIndex(int itemIndex) const { return GetForceByLevel(itemIndex); }
};
