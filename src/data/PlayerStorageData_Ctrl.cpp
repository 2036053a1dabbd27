#include "data/PlayerStorageData_Ctrl.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"

PlayerStorageData_Ctrl* PlayerStorageData_Ctrl::instance = nullptr;

HOIST_REGISTER_COMPONENT(PlayerStorageData_Ctrl)

void PlayerStorageData_Ctrl::Awake() {
  instance = this;
  levelTable.LoadResource();
}

void PlayerStorageData_Ctrl::OnDestroy() {
  // If a second controller has run Awake since, `instance` points to that one and must survive the
  // end of this one.
  if (instance == this) instance = nullptr;
}

void PlayerStorageData_Ctrl::LoadData() {
  if (!PlayerPrefs::HasKey(kPlayerDataKey)) {
    playerData = PlayerStorageData{};
    return;
  }
  const std::string text = PlayerPrefs::GetString(kPlayerDataKey);
  std::string problem;
  PlayerStorageData loaded;
  switch (PlayerStorageData::FromJson(text, loaded, &problem)) {
    case PlayerStorageData::ReadResult::Ok:
      break;
    case PlayerStorageData::ReadResult::Partial:
      // The readable part is the player's progress; a faulty value keeps its default or is held in its
      // range (the problem says which), and the stored text is kept so the next save loses nothing.
      PlayerPrefs::SetString(kUnreadableKey, text);
      Debug::LogWarning("playerData: " + problem + "; the stored text is kept under " + kUnreadableKey);
      break;
    case PlayerStorageData::ReadResult::Unreadable:
      // Start afresh, but keep what was stored: the next save would otherwise overwrite it for good.
      PlayerPrefs::SetString(kUnreadableKey, text);
      Debug::LogError("playerData: " + problem + "; starting from a fresh record, the stored text is kept under " +
                      kUnreadableKey);
      break;
  }
  playerData = std::move(loaded);
}

void PlayerStorageData_Ctrl::SaveData() { isSave = true; }

void PlayerStorageData_Ctrl::LateUpdate() {
  if (!isSave) return;
  isSave = false;
  PlayerPrefs::SetString(kPlayerDataKey, playerData.ToJson());
  ++writeCount_;
}

FigureStorageData* PlayerStorageData_Ctrl::GetFigureData(int index) {
  // The returned pointer leads into figureDatas, so it must not be kept across LoadData or a
  // change in the list's size.
  if (index < 0 || index >= static_cast<int>(playerData.figureDatas.size())) return nullptr;
  return &playerData.figureDatas[static_cast<size_t>(index)];
}

FigureStorageData* PlayerStorageData_Ctrl::currentFigureData() { return GetFigureData(currentFigureIndex); }

int PlayerStorageData_Ctrl::FigureGetMaxForce(int index) {
  const FigureStorageData* f = GetFigureData(index);
  return levelTable.FigureGetMaxForceByItemIndex(f ? f->itemIndex : 0);
}
