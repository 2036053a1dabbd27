#pragma once
// The utility component of the game: the object pool, the timed actions (every delay and animation of the
// game), the run clock and a set of static helpers (curves, geometry, scene look-ups by name, text width,
// colour and time formatting). The scene holds exactly one, on the "GameManager" object; callers reach it
// through Public_Ctrl::Instance().
//
// Timed actions step in the engine's routine phase (after every Update, before every LateUpdate). Each
// takes its first step inside the call that starts it. A named action replaces a running action of the
// same name and kind; an unnamed one ("" name) runs unkeyed and cannot be stopped or replaced.
//
// Clock choice (`State`): 0 scaled frame time (frozen while the time scale is 0); 1 scaled, but unscaled
// while the time scale is 0; 2 unscaled; anything else: the clock never advances (runs until stopped).
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "util/CsvData.h"
#include "util/Events.h"
#include "util/ToDoType.h"

class Camera;
class FontMetrics;
class GameObject;
struct PathDataGroup;
struct StringIntGroup;
class Text;
class Transform;

enum class ScreenModel : int32_t { Normal = 0, Long = 1, Short = 2 };

// A step of a routine started with StartIE: returns true to go on, false when done.
using IERoutine = std::function<bool()>;

class Public_Ctrl : public Component {
  HOIST_COMPONENT(Public_Ctrl)

public:
  // ---- the one component ----
  static Public_Ctrl* _Instance;
  static Public_Ctrl* Instance() { return _Instance; }

  // Seconds of scaled frame time since the component started counting (added in its Update).
  static float runTime;
  // Listener of Event(Type, Signs).
  static StringsEvent stringsEvent;

  // A running keyed action: the engine routine and the flag that silences a stopped one at once.
  struct IEEntry {
    RoutineHandle handle;
    std::shared_ptr<bool> stopped;
  };
  // Running named actions by key (Name + kind suffix, or the StartIE name itself). Emptied when the
  // component is created, so handles of an earlier scene never leak into this one.
  static std::unordered_map<std::string, IEEntry> IEPool;

  // The object pool: class name -> group name -> objects in insertion order (kept by instance id, so an
  // object destroyed by other code is recognised as gone instead of being handed out).
  std::map<std::string, std::map<std::string, std::vector<int>, std::less<>>, std::less<>> Pool;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- timed actions ----
  // Calls `Function` once the summed frame times (clock `State`) reach `time`; at once when time <= 0.
  // Key: Name + "WaitTimeToDo".
  void WaitTimeToDo(float time, int State, const std::string& Name, VoidEvent Function);
  // Calls `Function(remaining)` every step, from exactly `time` (inside this call) down to exactly 0,
  // then `endFunction` in that last step. Progress = 1 - remaining / time. Key: Name + "KeepTimeToDo".
  void KeepTimeDoing(float time, int State, const std::string& Name, FloatEvent Function,
                     VoidEvent endFunction = nullptr);
  // Calls `boolFunction(true)` every step while it returns true. Key: Name + "KeepTrueToDo".
  void KeepTrueDoing(const std::string& Name, BoolEvent boolFunction);
  // Starts `routine` under the key `Name`, replacing (stopping) a routine held there.
  void StartIE(const std::string& Name, IERoutine routine);
  // Stops the action of one kind: key Name + the kind's suffix (Name alone for None). The entry stays
  // in IEPool until a new start under the key replaces it or StopIE(Name) removes it.
  void StopIE(const std::string& Name, ToDoType type);
  // Stops and removes the keys Name, Name+"WaitTimeToDo", Name+"KeepTimeToDo", Name+"KeepTrueToDo".
  void StopIE(const std::string& Name);
  // Ends every WaitTimeToDo and KeepTimeDoing on the game's scaled clock (State 0) that runs now, named
  // or not, without their end calls: what a game left half-way had still planned (a lifting show, the
  // next round, a payout) never happens. Actions on the pausable or real clock (screens, popups, toasts)
  // go on.
  static void StopGameTimeActions() { ++gameTimeEpoch; }
  static inline uint64_t gameTimeEpoch = 0;
  // The key suffix of a kind ("" for None and unknown values).
  static std::string_view KeySuffix(ToDoType type);
  // The frame time of a clock choice (see the header comment).
  static float ClockDelta(int State);

  // Invokes stringsEvent.
  static void Event(const std::string& Type, const std::vector<std::string>& Signs);

  // ---- object pool (static; work on Instance()'s Pool, do nothing without it) ----
  static void AddPool(const std::string& ClassName, const std::string& GroupName, GameObject* Object);
  // The first object of the group whose own active flag is off; nullptr when none is free.
  static GameObject* GetPool(std::string_view ClassName, std::string_view GroupName);
  // A free object of the group, or a new copy of `Object` registered in it, placed under `Parent` at the
  // world `Position`, with the template's local scale (or Size × (1,1,1) when Size > 0), activated.
  static GameObject* Create(const std::string& ClassName, const std::string& GroupName, GameObject* Object,
                            Transform* Parent, Vector3 Position, float Size);
  static void HideClass(std::string_view ClassName);
  static void HideGroup(std::string_view ClassName, std::string_view GroupName);
  static void DestroyClass(std::string_view ClassName);
  static void DestroyGroup(std::string_view ClassName, std::string_view GroupName);
  // Objects currently registered under the pair (destroyed ones excluded).
  static std::vector<GameObject*> PoolObjects(std::string_view ClassName, std::string_view GroupName);

  // ---- identifiers ----
  // "<UTC seconds + differ>_" followed by 3 to 6 random characters; never the same twice until cleared.
  static std::string RandomID(int differ);
  static void ClearRandomIDHash();
  static std::unordered_set<std::string>& idHashSet();

  // ---- curves and geometry ----
  static float SinFunctionGetY(float X, float intX, float initY, float palstance, float lengthY);
  static float QuadraticFunctionGetY(float X, float TopValue, float XRightValue);
  static float LinearFunctionGetY(float x, float k, float b);
  static Vector3 GetPoont(Vector3 point, Vector3 startPoint, Vector3 endPoint);
  static int JudgePointNearLineDirection(Vector3 point, Vector3 startPoint, Vector3 endPoint);
  static float GetAngle(Vector3 from, Vector3 to, Vector3 up);
  static float GetAngle_360(Vector3 from_, Vector3 to_);
  static Vector3 GetRandomPos(float minDistance, float maxDistance, bool is3D);
  // The launch velocity that carries a body at `bodyPos` to `endPos` under `gravityY` (negative: down)
  // at the elevation `angles` (degrees), turned by the body's rotation `bodyEulerDegrees`. False (and
  // `velocity` untouched) when no such throw exists.
  static bool PlayPhysicsParabolic(Vector3 bodyPos, Vector3 bodyEulerDegrees, Vector3 endPos, float angles,
                                   float gravityY, Vector3& velocity);
  static bool JudgeInTheCamera(const Camera* camera, Vector3 worldPoint, float rangeDiffer);
  static bool JudgeInTheCamera(const Camera* camera, const GameObject* object, float rangeDiffer);
  // Short when width / height > 0.7, Normal when > 0.54, Long otherwise (the ratio is logged).
  static ScreenModel screenModel();
  static ScreenModel ScreenModelByRatio(float ratio);

  // ---- scene-tree look-ups by name ----
  // First object depth-first over `root` and its descendants (inactive ones too) named ChildName and,
  // when FatherName is given (non-empty), with an object of that name among itself and its ancestors.
  static GameObject* GetChild(GameObject* root, std::string_view ChildName, std::string_view FatherName = {});
  template <class T>
  static T* GetChild(GameObject* root, std::string_view ChildName, std::string_view FatherName = {});
  static GameObject* OpenOnceChild(GameObject* parent, std::string_view Name, bool isCloseOther);
  static GameObject* OpenOnlyChilds(GameObject* parent, const std::vector<std::string>& Names);
  static void CloseChild(GameObject* parent, const std::vector<std::string>& Names);
  template <class T> static std::vector<T> ArrayToList(const std::vector<T>& array) { return array; }

  // ---- text, colour and time ----
  // Width in pixels of the text's content in its font at its size: "<...>" tags skipped, advances summed.
  static float GetTextWidth(const Text* text);
  static float GetTextWidth(const Text* text, FontMetrics& metrics);
  static std::string ColorToHex(Color color);
  static Color HexToColor(std::string_view hex);
  static std::string GetTimeStamp();
  static std::string GetLocalTimeStamp();
  static std::string GetTimeStampByTime(int year, int mouth, int day, int hour, int minute, int second);
  static std::string IntToMS(int time, const std::string& symbol);
  static std::string IntToHMS(int time, const std::string& symbol);
  static std::string GetRateInStringIntGroup(const StringIntGroup& group);

  // ---- tables (CsvData) ----
  static CsvRows AnalysisCSVData(std::string_view content, int startLine);
  static CsvRows LoadCSVData(std::string_view resPath, int startLine);

  // ---- encrypted text files (the music-score file): EncryptedText's functions of the same names ----
  static bool SaveDataToPath(std::string_view data, const std::string& path, std::string_view prefix,
                             std::string_view key);
  static std::optional<std::string> LoadStringByTargetPath(const std::string& Path);
  static std::optional<std::string> DecryptData(std::optional<std::string_view> data, std::string_view prefix,
                                                std::string_view key);
  static std::optional<std::string> EncryptMD5(std::string_view data, std::string_view Key_64, std::string_view Iv_64);
  static std::optional<std::string> DecryptMD5(std::string_view data, std::string_view Key_64, std::string_view Iv_64);
  static std::optional<std::string> Encrypt(std::string_view encryptKey, std::string_view str);
  static std::optional<std::string> Decrypt(std::string_view encryptKey, std::string_view str);
  static std::string FormatJson(std::string_view jsonStr);
  // The entries of the folder `name` (file name, full path, extension), skipping the ignored extensions.
  static PathDataGroup GetPathDataGroupByPath(const std::string& name, const std::vector<std::string>& ignoreExtension);

private:
  // Starts a step function under `key` (or unkeyed when key is empty) and returns nothing: the key is
  // released by the routine itself when it ends while still the holder of the key.
  void StartKeyed(const std::string& key, bool keyed, std::function<bool(const bool& stopped)> step);
  void StopEntry(IEEntry& entry);
};

// Quadratic Bézier curves.
struct Bezier {
  // t clamped to [0, 1].
  static Vector3 GetTriangleBezierByT(Vector3 begin, Vector3 handle, Vector3 end, float t);
};

template <class T>
T* Public_Ctrl::GetChild(GameObject* root, std::string_view ChildName, std::string_view FatherName) {
  GameObject* go = GetChild(root, ChildName, FatherName);
  return go ? go->GetComponent<T>() : nullptr;
}
