#pragma once
// UiManager: the one component that owns the game's UI canvas.
//
// It switches the full-screen panels ("Panel" group: "Menu", "Game", "Public", "Settlement", "Revive"),
// runs the popup queue with its dimmer ("Popup" group, dimmer "Black_Image"), drives the back dimmer and
// the front fade, shows the two option switches and plays button sounds; the HUD (money box, level,
// experience bar, stage points, fly images), the figure cards, the mode instruments and the settlement and
// revive screens are operations of this class too. Everything is found by name through
// `sundries.objectTeam` and the descendant look-up; the names are the contract with the authored canvas
// (assets/prefabs/canvas.json).
//
// Files: UiManager.cpp (creation, panels, popups, covers, options), UiManager_Hud.cpp (money, level,
// experience, stage points, fly images), UiManager_FigureMenu.cpp (figure cards), the mode instruments one
// file each: UiManager_ForceHud.cpp (the force bar and the half-circle gauge of Arrow and AutoArrow),
// UiManager_WheelHud.cpp (the wheel, its spin and back controls, pointer tick, experience gain),
// UiManager_TossUpHud.cpp (the TossUp energy and record markers), UiManager_RhythmHud.cpp (the rhythm
// case); UiManager_ModeHud.cpp (what the modes share: the instruments' fade, speed line, rainbow, guide
// hands), UiManager_Settlement.cpp (settlement and revive), UiManager_Bindings.cpp (the option buttons'
// calls on the game controller).
//
// Handler cache: most HUD operations look their elements up once, keep them in a handler stored in
// `events` under the operation's name, and hand every call's arguments to that handler as boxed values
// (RunHandler, boxing each argument as a pointer to it). An element the canvas lacks is logged once,
// naming the element and the operation, and
// the operation then does nothing.
//
// The mode instruments keep typed parts instead: one small struct of pointers per instrument (ForceBarParts,
// GaugeParts, WheelParts, TossUpParts, ModeEffectParts), each part found by name the first time an
// operation needs it and kept from then on. A part the canvas lacks is logged once per operation, looked up
// again on the next call, and the operation does nothing meanwhile.
//
// Positions handed to and from the HUD are canvas units: screen pixels × canvasRate().
// Durations are seconds of scaled time unless noted; a duration of 0 means at once.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "data/Sundries.h"
#include "util/Events.h"
#include "data/CurveGroup.h"
#include "ui/CanvasBox.h"
#include "ui/DescendantCache.h"
#include "ui/LayoutCheck.h"

class GameObject;
class Image;
class RectTransform;
class Transform;
class Text;
class Graphic;
class Sprite;
class Button;
class CanvasScaler;
struct StagePack;
struct WheelStage;
struct RhythmPack_0;
class CircleRhythm_0_Ctrl;
enum class RhythmJudge : int;
enum class ScreenModel : int32_t;
enum class LanguageType : int32_t;

class UiManager : public Component {
  HOIST_COMPONENT(UiManager)
public:
  static UiManager* instance;

  // ---- authored and run-time state, in declaration order ----
  CurveGroup curveGroup;                 // easing curves by name; holds "FastToSlow"
  Sundries sundries;                     // objectTeam (panels, popups, scene UI), spriteTeam, voiceTeam, colorGroup
  std::vector<std::string> popupNameList;  // the popup queue; entry 0 is the popup on screen
  std::vector<RectTransform*> stagePoints;  // experience stage points, left to right
  std::map<std::string, ObjectsEvent> events;  // the handler cache, keyed by operation
  int32_t expStageIndex = 0;             // number of lit experience stage points
  std::vector<RectTransform*> topUis;    // anchored to the top edge; moved down 80 on tall screens
  std::vector<RectTransform*> downUis;   // anchored to the bottom edge; moved up 80 on tall screens
  Image* backBlack_Image = nullptr;      // the back dimmer, behind panels such as the settlement
  Image* frontBlack_Image = nullptr;     // the front fade, over everything
  RectTransform* canvasTransform = nullptr;  // the canvas's own rectangle, cached on first use
  int32_t currentFigureData_CaseIndex = -1;  // figure card on screen; -1 before the first switch
  float normalScaleFector = 1;           // carried; the canvas scale is screen width / 1080 on every screen
  float padScaleFector = 1.08f;          // carried
  CanvasScaler* _canvasScaler = nullptr;  // cached on first use

  template <class V> void Reflect(V& v) {
    v("curveGroup", curveGroup);
    v("sundries", sundries);
    v("topUis", topUis);
    v("downUis", downUis);
    v("backBlack_Image", backBlack_Image);
    v("frontBlack_Image", frontBlack_Image);
    v("normalScaleFector", normalScaleFector);
    v("padScaleFector", padScaleFector);
  }

  // ---- read-only properties ----
  float screenRate() const;          // screen width / height, pixels
  CanvasScaler* canvasScaler();      // the scaler on the same object, looked up once
  Vector2 canvasSize();              // the canvas rectangle's size, canvas units
  Vector2 canvasRate();              // (canvas width / screen width, canvas height / screen height)

  // ---- lifecycle ----
  void Awake() override;   // instance, tall-screen offsets, canvas scale = screen width / 1080
  // On tall screens (Long) moves `topUis` down and `downUis` up by 80 canvas units; other models keep them.
  void ShiftEdgeRows(ScreenModel model);
  // Places the tutorial's hands and instruction lines clear of the banner, the tap hand on the gauge.
  void LayOutGuides();
  static constexpr float kBannerHeight = 150;  // canvas units the banner advert covers along the bottom

  // ---- the screen's shape (UiManager_Layout.cpp) ----
  // Lays the screens out for the canvas's height and the safe area: the edge rows move in by the insets,
  // then the menu, the settlement and the revive offer are anchored clear of each other, the banner and
  // the insets. Starts from the authored positions each time, so it can run again.
  void LayOutScreen();
  // The safe-area insets in logical screen pixels (a notch or rounded corners at the top, a home bar at
  // the bottom): controls and texts keep out of them. They come from the engine (Engine::SetSafeArea: the
  // host's --safe-area TOP,BOTTOM, or the browser page's env(safe-area-inset-*)); a change there reaches
  // this within a frame.
  void SetSafeArea(float topPixels, float bottomPixels);
  float safeAreaTop = 0;     // canvas units
  float safeAreaBottom = 0;  // canvas units
  float bannerTop() const;   // canvas units from the bottom edge to the banner's top
  LayoutLimits layoutLimits();  // the banner, the safe area, and on the menu the figure
  // What is wrong with the layout of the screen shown now (the state dump's "layoutProblems").
  std::vector<LayoutProblem> LayoutProblems();
  void Start() override;   // empty force bar, option switches from the player record
  void Update() override;  // the back key: closes the popup on screen, asks before quitting from the menu
  void OnDestroy() override;

  // ---- panels, popups, covers, options ----
  void ShowPanel(const std::vector<std::string>& names);    // shows exactly the named panels (logs the first name)
  void AppendPanel(const std::vector<std::string>& names);  // shows the named panels, leaves the others
  void OpenPopup(const std::string& name);   // queues at the back; shows it when the queue was empty
  void InserPopup(const std::string& name);  // puts it in front and shows it at once
  void ShowPopup();                          // the front popup with the jump (0 → 1.2 → 1, 0.16 s each, unscaled)
  void ClosePopup();                         // closes the front popup; the next one, or the dimmer fades out
  void HideAllPopupWindows();                // deactivates every "Popup" entry; the queue is kept
  void SetBackBlack(float time, float rate);   // back dimmer to black at opacity `rate`
  void SetFrontBlack(float time, float rate);  // front fade to black at opacity `rate`
  void SetOptionVoice(bool isSwitch);        // "Voice_Button" shows "Voice_On" / "Voice_Off"
  void SetOptionShake(bool isSwitch);        // "Shake_Button" shows "Shake_On" / "Shake_Off"
  void ShowSwitchBack(const char* back, bool isSwitch);  // the switch's round back: grey while off
  void PlayButtonVoice(const std::string& name);  // voice group "Button" entry `name`, when sound is on

  // ---- money, level and experience HUD ----
  void ShowHideMoneyCase(bool isSwitch, float time);
  void SetMoneyCase(int32_t money, float time);     // counts the number; box width = text width + 68
  void SetLevelText(int32_t level);                 // localized "level&n", else "LEVEL <n>"
  void SetExpProgress(float progress, float time);  // main bar layer to progress × case width
  void SetViceExpProgress(float progress, float time);  // second bar layer
  Vector3 GetExpProgress_Progress_Pos(float progress);      // a point on the main layer; < 0: its current end
  Vector3 GetViceExpProgress_Progress_Pos(float progress);  // the same on the second layer
  void SetExpText(int32_t currentValue, int32_t maxValue, float time, const std::string& content);
  // The experience bar in one call; the game paints the bar only through this. The layers `layers` move to
  // `progress` (0..1) over `time` seconds; with `shown` >= 0 the text counts to "shown / need" over
  // `textTime` seconds.
  enum class ExpLayers { Main, Vice, Both };
  void PaintExpBar(ExpLayers layers, float progress, float time, int32_t shown = -1, int32_t need = 0,
                   float textTime = 0);
  void ShowHideExpStages(bool isSwitch, float time);
  void SetExpStages(int count, int value);  // builds `count` points (pooled) and lights the first `value`
  void NextExpStages();                     // lights the next point with a burst
  // Flies `count` images from one canvas point to another along random Bézier arcs. The first image
  // lands after exactly 0.64 s and then `firstEvent` runs; `currentEvent(i)` runs as image i lands.
  void CommonFlyParticle(Sprite* sprite, Color color, int count, Vector3 screenInitPos, Vector3 screenTargetPos,
                         std::function<void()> firstEvent = nullptr, std::function<void(int)> currentEvent = nullptr);

  // ---- figure menu ----
  void CreateFigureData_Case(int32_t Count);
  void SwitchFigureData_Case(int32_t index);
  void RefreshFigureData_Item_Button(int32_t index, int32_t state);
  void RefreshFigureData_Body_Button(int32_t index, int32_t state);
  void ArrowShopArrowPerformance(Vector2 vecterBlend);

  // ---- mode HUDs ----
  void ShowHideForceProgress_0(bool isSwitch, float time);
  void ShowHideForceProgress_1(bool isSwitch, float time);
  void ShowHideTossUp_Case(bool isSwitch, float time);
  void ShowHideWheelSurfCase(bool isSwitch, float time);
  void ShowHideRythm_Case_0(bool isSwitch, float time);
  void SetForceProgress_0(float progress);
  void SetForceArrow_0(float progress);
  Text* SetForceText_0(const std::string& content);
  void SeMaxtForceText_0(const std::string& content);
  Image* CreateStage_0();
  void SetStage_0(const StagePack& stagePack, float time);
  void CreateStages_0(float time, const std::vector<StagePack>& stagePacks);
  void SetForceArrow_1(float progress);
  Text* SetForceText_1(const std::string& content);
  void SeMaxtForceText_1(const std::string& content);
  Image* CreateStage_1();
  void SetStage_1(const StagePack& stagePack, float time);
  void CreateStages_1(float time, const std::vector<StagePack>& stagePacks);
  void SetWheelSurfStage(float time, const std::vector<WheelStage>& wheelStageDatas);
  void SetWheelSurfProgress(float progress);
  // The wheel screen's own controls and feedback (UiManager_WheelHud.cpp).
  void SetWheelSurfControls(bool idle);      // spin and back controls usable only while the wheel is idle
  void TickWheelSurfPointer();               // the pointer kicks as a sector edge passes under it
  void ShowWheelSurfExpGain(int32_t exp);    // "+<exp> EXP" rises from the wheel and fades
  Vector3 GetWheelSurfCentreScreenPos();     // the wheel's middle, screen pixels
  void ShowHideTossUpEnergy_Case(bool isSwitch);
  void SetTossUpEnergy_Text(const std::string& content);
  // A record marker at height PosY (screen pixels) labelled with `height` as "12.3M" (FormatTossUpHeight);
  // the label is formatted again only when its shown tenth of a metre changes.
  void SetTossUpLastRecord(float PosY, float height);
  void SetTossUpBestRecord(float PosY, float height);
  void SetTossUpCurrentRecord(float PosY, float height);
  // A toss height (scene value, 0.01 per metre) as "12.3M" into `out`, reusing its storage; NaN and
  // infinities read 0.
  static void FormatTossUpHeight(float height, std::string& out);
  Vector3 GetTossUpLastRecordPos();
  Vector3 GetTossUpBestRecordPos();
  void SetSpeedLine(bool isSwitch, float time);
  void RunRainbow(float progress);
  void ShowHideGameGuideHoldHand(bool isSwitch);
  void ShowHideGameGuideUpHand(bool isSwitch);
  void ShowHideGameGuideClickHand(bool isSwitch);
  // The rhythm strip (UiManager_RhythmHud.cpp): a pooled note at the strip's entry, its positions, range and
  // time written into `pack`; null when the strip's elements are missing.
  CircleRhythm_0_Ctrl* CreateRhythmStage(float range, float time, RhythmPack_0& pack);
  // The judgement flash by the point: "Miss", "Good", "Perfect" (with a burst around the point).
  void ShowRythmJudge(RhythmJudge judge);

  // ---- settlement and revive ----
  void SetSettlementTitle(const std::string& content);
  void ShowHideSettlementGainCase(bool isSwitch);
  RectTransform* SetSettlementGainCase(int32_t value);
  void SetSettlementButtonsGroup(bool isSwitch);
  Button* SetMultipleMoneyCase(int32_t value);
  Vector3 GetSettlementCoin_ImagePos();
  // The countdown ends once (give-up button or time out): `finishEvent` runs once per call.
  void ReviveCoolDown(float coolDown, float continueTime, std::function<void()> finishEvent);
  // Goes on with a countdown stopped for a rewarded video, from the seconds it had left (the video
  // paid nothing: the offer stands). Nothing without a countdown.
  void ResumeReviveCoolDown();

  // ---- pause (UiManager_Pause.cpp) ----
  // The "Paused" screen over everything (resume / back to the menu); the game controller opens it.
  void ShowPauseScreen(bool isSwitch);
  bool pauseScreenShown() const;
  // The pause control on the game screen: shown exactly while a game runs unpaused.
  void RefreshPauseControl();
  GameObject* PauseControl();
  GameObject* PauseScreen();
  // The key the window host sends when the window loses focus (a call, a switched tab): pauses.
  static constexpr const char* kFocusLostKey = "Focus Lost";

  // ---- language (UiManager_Language.cpp) ----
  // The settings popup's language row: "Auto", "Chinese", "English" or "Thai" (anything else is
  // ignored); applied at once, kept in the record.
  void SetLanguageOption(const std::string& name);
  static LanguageType StoredLanguage();     // Auto unless the record holds a choice
  void ApplyLanguage(LanguageType language);  // relabels the scene and the lines written by code
  void RefreshLanguageOption();             // the chosen chip green, the others blue

  // ---- first-play hints (UiManager_Hints.cpp) ----
  // Shows or hides the line for the running game and keeps a first success (called every frame).
  void RefreshHint();
  void PlaceHintClearOf(std::initializer_list<std::string_view> controls);
  // The hint line moved sideways off `element` of the game panel where they meet (null: centred).
  void PlaceHintBeside(const char* element);
  void RefreshHintText();                 // the line's words again, in the current language
  static bool HintDone(const std::string& mode);      // "Arrow", "Rhythm_0", "TossUp", "WheelSurf"
  static void MarkHintDone(const std::string& mode);  // kept in the record's sundries
  GameObject* HintLine();
  std::string shownHint;                  // the line on screen, "" when none (tests, the state dump)

  // ---- feedback ----
  // The menu's mode row marks the mode "Tap to Start" plays (UiManager_Feedback.cpp; every frame).
  void RefreshModeRowMarker();
  // "Level up!" over the level-up show, fading in and out with it.
  void ShowLevelUpBanner();
  // Captions for the force bar's and the gauge's numbers ("Force", "Max"); once, on the first frame.
  void LabelForceNumbers();
  // Shakes the price of a card's button (`button`: "Item_Button" or "Body_Button") for 0.32 s.
  void ShakeCardPrice(int32_t index, const std::string& button);
  // A short localized line above the banner for 1.6 s (`fallback` when the table has no `id`).
  void ShowToast(const std::string& id, const std::string& fallback);
  std::string lastToast;  // the latest toast's text (tests and the state dump read it)

  // ---- shared helpers for the screen operations ----
  // The scene object of entry `entry` in object group `group`, or null (logged once for `operation`).
  GameObject* GetEntry(const std::string& group, const std::string& entry, const char* operation);
  // Descendant `name` of that entry (depth-first, inactive included), or null (logged once).
  GameObject* GetElement(const std::string& group, const std::string& entry, const std::string& name,
                         const char* operation);
  // Descendant `name` below `root`, or null (logged once, naming `operation`).
  GameObject* GetElement(GameObject* root, const std::string& name, const char* operation);
  template <class T> T* GetElement(const std::string& group, const std::string& entry, const std::string& name,
                                   const char* operation) {
    GameObject* o = GetElement(group, entry, name, operation);
    return o ? GetElementComponent<T>(o, name, operation) : nullptr;
  }
  template <class T> T* GetElementComponent(GameObject* o, const std::string& name, const char* operation) {
    T* c = o ? o->template GetComponent<T>() : nullptr;
    if (!c && o) ReportMissing(name + " (component)", operation);
    return c;
  }
  // Handler cache: runs the handler stored under `key`, building it first with `build` when there is
  // none. The arguments are boxed as pointers to the caller's values, valid during the call; the result
  // is whatever the handler returns (a pointer to an element, or null). `build` returns an empty handler
  // when its elements are missing; then nothing is cached, the call does nothing and returns null.
  AnyObject RunHandler(const std::string& key, const std::function<ObjectsEvent()>& build,
                       const std::vector<AnyObject>& args);
  // One log line per (element, operation) pair for the whole run.
  void ReportMissing(const std::string& element, const char* operation);
  // Opacity of every graphic below `root` (itself and inactive ones included), colours kept.
  static void SetSubtreeAlpha(GameObject* root, float alpha);

private:
  // ---- the mode instruments' parts ----
  struct ForceBarParts {  // "Force_Progress_Strip_Case", the vertical bar
    GameObject* strip = nullptr;
    RectTransform* stripRect = nullptr;
    Image* progress = nullptr;          // "Progress_Image" (below the Game panel)
    RectTransform* arrow = nullptr;     // "Arrow_Image"
    Text* force = nullptr;              // "Force_Text"
    Text* maxForce = nullptr;           // "MaxForce_Text"
    Image* stageTemplate = nullptr;     // "Stage_Image", the band copied into pool group "Stage_0"
  };
  struct GaugeParts {  // "Force_Progress_HelfCircle_Case", the half-circle gauge
    GameObject* gauge = nullptr;
    GameObject* arrow = nullptr;        // "Arrow_Case"
    GameObject* scoreCase = nullptr;    // "Score_Case"
    Text* score = nullptr;              // its "Score_Text"
    GameObject* maxCase = nullptr;      // "MaxValue_Case"
    Text* max = nullptr;                // its "Text"
    Image* stageTemplate = nullptr;     // "Stage_Image", the band copied into pool group "Stage_1"
  };
  struct WheelParts {  // "WheelSurf_Case" and what turns inside it
    GameObject* wheelCase = nullptr;
    RectTransform* wheelCaseRect = nullptr;
    GameObject* image = nullptr;        // "WheelSurf_Image"
    Image* stageTemplate = nullptr;     // its "Stage_Image", the wedge copied into pool group "WheelStage"
    bool imageSquared = false;          // the wheel image's turn was reset before the first wedges
    GameObject* main = nullptr;         // "WheelSurf_Main_Case", turned by the spin
    Button* spin = nullptr;             // "WheelSpin_Button"
    Button* back = nullptr;             // "WheelBack_Button"
    GameObject* pointer = nullptr;      // "Pointer_Image"
    Text* expGain = nullptr;            // "WheelExpGain_Text"
    RectTransform* expGainRect = nullptr;
  };
  struct TossUpParts {
    GameObject* scale = nullptr;        // "TossUp_Scale_Case"
    GameObject* energyCase = nullptr;   // "TossUpEnergy_Case"
    Text* energy = nullptr;             // "TossUpEnergy_Text"
    struct Marker {
      GameObject* object = nullptr;
      RectTransform* rect = nullptr;
      Text* text = nullptr;             // its "Text"
      std::string label;                // what it shows, and the tenth of a metre (with its sign) it says
      double shownTenths = 0;
      bool shownNegative = false, shown = false;
    } markers[3];                       // "LastRecord_Image", "BestRecord_Image", "CurrentRecord_Case"
  };
  static void ShowTossUpHeight(TossUpParts::Marker& m, float height);
  struct RhythmParts {  // inside "Rythm_Case_0"
    RectTransform* caseRect = nullptr;  // the strip itself
    GameObject* stages = nullptr;       // "RythmStages_Case", the notes' parent
    GameObject* note = nullptr;         // its "Stage_Image", the note copied into pool group <its instance id>
    RectTransform* noteRect = nullptr;
    RectTransform* point = nullptr;     // "Point_Image", the judgement point (below the Game panel)
    Text* judge = nullptr;              // "Judge_Text"
    Image* burst = nullptr;             // "JudgeBurst_Image"
    bool entryFixed = false;            // the notes' entry is fixed by the strip's width at the first note
    Vector3 entry;
  };
  struct ModeEffectParts {
    GameObject* rhythmCase = nullptr;   // "Rythm_Case_0"
    Image* speedLine = nullptr;         // "SpeedLine_Anime" (below the Public panel)
    RectTransform* rainbow = nullptr;   // "Rainbow_Image" (scene object "BackUi")
    GameObject* holdHand = nullptr;     // "HoldHand_Case"
    GameObject* upHand = nullptr;       // "UpHand_Case"
    GameObject* clickHand = nullptr;    // "ClickHand_Case"
  };
  ForceBarParts forceBar_;
  GaugeParts gauge_;
  WheelParts wheel_;
  TossUpParts tossUp_;
  ModeEffectParts modeEffects_;
  RhythmParts rhythm_;
  GameObject* gamePanel_ = nullptr;
  GameObject* publicPanel_ = nullptr;
  GameObject* backUi_ = nullptr;

  // The panel entry "Panel"/`entry` (or any group's entry), kept in `slot` once found.
  GameObject* EntryPart(GameObject*& slot, const char* group, const char* entry, const char* operation);
  // Descendant `name` below `root` (itself included), kept in `slot` once found; null while `root` is.
  GameObject* FindPart(GameObject*& slot, GameObject* root, const char* name, const char* operation);
  // Component T of descendant `name` below `root`, kept in `slot` once found.
  template <class T> T* FindPart(T*& slot, GameObject* root, const char* name, const char* operation) {
    if (!slot && root) slot = GetElementComponent<T>(GetElement(root, name, operation), name, operation);
    return slot;
  }
  // Component T of `object` itself (named `name` in the log), kept in `slot` once found.
  template <class T> T* OwnPart(T*& slot, GameObject* object, const char* name, const char* operation) {
    if (!slot && object) slot = GetElementComponent<T>(object, name, operation);
    return slot;
  }
  GameObject* GamePanel(const char* operation) { return EntryPart(gamePanel_, "Panel", "Game", operation); }
  // The instrument fade of the show/hide operations (UiManager_ModeHud.cpp). `activateFirst`: activate
  // before fading; `endActive`: set the active flag to isSwitch at the end of the fade; `zeroSetsAlpha`: a
  // duration of 0 also sets every graphic's opacity; `ownPeak` (>= 0): the root's own graphic fades to that
  // opacity instead of 1.
  static void FadeInstrument(GameObject* root, bool isSwitch, float time, bool activateFirst, bool endActive,
                             bool zeroSetsAlpha, float ownPeak = -1);
  // Record marker `index` of the TossUp scale, its rectangle (and, when `withText`, its text) looked up.
  TossUpParts::Marker& TossUpMarker(int index, bool withText, const char* operation);
  // A pooled copy of a band or wedge template in pool class "Game", group `group`, beside the template.
  static Image* PooledCopy(const char* group, Image* tmpl);

  static bool BackKeyDown();
  void ListenDimmerTap();
  float quitAskedAt_ = -1;  // unscaled time of the first back press on the menu (-1: none pending)
  std::map<RectTransform*, Vector2> shakeRest_;  // rest positions of shaken prices
  GameObject* ToastCase();
  GameObject* toast_ = nullptr;
  // The back key and the focus loss during a game; true when the back key was used up here.
  bool HandlePauseKeys(bool backKey);
  GameObject* pauseControl_ = nullptr;
  // The pause control in its corner, under the HUD's top band (which a tall screen or a notch moves down).
  void PlacePauseControl();
  float hudBottom_ = 0;  // canvas units: the lowest edge of the HUD's top band as last laid out (0: not yet)
  GameObject* hint_ = nullptr;
  GameObject* levelUp_ = nullptr;
  std::string markedMode_ = "-";  // the mode the row marks now ("-": none marked yet)
  // The mode object markedMode_ was read from, and the components' version then: while both stand, its
  // type (fixed by its kind) is the one marked.
  const void* markedFrom_ = nullptr;
  uint64_t markedLives_ = ~0ull;
  std::map<std::string, Sprite*> switchBackSprites_;  // the option switches' own backs, kept while they show off
  std::string shownHintId_;
  bool RetextClickHand(const class Mode_Base* mode);  // true while the tap hand is up
  bool hintWheelBusy_ = false;  // the wheel was out of idle at the last look (a spin is under way)
  GameObject* pauseScreen_ = nullptr;
  void DimmerIn();
  void DimmerOut();
  std::set<std::string> reportedMissing_;
  void RememberRest(RectTransform* r);
  void FollowSafeArea();  // lays the screens out again when the engine's safe area changed
  // Texts of the menu's lower block kept at the readable size however small the block is drawn.
  void FitMenuTexts();
  // On the menu: widens the camera's view until the figure stands clear of the mode row above it and the
  // start control below it (a short screen), and narrows it back when there is room.
  void FitFigure();
  float lowerScale_ = 1;                 // the menu's lower block drawn at this size (short screens < 1)
  std::map<Text*, int> fontRests_;       // authored sizes of the texts FitMenuTexts raised
  DescendantCache finds_;                // the elements looked up every frame
  canvas_box::KeptBox startBox_, rowBox_;  // the menu's start control and mode row, for FitFigure
  std::map<RectTransform*, Vector2> rests_;  // authored positions of what LayOutScreen moves
  bool laidOut_ = false;
  int safeAreaVersion_ = 0;  // the engine's safe-area version laid out last
};
