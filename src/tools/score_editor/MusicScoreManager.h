#pragma once
// The music score editor (scenes/score_editor.json, the program hoist-score-editor). The author adds
// pieces of music from the music folder, sees one key per cell of the selected piece in the key strip,
// toggles keys, plays the music with a progress slider and a beat marker that blinks once per cell, loads
// a score file from the score folder and saves the set as the score file the rhythm mode reads.
//
// Folders: see ScoreEditorPaths.h (the Resources root's MusicClip and MusicScore).
//
// Every action answers with one line in `message_Text` and the same line in the log; a failure (music
// that does not decode, a file that is not a score file, an empty folder, a save that cannot be written)
// changes nothing and the editor goes on. Saving is crash-safe: the encoded file is first read back as
// the game would read it, then written through a temporary file renamed over the old one, which stays
// beside it as MusicScoreData.json.bak. Closing the editor with unsaved changes keeps them as
// MusicScoreData.unsaved.json in the score folder (a score file: Load score reads it back).
//
// A piece remembers the cell interval its cells were sized with (`ClipScoreData.timeInterval`), so the
// game plays the beats at the times the author put them. While the editor runs it also keeps each beat's
// time as the author placed it (a key's start when it was tapped on, or when the piece was loaded): a
// new key length puts every beat in the cell nearest that time, so "+" then "-" gives back the same
// keys, and a length at which two beats fall into one key says so (the next length parts them again).
//
// The rhythm mode plays the first piece of the set: its row is marked, and "To top" moves the selected
// piece there. "Remove" takes the selected piece out of the set (pressed twice: the first press asks).
//
// Start-up tidies the score folder: temporary files of a save that was killed are removed, and unsaved
// pieces kept by the last session are offered back (the message says so; Load score lists the file
// first, and loading it leaves the pieces unsaved until they are saved).
//
// Scene calls: MusicScoreManager.SaveData, .ChangeIsPlaying, .FinishMusic, .ChangeMusicDataListAnimeState,
// .ShowHideLoadMusicScore_Panell and .ShowHideAddMusiceClip_Panel ("true" / "false"), .ChangeTimeInterval
// ("+0.05" / "-0.05": re-cuts the selected piece, keeping its beats at their times), .MoveSelectedToTop,
// .RemoveSelected. Space plays and pauses.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/PathDataGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Reflect.h"
#include "data/Sundries.h"
#include "modes/rhythm/MusicScoreData.h"

class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class RectTransform;
class Scroll_Ctrl;
class Slider;
class Text;

class MusicScoreManager : public Component {
  HOIST_COMPONENT(MusicScoreManager)
public:
  static MusicScoreManager* instance;

  static constexpr float kDefaultInterval = 0.02f;  // seconds per cell when none is known
  static constexpr float kMinInterval = 0.02f;
  static constexpr float kMaxInterval = 2.0f;
  static constexpr double kMaxMusicSeconds = 1200;  // the longest piece the game's decoder takes

  // ---- scene values ----
  Sundries sundries;                  // sprite groups "playingState", "keyState", "Icon"
  Slider* progressSlider = nullptr;   // 0..1 playback position
  Scroll_Ctrl* scroll_Ctrl = nullptr;  // the key strip (scene field "Scroll_Ctrl")
  AudioSource* audioSource = nullptr;
  Scroll_Ctrl* MusicDataListScroll_Ctrl = nullptr;  // the piece list
  Animator* pointAnime = nullptr;     // the beat marker: trigger "use" blinks it
  Text* clipName_Text = nullptr;
  Image* playingStateButton = nullptr;
  Animator* musicDataListAnime = nullptr;  // bool "switch" shows or hides the piece list
  GameObject* CommonLoadList_Panel = nullptr;
  Scroll_Ctrl* CommonLoadList_ScrollCtrll = nullptr;
  Text* message_Text = nullptr;       // the answer to the last action
  Text* interval_Text = nullptr;      // the selected piece's cell interval
  Text* time_Text = nullptr;          // playback position / length
  Text* chooserTitle_Text = nullptr;

  // ---- state ----
  MusicsScoreData musicsScoreDatas;
  int32_t selectClipIndex = -1;
  float timeInterval = kDefaultInterval;  // seconds per cell of the selected piece
  float progress = 0;                     // playback position / clip length
  float audioTime = 0;                    // seconds
  float currentTime = 0;                  // start of the cell of the last blink
  bool isPlaying = false;
  bool isControl = false;                 // the author is dragging the slider
  PathDataGroup clipPathDataGroup;
  PathDataGroup musicScorePathDataGroup;

  enum class Chooser { None, Score, Music };

  template <class V> void Reflect(V& v) {
    v("sundries", sundries);
    v("progressSlider", progressSlider);
    v("Scroll_Ctrl", scroll_Ctrl);
    v("audioSource", audioSource);
    v("MusicDataListScroll_Ctrl", MusicDataListScroll_Ctrl);
    v("pointAnime", pointAnime);
    v("clipName_Text", clipName_Text);
    v("playingStateButton", playingStateButton);
    v("musicDataListAnime", musicDataListAnime);
    v("CommonLoadList_Panel", CommonLoadList_Panel);
    v("CommonLoadList_ScrollCtrll", CommonLoadList_ScrollCtrll);
    v("message_Text", message_Text);
    v("interval_Text", interval_Text);
    v("time_Text", time_Text);
    v("chooserTitle_Text", chooserTitle_Text);
  }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  // ---- the operations the scene's buttons call ----
  // Writes the set as <root>/MusicScore/MusicScoreData.json. False (with the message) when nothing was
  // written.
  bool SaveData();
  // Replaces the set with the score file at `path`; false (nothing changed) when it cannot be read.
  bool LoadData(const std::string& path);
  void ShowHideLoadMusicScore_Panell(bool isSwitch);
  void ShowHideAddMusiceClip_Panel(bool isSwitch);
  // Adds the music file `name` of the music folder as a new piece, its cells sized by the selected
  // piece's interval. False (nothing added) when it is not music or does not decode.
  bool AddClipData(const std::string& name);
  void SelectClipData(int index);
  // Re-cuts piece `index` into cells of `timeInterval` for `clip` (all keys off).
  void ResetKeys(int index, const AudioClip* clip);
  void RefreshKeys();
  // Flips cell `index` of the selected piece (the key strip's click).
  void ToggleKey(int index);
  // Re-cuts the selected piece with the interval changed by `delta` seconds; beats stay at their times.
  void ChangeTimeInterval(float delta);
  // Moves the selected piece to the top of the list, where the rhythm mode plays it.
  void MoveSelectedToTop();
  // Takes the selected piece out of the set: the first call asks, a second one right after removes it.
  void RemoveSelected();
  void ChangeIsPlaying() { SetIsPlaying(!isPlaying); }
  void SetIsPlaying(bool isPlaying);
  void FinishMusic();
  void SetAudioProgressUpdate(float progress);
  void SetAudioProgressFinish(float progress);
  void KeyScrollMove(float progress);
  void ChangeMusicDataListAnimeState();
  void MusicClipChangeName(const std::string&) {}
  // The file chooser's click on row `index`.
  void ChooseFile(int index);

  // ---- reading the editor ----
  ClipScoreData* selectedClip() { return musicsScoreDatas.Item(selectClipIndex); }
  Chooser chooser() const { return chooser_; }
  const std::string& lastMessage() const { return lastMessage_; }
  bool lastMessageIsError() const { return lastMessageIsError_; }
  bool hasUnsavedChanges() const { return dirty_; }
  std::filesystem::path root() const;
  std::filesystem::path musicFolder() const;
  std::filesystem::path scoreFolder() const;
  std::filesystem::path scoreFilePath() const;
  // Where pieces with unsaved changes are kept when the editor closes.
  std::filesystem::path recoveryFilePath() const;
  // The beat times (seconds, as the author placed them) of piece `index`; empty past the end.
  const std::vector<double>& beatTimes(int index) const;
  // The files the open chooser lists (the score files or the music of its folder).
  const std::vector<PathDataPack>& chooserFiles() const { return chooserFiles_; }
  // The editor's part of --dump-state.
  Json DumpState() const;
  static int KeysOn(const ClipScoreData& clip);

private:
  void ShowMessage(const std::string& text, bool isError);
  void WriteRecovery();
  void TidyScoreFolder();
  // Beat times kept beside the pieces, one list per piece, in the same order.
  void ResetBeatTimes();
  std::vector<double>& beats(int index);
  // Puts the selected piece's beats into its cells; the times of beats that share a cell go to `merged`.
  void CellsFromBeats(std::vector<double>* merged);
  void RefreshFolders();
  void ShowChooser(Chooser which);
  void ShowKey(RectTransform* view, int index);
  void ShowPieceRow(RectTransform* view, int index);
  void ShowFileRow(RectTransform* view, int index);
  void ShowIntervalText();
  void ShowTimeText();
  void RefreshPieceList(int scrollTo);
  AudioClip* LoadClipFor(const ClipScoreData& clip, bool report);

  Chooser chooser_ = Chooser::None;
  std::string lastMessage_;
  bool lastMessageIsError_ = false;
  bool dirty_ = false;
  std::string dropConfirmPath_;  // a load that would drop unsaved changes waits for a second click
  int removeArmedAt_ = -1;       // the message count when Remove asked; a second press right after removes
  int messageCount_ = 0;
  bool wired_ = false;
  std::vector<std::vector<double>> beatTimes_;
  std::vector<PathDataPack> chooserFiles_;
};
