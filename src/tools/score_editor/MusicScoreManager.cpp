/*
 * Lets an author turn music into rhythm scores: each piece is a row of on/off keys, one per
 * interval of its music. Scene buttons arrive through the bindings at the end, list clicks and
 * slider drags through the handlers that Start wires. The pieces in musicsScoreDatas and the exact
 * beat times in beatTimes_ run in parallel by index, so a change to one must be matched in the
 * other. Edits set dirty_, which a save clears and which makes closing write a recovery file.
 * FixedUpdate moves the slider and the key strip along with the playing music.
 */
#include "tools/score_editor/MusicScoreManager.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/NumberText.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tools/score_editor/ScoreEditorPaths.h"
#include "ui/widgets/MiniDataPack.h"
#include "ui/widgets/Scroll_Ctrl.h"
#include "ui/widgets/SliderEvent.h"
#include "util/EncryptedText.h"
#include "util/Public_Ctrl.h"

HOIST_REGISTER_COMPONENT(MusicScoreManager)

MusicScoreManager* MusicScoreManager::instance = nullptr;

namespace {

// Layout units across the canvas: Awake divides the screen width by it, so a screen 1620 pixels
// wide gets a scale factor of 1.5.
constexpr float kCanvasReferenceWidth = 1080;
const Color kMessageColor(0.86f, 0.93f, 1.0f, 1);
const Color kErrorColor(1.0f, 0.45f, 0.42f, 1);
const Color kRowColor(1, 1, 1, 1);
const Color kSelectedRowColor(1.0f, 0.85f, 0.35f, 1);

// Plain decimal text: 0.5 gives "0.50", and with one decimal "0.5". The messages about length also
// pass minutes through it, with no decimals.
std::string Seconds(float s, int decimals = 2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(s));
  return buf;
}

// Interval steps are hundredths of a second: 0.45 + 0.05 is 0.50, not 0.49999.
float RoundInterval(float s) { return std::round(s * 100.0f) / 100.0f; }

// Null for a missing view; SetText accepts a null text, so a row without one of the labels is
// still filled as far as it goes.
Text* ChildText(RectTransform* view, std::string_view name) {
  return view ? Public_Ctrl::GetChild<Text>(view->gameObject(), name) : nullptr;
}

// Writes only a changed value, because ShowTimeText comes through here on each frame with text
// that is mostly the same.
void SetText(Text* text, const std::string& value) {
  if (text && text->text != value) text->text = value;
}

// Whether `s` is well-formed UTF-8 (what the score file, a JSON text, can hold).
bool IsUtf8(std::string_view s) {
  // Each pass takes one character: its first byte tells how many bytes follow and gives the top
  // bits of the code point.
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t more = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1, cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, cp = c & 0x07u;
    } else {
      // 80 to BF are continuation bytes, C0 and C1 could begin nothing but overlong forms, and F5
      // to FF lie beyond Unicode: none of them may start a character.
      return false;
    }
    if (i + more >= s.size()) return false;  // cut off before its last byte
    for (size_t k = 1; k <= more; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0u) != 0x80u) return false;
      // Each following byte adds six bits. For C3 A9 the first byte leaves 0x03, and 0x03 shifted
      // by six joined with 0x29 gives 0xE9.
      cp = (cp << 6) | (d & 0x3Fu);
    }
    // Refuses overlong forms, the surrogates D800 to DFFF and values above 10FFFF. Two-byte
    // characters need no test, as a first byte of C2 already means at least 0x80.
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += more + 1;
  }
  return true;
}

// `s` with every byte that is not part of well-formed UTF-8 shown as "?", to name it in a message.
std::string Shown(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Tries lengths 1 to 4 from here. The shortest well-formed stretch is exactly one character,
    // since a character cut short does not pass IsUtf8.
    size_t n = 1;
    while (n <= 4 && i + n <= s.size() && !IsUtf8(s.substr(i, n))) ++n;
    if (n <= 4 && i + n <= s.size()) {
      out += s.substr(i, n);
      // The loop's own step adds the last byte. A bad byte advances by one alone, so FF followed
      // by "a" is shown as "?a".
      i += n - 1;
    } else {
      out += '?';
    }
  }
  return out;
}

// A temporary file of a save ("MusicScoreData.json.tmp-<pid>-<n>"): never a score to load.
bool IsTemporaryFile(std::string_view name) { return name.find(".tmp-") != std::string_view::npos; }

// The playing time of a WAV file from its header alone (the "fmt " and "data" chunks), without reading
// its samples; none when the header does not say (another format, or a file too damaged to tell).
std::optional<double> WavSeconds(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::string_view(riff, 4) != "RIFF" || std::string_view(riff + 8, 4) != "WAVE")
    return std::nullopt;
  // WAV numbers are stored lowest byte first; putting them together by hand gives the same result
  // on a machine of either byte order.
  auto u32 = [](const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; };
  uint32_t byteRate = 0;
  // The limit ends the search in a file with a very long run of chunks; after 64 without "data"
  // the length counts as unknown.
  for (int chunk = 0; chunk < 64; ++chunk) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
    const std::string_view id(reinterpret_cast<const char*>(head), 4);
    const uint32_t size = u32(head + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      // Bytes of sound per second, at offset 8 of the chunk. 44100 Hz, stereo, 16 bits gives
      // 176400, so a data chunk of 1764000 bytes plays for 10 s.
      byteRate = u32(fmt + 8);
      // Skips what a longer format chunk holds after the 16 bytes read, and the padding byte that
      // follows a chunk of odd size. A size of 18 skips 2 bytes.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      // A zero rate also covers a data chunk that comes before any format chunk, and would divide
      // by zero below. A size with all bits set gives no usable length.
      if (byteRate == 0 || size == 0xFFFFFFFFu) return std::nullopt;
      return static_cast<double>(size) / byteRate;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  return std::nullopt;
}

// A compressed piece of twenty minutes is a few tens of megabytes; anything far beyond is not one to read
// into memory to find out.
constexpr uintmax_t kMaxCompressedMusicBytes = 256u << 20;

// Local time of the last change, to the minute. Empty when the file cannot be examined; Start then
// leaves the time out of its message.
std::string FileTime(const std::filesystem::path& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return "";
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void MusicScoreManager::Awake() {
  instance = this;
  if (CanvasScaler* scaler = GetComponent<CanvasScaler>())
    scaler->SetScaleFactor(static_cast<float>(Screen::width()) / kCanvasReferenceWidth);
  // The provider holds a bare pointer to this component, which is why OnDestroy has to take it
  // away again.
  if (Engine::HasCurrent())
    Engine::Current()->SetStateProvider([this](Json& j) { j["scoreEditor"] = DumpState(); });
  // Playback is to begin through SetIsPlaying, which keeps the button, isPlaying and the source in
  // agreement.
  if (audioSource) audioSource->playOnAwake = false;
}

void MusicScoreManager::OnDestroy() {
  // Runs while the pieces are still in memory; it does nothing unless there are unsaved changes.
  WriteRecovery();
  // When a later component has taken over instance, the state provider is that one's too, and both
  // are left to it.
  if (instance == this) {
    instance = nullptr;
    if (Engine::HasCurrent()) Engine::Current()->SetStateProvider(nullptr);
  }
}

void MusicScoreManager::Start() {
  // From here on SetIsPlaying may tell the author that the selected piece has no music.
  wired_ = true;
  if (MusicDataListScroll_Ctrl) {
    // The list handlers are set before RefreshPieceList and RefreshKeys run below, so that the
    // first layout can already use them.
    MusicDataListScroll_Ctrl->scrollShowEvent = [this](RectTransform* view, int, int index, int) {
      ShowPieceRow(view, index);
    };
    MusicDataListScroll_Ctrl->clickEvent = IntEvent([this](int index) { SelectClipData(index); });
  }
  if (scroll_Ctrl) {
    scroll_Ctrl->scrollShowEvent = [this](RectTransform* view, int, int index, int) { ShowKey(view, index); };
    scroll_Ctrl->clickEvent = IntEvent([this](int index) { ToggleKey(index); });
  }
  if (CommonLoadList_ScrollCtrll) {
    CommonLoadList_ScrollCtrll->scrollShowEvent = [this](RectTransform* view, int, int index, int) {
      ShowFileRow(view, index);
    };
    CommonLoadList_ScrollCtrll->clickEvent = IntEvent([this](int index) { ChooseFile(index); });
  }
  if (progressSlider) {
    if (SliderEvent* events = progressSlider->GetComponent<SliderEvent>()) {
      // Beginning a drag and dragging both scroll the key strip alone; the music jumps to the new
      // place when the handle is let go.
      events->sliderBeginDrapEvent.AddListener([this](float p) { SetAudioProgressUpdate(p); });
      events->sliderDrapEvent.AddListener([this](float p) { SetAudioProgressUpdate(p); });
      events->sliderEndDrapEvent.AddListener([this](float p) { SetAudioProgressFinish(p); });
    }
  }
  if (CommonLoadList_Panel) CommonLoadList_Panel->SetActive(false);
  TidyScoreFolder();
  RefreshFolders();
  RefreshPieceList(0);
  RefreshKeys();
  // Nothing plays yet; this call puts the right picture on the play button and brings audioTime in
  // line with the source.
  SetIsPlaying(false);
  ShowIntervalText();
  ShowTimeText();
  std::error_code ec;
  // Comes before the other greetings and is shown in the error colour, since a save made without
  // loading this file first deletes it.
  if (std::filesystem::is_regular_file(recoveryFilePath(), ec)) {
    const std::string when = FileTime(recoveryFilePath());
    ShowMessage("The last session closed with unsaved pieces" + (when.empty() ? std::string() : " (" + when + ")") +
                    ": press Load score and choose " + recoveryFilePath().filename().string() +
                    " (listed first) to take them back",
                true);
  } else if (clipPathDataGroup.Count() == 0) {
    ShowMessage("The music folder " + musicFolder().string() + " has no files yet: put WAV or MP3 files there", true);
  } else {
    ShowMessage("Add a piece of music, or load a score file", false);
  }
}

void MusicScoreManager::TidyScoreFolder() {
  // A save killed between writing its temporary file and renaming it leaves the temporary file behind;
  // one whose process is gone is nobody's. (A running editor's own are left to it.)
  std::error_code ec;
  // With an error code, a folder that does not exist yields an empty walk and no exception.
  for (const auto& entry : std::filesystem::directory_iterator(scoreFolder(), ec)) {
    const std::string name = entry.path().filename().string();
    const size_t at = name.find(".tmp-");
    // Both must hold, the editor's own file name at the front and the temporary mark after it, so
    // that other files in the folder are left alone.
    if (at == std::string::npos || name.rfind(std::string(MusicScoreFile::kEditorFileName), 0) != 0) continue;
    long pid = 0;
    // Five is the length of ".tmp-". In "MusicScoreData.json.tmp-4711-2" the parse starts at 4711
    // and must stop at the dash after it.
    const char* digits = name.c_str() + at + 5;
    auto [end, err] = std::from_chars(digits, name.c_str() + name.size(), pid);
    // Zero and negative ids are refused because kill would take them as groups of processes, not
    // as one process.
    if (err != std::errc() || *end != '-' || pid <= 0) continue;
    // Signal 0 delivers nothing and only asks whether the process exists. EPERM also means that it
    // does, under another user, so its file stays.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
    // A file that cannot be removed is passed over without a message and met again at the next
    // start.
    std::error_code removeEc;
    if (std::filesystem::remove(entry.path(), removeEc))
      Debug::Log("score editor: removed " + name + ", left by a save that did not finish");
  }
}

void MusicScoreManager::Update() {
  // The author's hands are on the keys of the strip; Space plays and pauses without a trip to the button.
  if (Input::GetKeyDown("Space") && chooser_ == Chooser::None) ChangeIsPlaying();
  ShowTimeText();
}

// ---- folders ------------------------------------------------------------------------------------

std::filesystem::path MusicScoreManager::root() const {
  // Empty when no engine runs; the folder paths below are then built on an empty root.
  return Engine::HasCurrent() ? Engine::Current()->resources().root() : std::filesystem::path();
}
std::filesystem::path MusicScoreManager::musicFolder() const { return score_editor::EditorPath(root(), score_editor::kMusicFolder); }
std::filesystem::path MusicScoreManager::scoreFolder() const { return score_editor::EditorPath(root(), score_editor::kScoreFolder); }
std::filesystem::path MusicScoreManager::scoreFilePath() const {
  return score_editor::EditorPath(root(), score_editor::kScoreFile);
}

void MusicScoreManager::RefreshFolders() {
  auto list = [](const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return PathDataGroup();
    PathDataGroup found = Public_Ctrl::GetPathDataGroupByPath(folder.string(), {".meta"});
    // TidyScoreFolder leaves the temporary files of running processes in place, so they have to be
    // hidden from the lists here.
    std::erase_if(found.pathDataPacks, [](const PathDataPack& f) { return IsTemporaryFile(f.name); });
    return found;
  };
  clipPathDataGroup = list(musicFolder());
  musicScorePathDataGroup = list(scoreFolder());
}

// ---- messages -----------------------------------------------------------------------------------

void MusicScoreManager::ShowMessage(const std::string& text, bool isError) {
  // Counts each message, shown on screen or not. RemoveSelected compares the count to learn
  // whether its question was the last thing said.
  ++messageCount_;
  // Kept apart from the text widget because LoadData reads the last message back to join it to its
  // own, and DumpState reports it.
  lastMessage_ = text;
  lastMessageIsError_ = isError;
  if (message_Text) {
    message_Text->text = text;
    message_Text->color = isError ? kErrorColor : kMessageColor;
  }
  if (isError) Debug::LogWarning("score editor: " + text);
  else Debug::Log("score editor: " + text);
}

void MusicScoreManager::ShowIntervalText() {
  const ClipScoreData* clip = selectedClip();
  // A dash stands for "no piece selected".
  SetText(interval_Text, clip ? Seconds(clip->timeInterval) + " s / key" : "-");
}

void MusicScoreManager::ShowTimeText() {
  if (!time_Text) return;
  float length = audioSource && audioSource->clip ? audioSource->length() : 0.f;
  // While the source plays its own clock is the truth; otherwise audioTime holds the place reached
  // by a pause or a drag.
  float t = audioSource && audioSource->isPlaying() ? audioSource->time() : audioTime;
  SetText(time_Text, Seconds(t, 1) + " / " + Seconds(length, 1) + " s");
}

// ---- the piece list -----------------------------------------------------------------------------

void MusicScoreManager::RefreshPieceList(int scrollTo) {
  if (MusicDataListScroll_Ctrl) MusicDataListScroll_Ctrl->Init(musicsScoreDatas.Count(), scrollTo);
}

void MusicScoreManager::ShowPieceRow(RectTransform* view, int index) {
  const ClipScoreData* clip = musicsScoreDatas.Item(index);
  if (!view || !clip) return;
  if (MiniDataPack* data = view->GetComponent<MiniDataPack>()) data->value = index;
  SetText(ChildText(view, "Name_Text"), clip->name);
  SetText(ChildText(view, "Index_Text"), std::to_string(index) + ".");
  SetText(ChildText(view, "Id_Text"), clip->id);
  SetText(ChildText(view, "Info_Text"), std::to_string(clip->Count()) + " keys, " + std::to_string(KeysOn(*clip)) +
                                            " on, " + Seconds(clip->timeInterval) + " s");
  // The rhythm mode plays the first piece of the set.
  SetText(ChildText(view, "Plays_Text"), index == 0 ? "the game plays this one" : "");
  // The highlight is set as the row is shown, so a change of selection becomes visible once the
  // rows are shown again.
  if (Image* back = view->GetComponent<Image>()) back->color = index == selectClipIndex ? kSelectedRowColor : kRowColor;
}

// Missing music and music that cannot be decoded both come back as null, so callers need one test.
// With report set, the author is told which of the two it is.
AudioClip* MusicScoreManager::LoadClipFor(const ClipScoreData& clip, bool report) {
  AudioClip* audio = AudioClip::Load(clip.ClipResourcePath());
  if (!report) return audio && audio->valid ? audio : nullptr;
  if (!audio) {
    ShowMessage("The music of \"" + clip.name + "\" is not in " + musicFolder().string() + ": its keys are kept, playback is off",
                true);
    return nullptr;
  }
  if (!audio->valid) {
    ShowMessage("The music of \"" + clip.name + "\" cannot be decoded: its keys are kept, playback is off", true);
    return nullptr;
  }
  return audio;
}

void MusicScoreManager::SelectClipData(int index) {
  ClipScoreData* clip = musicsScoreDatas.Item(index);
  if (!clip) return;
  // Stops and rewinds while the old piece is still the selected one; past this point the strip and
  // the interval belong to the new piece.
  if (isPlaying || (audioSource && audioSource->isPlaying())) FinishMusic();
  selectClipIndex = index;
  // The manager's own copy drives the playback steps and the cutting in ResetKeys, so it has to
  // follow the selection.
  timeInterval = clip->timeInterval;
  RefreshKeys();
  SetText(clipName_Text, std::to_string(index) + ". " + clip->name + (index == 0 ? " (the game plays it)" : ""));
  // If this fails, its error stays the last message, because the message at the end is shown only
  // with music. LoadData relies on that.
  AudioClip* audio = LoadClipFor(*clip, true);
  if (audioSource) {
    audioSource->Stop();
    // May be null; SetIsPlaying then refuses to play, while the keys can still be edited.
    audioSource->clip = audio;
  }
  audioTime = 0;
  progress = 0;
  currentTime = 0;
  if (progressSlider) progressSlider->SetValueWithoutNotify(0);
  ShowIntervalText();
  if (MusicDataListScroll_Ctrl) MusicDataListScroll_Ctrl->Sort();
  if (audio) ShowMessage("Selected " + clip->name + ": " + std::to_string(clip->Count()) + " keys of " +
                             Seconds(clip->timeInterval) + " s, " + std::to_string(KeysOn(*clip)) + " on" +
                             (index == 0 ? "; the game plays this piece" : "; the game plays the top piece (To top puts this one there)"),
                         false);
}

// ---- the key strip ------------------------------------------------------------------------------

void MusicScoreManager::RefreshKeys() {
  if (!scroll_Ctrl) return;
  const ClipScoreData* clip = selectedClip();
  const int count = clip ? clip->Count() : 0;
  scroll_Ctrl->Init(count, 0);
  float viewWidth = 0;
  if (scroll_Ctrl->scrollRect)
    if (RectTransform* view = scroll_Ctrl->scrollRect->viewRect()) viewWidth = view->size().x;
  // The second value is the view's width less the strip's starting distance. At the end of the
  // music KeyScrollMove shifts the strip until the last key stands where the first one began.
  scroll_Ctrl->initContentSize(count, viewWidth - scroll_Ctrl->initDistance);
}

void MusicScoreManager::ShowKey(RectTransform* view, int index) {
  const ClipScoreData* clip = selectedClip();
  if (!view || !clip) return;
  // Any value other than 0 is drawn as on, with the "1" picture; KeysOn counts by the same rule.
  if (MiniDataPack* data = view->GetComponent<MiniDataPack>()) data->value = index;
  if (Image* image = view->GetComponent<Image>())
    if (Sprite* s = sundries.spriteTeam.Get("keyState", std::to_string(clip->Item(index) != 0 ? 1 : 0))) image->sprite = s;
  // Every fourth key names its time, so the author can find a moment in the music.
  SetText(ChildText(view, "Time_Text"), index % 4 == 0 ? Seconds(static_cast<float>(index) * clip->timeInterval, 1) : "");
}

// Flips one key and keeps the list of beat times in step with it. An index outside the piece, or
// no selection, changes nothing.
void MusicScoreManager::ToggleKey(int index) {
  ClipScoreData* clip = selectedClip();
  if (!clip || index < 0 || index >= clip->Count()) return;
  const bool on = clip->Item(index) == 0;
  clip->SetItem(index, on ? 1 : 0);
  std::vector<double>& times = beats(selectClipIndex);
  // A beat's key is its time divided by the interval, rounded, just as in CellsFromBeats. At 0.5 s
  // a beat at 1.35 s gives 2.7 and so key 3; switching key 3 off removes that beat.
  const double interval = clip->timeInterval;
  if (on) {
    // A key switched on stands for a beat at its start: key 3 at 0.45 s adds 1.35 s.
    times.push_back(index * interval);
    // CellsFromBeats walks the times in order and names the beats that share a key in that order,
    // so the list stays sorted.
    std::sort(times.begin(), times.end());
  } else {
    // Every beat in this key goes (two may share it at this key length).
    std::erase_if(times, [&](double t) { return std::clamp<long long>(std::llround(t / interval), 0, clip->Count() - 1) == index; });
  }
  dirty_ = true;
  ShowMessage("Key " + std::to_string(index) + " at " + Seconds(static_cast<float>(index * interval)) + " s " +
                  (on ? "on" : "off") + ": " + std::to_string(KeysOn(*clip)) + " of " + std::to_string(clip->Count()) +
                  " keys on",
              false);
  // Redraws just this key's view, when the strip has one for it, and so leaves the scroll position
  // alone. The piece's row follows because it shows the number of keys on.
  if (scroll_Ctrl)
    if (RectTransform* view = (*scroll_Ctrl)[index]) ShowKey(view, index);
  if (MusicDataListScroll_Ctrl)
    if (RectTransform* row = (*MusicDataListScroll_Ctrl)[selectClipIndex]) ShowPieceRow(row, selectClipIndex);
}

// Cuts the piece anew with the manager's interval, dropping its keys and beats but keeping its
// name and id. A piece added beside a selected one therefore gets the selected piece's interval.
void MusicScoreManager::ResetKeys(int index, const AudioClip* clip) {
  ClipScoreData* piece = musicsScoreDatas.Item(index);
  if (!piece) return;
  if (timeInterval <= 0) timeInterval = kDefaultInterval;
  const float length = clip ? clip->length() : 0.f;
  // Rounded up so that a short rest at the end still gets a key: 10.1 s at 0.5 s is 20.2, so 21
  // keys. Without music the piece has none.
  const int count = static_cast<int>(std::ceil(length / timeInterval));
  ClipScoreData fresh(piece->name, count, piece->id);
  // The piece keeps the interval that cut it, or the game would play its beats at other times.
  fresh.timeInterval = timeInterval;
  *piece = std::move(fresh);
  // A caller that wants to keep the beats must copy them first and put them back afterwards, as
  // ChangeTimeInterval does.
  beats(index).clear();
  dirty_ = true;
  if (index == selectClipIndex) {
    RefreshKeys();
    ShowIntervalText();
  }
}

// Cuts the selected piece again with a longer or shorter key and lays the same beats into the new
// keys. It needs the music, whose length decides the number of keys.
void MusicScoreManager::ChangeTimeInterval(float delta) {
  ClipScoreData* clip = selectedClip();
  if (!clip) {
    ShowMessage("Select a piece first", true);
    return;
  }
  AudioClip* audio = LoadClipFor(*clip, true);
  if (!audio) return;
  const float interval = std::clamp(RoundInterval(clip->timeInterval + delta), kMinInterval, kMaxInterval);
  // A step past either limit is clamped back to the present value and ends here, before any key is
  // cut.
  if (interval == clip->timeInterval) {
    ShowMessage("The interval stays " + Seconds(interval) + " s (from " + Seconds(kMinInterval) + " to " +
                    Seconds(kMaxInterval) + " s)",
                true);
    return;
  }
  // Pauses without rewinding, so the author can go on from the same place after the change.
  if (isPlaying) SetIsPlaying(false);
  // The beats keep the times the author gave them; only the cells they fall into change.
  const std::vector<double> times = beats(selectClipIndex);
  // ResetKeys takes the interval from this field, so it must be set before the call.
  timeInterval = interval;
  ResetKeys(selectClipIndex, audio);
  // ResetKeys has emptied the list. The copy goes back before CellsFromBeats, which reads the
  // beats from there.
  beats(selectClipIndex) = times;
  clip = selectedClip();
  std::vector<double> merged;
  CellsFromBeats(&merged);
  // ResetKeys already drew the strip, but with its keys still off; this second pass shows the
  // beats just laid in.
  RefreshKeys();
  ShowIntervalText();
  if (MusicDataListScroll_Ctrl) MusicDataListScroll_Ctrl->Sort();
  std::string line = clip->name + ": " + std::to_string(clip->Count()) + " keys of " + Seconds(interval) + " s, " +
                     std::to_string(KeysOn(*clip)) + " on";
  if (!merged.empty()) {
    line += " for " + std::to_string(times.size()) + " beats: the beats at ";
    // Names at most four times. Two read "0.90 s and 1.10 s", three have a comma after the first.
    for (size_t i = 0; i < merged.size() && i < 4; ++i)
      line += (i == 0 ? "" : i + 1 == merged.size() || i == 3 ? " and " : ", ") + Seconds(static_cast<float>(merged[i])) + " s";
    if (merged.size() > 4) line += " (and more)";
    line += " share keys; another key length parts them again";
  }
  // Shown as an error when beats fell together, since the piece now has fewer keys on than beats.
  ShowMessage(line, !merged.empty());
}

// Switches on the key nearest to each beat and, if asked, collects the times of beats that meet in
// one key. It switches no key off, so the caller starts from a freshly cut row.
void MusicScoreManager::CellsFromBeats(std::vector<double>* merged) {
  ClipScoreData* clip = selectedClip();
  if (!clip || clip->Count() == 0) return;
  const double interval = clip->timeInterval;
  // For each key the index of the first beat that fell into it, or -1 while it has none.
  std::vector<int> owner(static_cast<size_t>(clip->Count()), -1);
  const std::vector<double>& times = beats(selectClipIndex);
  for (size_t b = 0; b < times.size(); ++b) {
    // At 0.5 s beats at 0.9 and 1.1 s give 1.8 and 2.2 and meet in key 2. The clamp serves beats
    // near the end: in a piece of 20 keys a beat at 9.9 s rounds to 20 and goes into key 19.
    const int cell = static_cast<int>(std::clamp<long long>(std::llround(times[b] / interval), 0, clip->Count() - 1));
    if (owner[static_cast<size_t>(cell)] >= 0 && merged) {
      // Both beats of a shared key are named, once each.
      const double first = times[static_cast<size_t>(owner[static_cast<size_t>(cell)])];
      if (merged->empty() || merged->back() != first) merged->push_back(first);
      merged->push_back(times[b]);
    } else {
      owner[static_cast<size_t>(cell)] = static_cast<int>(b);
    }
    clip->SetItem(cell, 1);
  }
}

// Rebuilds the beats from the keys alone: key 3 at 0.5 s becomes 1.5 s. Finer times, and beats
// that shared a key, cannot be recovered this way.
void MusicScoreManager::ResetBeatTimes() {
  beatTimes_.clear();
  for (const ClipScoreData& clip : musicsScoreDatas.clipScoreDatas) {
    std::vector<double> times;
    for (int i = 0; i < clip.Count(); ++i)
      if (clip.Item(i) != 0) times.push_back(i * static_cast<double>(clip.timeInterval));
    beatTimes_.push_back(std::move(times));
  }
}

// Notices a replaced set by its count alone, so code that swaps in another set must call
// ResetBeatTimes itself, as LoadData does. The reference holds until the list of pieces changes.
std::vector<double>& MusicScoreManager::beats(int index) {
  // The set may have been replaced as a whole (a load, a test); the times then start from its cells.
  if (beatTimes_.size() != musicsScoreDatas.clipScoreDatas.size()) ResetBeatTimes();
  // An index without a piece gets this shared empty list, cleared on each such call so that
  // nothing written to it earlier shows up again.
  static std::vector<double> none;
  if (index < 0 || index >= static_cast<int>(beatTimes_.size())) {
    none.clear();
    return none;
  }
  return beatTimes_[static_cast<size_t>(index)];
}

const std::vector<double>& MusicScoreManager::beatTimes(int index) const {
  // The cast is there because looking up the beats may first rebuild them.
  return const_cast<MusicScoreManager*>(this)->beats(index);
}

void MusicScoreManager::MoveSelectedToTop() {
  ClipScoreData* clip = selectedClip();
  if (!clip) {
    ShowMessage("Select a piece first", true);
    return;
  }
  // Copied now, because after the rotation the pointer stands on another piece.
  const std::string name = clip->name;
  if (selectClipIndex == 0) {
    ShowMessage(name + " is already at the top: the game plays it", false);
    return;
  }
  beats(selectClipIndex);  // in step with the pieces before they move
  auto& pieces = musicsScoreDatas.clipScoreDatas;
  // Lifts one piece to the front and keeps the order of the rest: with the third of A B C D
  // selected the result is C A B D. The beat lists make the same turn, or each piece would get
  // another's beats.
  std::rotate(pieces.begin(), pieces.begin() + selectClipIndex, pieces.begin() + selectClipIndex + 1);
  std::rotate(beatTimes_.begin(), beatTimes_.begin() + selectClipIndex, beatTimes_.begin() + selectClipIndex + 1);
  dirty_ = true;
  // No piece is selected while the list is rebuilt, so nothing is drawn with the old index;
  // SelectClipData then sets the new one.
  selectClipIndex = -1;
  RefreshPieceList(0);
  SelectClipData(0);
  ShowMessage("Moved " + name + " to the top: the game plays it (Save to keep it so)", false);
}

void MusicScoreManager::RemoveSelected() {
  ClipScoreData* clip = selectedClip();
  if (!clip) {
    ShowMessage("Select a piece first", true);
    return;
  }
  const std::string name = clip->name;
  // True unless the question below was the very last message. Selecting a piece or switching a key
  // in between shows a message of its own and so takes the first press back.
  if (removeArmedAt_ != messageCount_) {
    ShowMessage("Remove " + name + " (" + std::to_string(KeysOn(*clip)) + " keys on)? Press Remove again to take it out", true);
    // Set after ShowMessage, which raises the count: if the question is message 8, the second
    // press must still find 8.
    removeArmedAt_ = messageCount_;
    return;
  }
  removeArmedAt_ = -1;
  if (isPlaying || (audioSource && audioSource->isPlaying())) FinishMusic();
  const int index = selectClipIndex;
  // Brings the beat lists in step while the piece still exists, so that the erase below takes out
  // the right one.
  beats(index);
  musicsScoreDatas.RemoveAt(index);
  beatTimes_.erase(beatTimes_.begin() + index);
  dirty_ = true;
  selectClipIndex = -1;
  const int count = musicsScoreDatas.Count();
  RefreshPieceList(0);
  if (count > 0) {
    // Picks the piece that moved into the gap, or the new last one: removing index 2 of three
    // pieces selects index 1.
    SelectClipData(std::min(index, count - 1));
  } else {
    if (audioSource) {
      audioSource->Stop();
      audioSource->clip = nullptr;
    }
    RefreshKeys();
    SetText(clipName_Text, "");
    ShowIntervalText();
  }
  // Comes last so that it, and not the message from SelectClipData, stays on the screen.
  ShowMessage("Removed " + name + ": " + std::to_string(count) + (count == 1 ? " piece" : " pieces") +
                  " left (Save to keep it so)",
              false);
}

// ---- adding music -------------------------------------------------------------------------------

bool MusicScoreManager::AddClipData(const std::string& name) {
  // From the last dot on, with the dot. A name without one has an empty extension.
  const size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  if (!score_editor::IsMusicExtension(extension)) {
    ShowMessage("\"" + name + "\" is not music (WAV, MP3 or OGG): nothing added", true);
    return false;
  }
  if (!IsUtf8(name)) {
    // The score file is JSON text: a name that is not UTF-8 could never be saved.
    ShowMessage("The file name \"" + Shown(name) + "\" is not UTF-8 text: rename the file, then add it",
                true);
    return false;
  }
  const std::string resource = ClipResourcePathForName(name);
  // Too long for the game is told from the file's header or size, before its samples are read.
  if (auto file = Resources::Resolve(resource)) {
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(*file, ec);
    // A WAV file is judged by the time in its header; a file whose header gives no time is judged
    // by its size instead.
    const std::optional<double> seconds = WavSeconds(*file);
    if (seconds && *seconds > kMaxMusicSeconds) {
      ShowMessage("\"" + name + "\" plays " + Seconds(static_cast<float>(*seconds / 60), 0) +
                      " minutes; a piece may be at most " + Seconds(static_cast<float>(kMaxMusicSeconds / 60), 0) +
                      ": nothing added",
                  true);
      return false;
    }
    // When the size cannot be read either, this test is passed over and the load below decides.
    if (!seconds && !ec && bytes > kMaxCompressedMusicBytes) {
      ShowMessage("\"" + name + "\" is " + std::to_string(bytes >> 20) + " MB, far more than " +
                      Seconds(static_cast<float>(kMaxMusicSeconds / 60), 0) + " minutes of music: nothing added",
                  true);
      return false;
    }
  }
  // The last checks that can refuse the file; the set of pieces is untouched until they have
  // passed.
  AudioClip* audio = AudioClip::Load(resource);
  if (!audio) {
    ShowMessage("\"" + name + "\" is not in " + musicFolder().string() + ": nothing added", true);
    return false;
  }
  if (!audio->valid) {
    ShowMessage("\"" + name + "\" cannot be decoded as music: nothing added", true);
    return false;
  }
  // The game finds a piece's music by the name before the first dot, trying its own list of extensions:
  // say so when that is another file than the one chosen.
  std::string shadow;
  if (auto resolved = Resources::Resolve(resource); resolved && resolved->filename().string() != name)
    shadow = " (the game will play " + resolved->filename().string() + ", the first file named " +
             AudioResourceName(name) + ")";

  Public_Ctrl::ClearRandomIDHash();
  beats(0);  // in step before the set grows
  // Added with no keys; ResetKeys below cuts them once the interval to use is settled.
  musicsScoreDatas.Add(ClipScoreData(name, 0, Public_Ctrl::RandomID(0)));
  // An empty beat list for the new piece. With the lengths equal, beats() has no reason to rebuild
  // the others and lose their exact times.
  beatTimes_.emplace_back();
  const int index = musicsScoreDatas.Count() - 1;
  dirty_ = true;
  if (selectClipIndex < 0) {
    // Nothing selected yet: the new piece is, and it is cut with its own (the record's) interval.
    SelectClipData(index);
  }
  // Only the selected piece's music is loaded into the player; a new piece beside it leaves it alone.
  if (index == selectClipIndex && audioSource) audioSource->clip = audio;
  // Must follow the selection above, which may have replaced timeInterval, the value this call
  // cuts with.
  ResetKeys(index, audio);
  RefreshPieceList(index);
  const ClipScoreData* piece = musicsScoreDatas.Item(index);
  ShowMessage("Added " + name + ": " + std::to_string(piece->Count()) + " keys of " + Seconds(piece->timeInterval) +
                  " s for " + Seconds(audio->length(), 1) + " s of music" + shadow +
                  (index == 0 ? "; the game plays it" : "; the game plays the top piece (To top puts a piece there)"),
              !shadow.empty());
  // True even when another file of the same name will be played; that is told as a warning, and
  // the piece stays added.
  return true;
}

// ---- saving and loading -------------------------------------------------------------------------

bool MusicScoreManager::SaveData() {
  const std::filesystem::path folder = scoreFolder();
  const std::filesystem::path path = scoreFilePath();
  std::error_code ec;
  // The error is not looked at here, as the next test asks what matters: whether the folder is
  // there now.
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    ShowMessage("Not saved: the score folder " + folder.string() + " cannot be made", true);
    return false;
  }
  for (int i = 0; i < musicsScoreDatas.Count(); ++i) {
    const ClipScoreData& piece = *musicsScoreDatas.Item(i);
    if (!IsUtf8(piece.name) || !IsUtf8(piece.id)) {
      ShowMessage("Not saved: the name of piece " + std::to_string(i) + " (\"" + Shown(piece.name) +
                      "\") is not UTF-8 text, which the score file cannot hold; select it and press Remove",
                  true);
      return false;
    }
  }
  auto encoded = MusicScoreFile::Encode(musicsScoreDatas.ToJson());
  if (!encoded) {
    ShowMessage("Not saved: the scores cannot be encrypted (see settings/cipher)", true);
    return false;
  }
  // Read it back as the game will before anything touches the disk.
  auto check = MusicScoreFile::Parse(*encoded, "the score editor's save");
  if (!check || !(*check == musicsScoreDatas)) {
    ShowMessage("Not saved: the encoded file would not read back as these scores", true);
    return false;
  }
  std::string error;
  // Asked before writing, since afterwards the file exists in either case and the message could
  // not tell whether there was an earlier one.
  const bool hadFile = std::filesystem::is_regular_file(path, ec);
  if (!hoist::WriteFileAtomically(path, *encoded, {.keepBackup = true}, error)) {
    ShowMessage("Not saved: " + error, true);
    return false;
  }
  PlayerPrefs::SetString("filepath", path.string());
  // Reached only after the file has been written; every earlier return leaves the changes marked
  // as unsaved, so closing still keeps them.
  dirty_ = false;
  // What the last session left unsaved is in this save now, or was passed over for it.
  std::filesystem::remove(recoveryFilePath(), ec);
  // Lists the folders again so that the state dump names the file just written.
  RefreshFolders();
  std::string line = "Saved " + std::to_string(musicsScoreDatas.Count()) + " pieces to " + path.string();
  if (hadFile) line += " (the previous file is " + hoist::BackupPathFor(path).filename().string() + ")";
  // The game reads the first of MusicScoreData, .txt, .json: a file without the extension would win.
  bool shadowed = false;
  if (auto resolved = Resources::Resolve(MusicScoreFile::kResource); resolved && !std::filesystem::equivalent(*resolved, path, ec)) {
    line += "; the game reads " + resolved->string() + " first";
    shadowed = true;
  }
  ShowMessage(line, shadowed);
  return true;
}

std::filesystem::path MusicScoreManager::recoveryFilePath() const {
  return score_editor::EditorPath(root(), score_editor::kRecoveryFile);
}

// Called as the component is destroyed. Without unsaved changes, or with no pieces left, nothing
// is written and an earlier recovery file stays as it is.
void MusicScoreManager::WriteRecovery() {
  if (!dirty_ || musicsScoreDatas.Count() == 0) return;
  // The editor is closing with changes that were never saved: keep them where Load score finds them.
  auto encoded = MusicScoreFile::Encode(musicsScoreDatas.ToJson());
  std::string error;
  std::error_code ec;
  // A failure here shows up in the write that follows, which reports it.
  std::filesystem::create_directories(scoreFolder(), ec);
  if (encoded && hoist::WriteFileAtomically(recoveryFilePath(), *encoded, {}, error))
    Debug::LogWarning("score editor: unsaved pieces kept in " + recoveryFilePath().string() + " (Load score reads it back)");
  else
    Debug::LogError("score editor: unsaved pieces could not be kept: " + (error.empty() ? "they cannot be encrypted" : error));
  // Cleared whether or not the write worked, so a second call does not try again.
  dirty_ = false;
}

// Reads and decodes the whole file before touching the current pieces, so a bad file leaves
// everything as it was.
bool MusicScoreManager::LoadData(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  auto text = EncryptedText::ReadFile(path);
  if (!text) {
    ShowMessage("\"" + name + "\" cannot be read: nothing changed", true);
    return false;
  }
  auto scores = MusicScoreFile::Parse(*text, path);
  if (!scores) {
    ShowMessage("\"" + name + "\" is not a score file of this game: nothing changed", true);
    return false;
  }
  if (isPlaying) FinishMusic();
  musicsScoreDatas = std::move(*scores);
  // Called outright because beats() compares only counts: three pieces replaced by three others
  // would keep the old beats.
  ResetBeatTimes();
  std::error_code ec;
  // Pieces taken back from the last session are still unsaved: closing again keeps them again.
  dirty_ = std::filesystem::equivalent(path, recoveryFilePath(), ec);
  selectClipIndex = -1;
  const int count = musicsScoreDatas.Count();
  RefreshPieceList(count > 0 ? count - 1 : 0);
  if (count > 0) {
    SelectClipData(count - 1);
  } else {
    RefreshKeys();
    SetText(clipName_Text, "");
    ShowIntervalText();
  }
  const std::string loaded = "Loaded " + std::to_string(count) + (count == 1 ? " piece from " : " pieces from ") + name;
  // The last message is still the one from SelectClipData. If that was about missing music, both
  // are joined, or the load message would hide it. With no pieces nothing was selected, and an
  // older error must not be repeated.
  if (lastMessageIsError_ && count > 0) {
    ShowMessage(loaded + "; " + lastMessage_, true);
  } else {
    ShowMessage(loaded, false);
  }
  return true;
}

// ---- the file chooser ---------------------------------------------------------------------------

void MusicScoreManager::ShowChooser(Chooser which) {
  RefreshFolders();
  const PathDataGroup& listed = which == Chooser::Score ? musicScorePathDataGroup : clipPathDataGroup;
  const std::filesystem::path folder = which == Chooser::Score ? scoreFolder() : musicFolder();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    ShowMessage("The folder " + folder.string() + " does not exist", true);
    return;
  }
  // Add music lists music only; Load score lists the unsaved pieces of the last session first.
  chooserFiles_.clear();
  for (const PathDataPack& f : listed.pathDataPacks)
    if (which == Chooser::Score || score_editor::IsMusicExtension(f.extension)) chooserFiles_.push_back(f);
  // The stable form moves the recovery file to the front and leaves the others in their order.
  if (which == Chooser::Score)
    std::stable_partition(chooserFiles_.begin(), chooserFiles_.end(),
                          [&](const PathDataPack& f) { return f.name == recoveryFilePath().filename().string(); });
  struct Counted {
    int Count() const { return static_cast<int>(files.size()); }
    const std::vector<PathDataPack>& files;
  } files{chooserFiles_};
  if (files.Count() == 0) {
    // Tells an empty folder from one that has files but no music among them.
    ShowMessage(std::string(which == Chooser::Score ? "The score folder " : "The music folder ") + folder.string() +
                    (listed.Count() == 0 ? " is empty" : " has no music (WAV, MP3 or OGG)"),
                true);
    return;
  }
  // Set before the list is filled, because ShowFileRow picks its icons by it.
  chooser_ = which;
  // A question asked during an earlier opening no longer counts as confirmed.
  dropConfirmPath_.clear();
  SetText(chooserTitle_Text, which == Chooser::Score ? "Load a score file" : "Add a piece of music");
  if (CommonLoadList_Panel) CommonLoadList_Panel->SetActive(true);
  if (CommonLoadList_ScrollCtrll) CommonLoadList_ScrollCtrll->Init(files.Count(), 0);
  ShowMessage(std::to_string(files.Count()) + (which == Chooser::Score ? (files.Count() == 1 ? " file in " : " files in ")
                                                                       : (files.Count() == 1 ? " piece of music in " : " pieces of music in ")) +
                  folder.string(),
              false);
}

void MusicScoreManager::ShowHideLoadMusicScore_Panell(bool isSwitch) {
  if (isSwitch) {
    ShowChooser(Chooser::Score);
    return;
  }
  // With no chooser open, ChooseFile ignores clicks and Space plays and pauses again.
  chooser_ = Chooser::None;
  if (CommonLoadList_Panel) CommonLoadList_Panel->SetActive(false);
}

void MusicScoreManager::ShowHideAddMusiceClip_Panel(bool isSwitch) {
  if (isSwitch) {
    ShowChooser(Chooser::Music);
    return;
  }
  chooser_ = Chooser::None;
  if (CommonLoadList_Panel) CommonLoadList_Panel->SetActive(false);
}

void MusicScoreManager::ShowFileRow(RectTransform* view, int index) {
  // The index refers to chooserFiles_, the filtered and reordered list, and not to the folder
  // listing; ChooseFile uses the same one.
  if (index < 0 || index >= static_cast<int>(chooserFiles_.size()) || !view) return;
  const PathDataPack* file = &chooserFiles_[static_cast<size_t>(index)];
  if (MiniDataPack* data = view->GetComponent<MiniDataPack>()) data->value = index;
  SetText(ChildText(view, "Name_Text"), file->name);
  if (Image* icon = Public_Ctrl::GetChild<Image>(view->gameObject(), "Field_Image")) {
    std::string_view kind = score_editor::FileIconName(file->extension);
    // A score chooser shows music as unknown: it is not a score.
    if (chooser_ == Chooser::Score && kind == "music") kind = "unknow";
    if (chooser_ == Chooser::Music && kind != "music") kind = "unknow";
    if (Sprite* s = sundries.spriteTeam.Get("Icon", kind)) icon->sprite = s;
  }
}

void MusicScoreManager::ChooseFile(int index) {
  const Chooser which = chooser_;
  if (which == Chooser::None || index < 0 || index >= static_cast<int>(chooserFiles_.size())) return;
  const PathDataPack file = chooserFiles_[static_cast<size_t>(index)];
  // Dropping unsaved changes takes two clicks on the same file: a click on A asks, a click on B
  // asks again, and a second click on B loads it.
  if (which == Chooser::Score && dirty_ && dropConfirmPath_ != file.path) {
    dropConfirmPath_ = file.path;
    ShowMessage("The pieces have unsaved changes: save first, or choose " + file.name + " again to drop them", true);
    return;
  }
  dropConfirmPath_.clear();
  chooser_ = Chooser::None;
  if (CommonLoadList_Panel) CommonLoadList_Panel->SetActive(false);
  // A score is opened by its full path. Music goes by file name, from which AddClipData works out
  // the resource path that the piece will use.
  if (which == Chooser::Score) LoadData(file.path);
  else AddClipData(file.name);
}

// ---- playback -----------------------------------------------------------------------------------

void MusicScoreManager::SetIsPlaying(bool play) {
  // Without a clip the request turns into a stop and goes on, so that the button and isPlaying
  // show what really happens.
  if (play && (!audioSource || !audioSource->clip)) {
    if (wired_ && selectedClip()) ShowMessage("No music to play for this piece", true);
    play = false;
  }
  isPlaying = play;
  if (playingStateButton)
    if (Sprite* s = sundries.spriteTeam.Get("playingState", play ? "True" : "False")) playingStateButton->sprite = s;
  if (!audioSource) return;
  audioTime = audioSource->time();
  // The start of the key that holds this moment: 1.3 s at 0.5 s gives 1.0, so the next pulse in
  // FixedUpdate comes at 1.5 s.
  if (timeInterval > 0) currentTime = timeInterval * std::floor(audioTime / timeInterval);
  if (play) {
    if (audioSource->isPaused()) audioSource->UnPause();
    else if (!audioSource->isPlaying()) {
      // Taken before Play and set again after it, so that a place chosen on the slider while the
      // music stood still is where it starts.
      float at = audioTime;
      audioSource->Play();
      if (at > 0) audioSource->SetTime(at);
    }
  } else if (audioSource->isPlaying()) {
    // A pause keeps the place. FinishMusic stops the source before it calls here, so its rewind
    // does not pass this way.
    audioSource->Pause();
  }
}

void MusicScoreManager::FinishMusic() {
  audioTime = 0;
  progress = 0;
  if (audioSource) {
    audioSource->Stop();
    // The source must be back at 0 before SetIsPlaying, which copies the source's time into
    // audioTime.
    audioSource->SetTime(0);
  }
  if (progressSlider) progressSlider->SetValueWithoutNotify(0);
  SetIsPlaying(false);
  KeyScrollMove(0);
}

// During a drag the strip follows the handle while the music keeps its place; isControl stops
// FixedUpdate from pulling both back.
void MusicScoreManager::SetAudioProgressUpdate(float p) {
  progress = p;
  isControl = true;
  KeyScrollMove(p);
}

void MusicScoreManager::SetAudioProgressFinish(float p) {
  progress = p;
  isControl = false;
  const float length = audioSource && audioSource->clip ? audioSource->length() : 0.f;
  // The fraction of the length: 0.25 of 80 s is 20 s. Without a clip the length, and so the time,
  // is 0.
  const float t = std::clamp(length * p, 0.f, length);
  if (audioSource) audioSource->SetTime(t);
  audioTime = t;
  // Without this, a jump back from 30 s to 5 s would leave the pulse waiting until the music
  // passed 30 s again.
  if (timeInterval > 0) currentTime = timeInterval * std::floor(audioTime / timeInterval);
  KeyScrollMove(p);
}

void MusicScoreManager::KeyScrollMove(float p) {
  if (!scroll_Ctrl || !scroll_Ctrl->scrollRect || !scroll_Ctrl->scrollRect->content || !scroll_Ctrl->_Item) return;
  const int rows = scroll_Ctrl->rowCount();
  if (rows <= 0) return;
  const float width = scroll_Ctrl->_Item->size().x;
  // At p = 1 the strip has moved by all keys but one. 21 keys 40 wide with a spacing of 10 span 20
  // * 10 + 20 * 40 = 1000, so p = 0.5 puts the content at -500.
  const float x = -(static_cast<float>(rows - 1) * scroll_Ctrl->specing + static_cast<float>(rows - 1) * width) * p;
  // Any scrolling still under way from the author's hand would otherwise carry the strip on from
  // the new place.
  scroll_Ctrl->scrollRect->StopMovement();
  scroll_Ctrl->scrollRect->content->SetAnchoredPosition(Vector2(x, 0));
  // Lay the keys out now rather than at the scroll view's notification, so they never lag the music.
  scroll_Ctrl->FlipOver(Vector2());
}

void MusicScoreManager::FixedUpdate() {
  if (!isPlaying || !audioSource) return;
  const float length = audioSource->clip ? audioSource->length() : 0.f;
  if (audioSource->isPlaying()) {
    audioTime = audioSource->time();
    progress = length > 0 ? audioTime / length : 0.f;
  } else if (audioTime < length) {
    // The source may fall silent a little before the clip's full length. The time then runs on in
    // fixed steps, so the end is still reached and the rewind below takes place.
    audioTime += Time::fixedDeltaTime();
    progress = length > 0 ? std::min(1.f, audioTime / length) : 0.f;
  }
  // A clip of length 0, or none, also ends here at once.
  if (audioTime >= length) {
    // The music ran out: back to the start, like the rewind button.
    FinishMusic();
    return;
  }
  // The author holds the slider: the time goes on, but the handle and the strip are left alone.
  if (isControl) return;
  if (progressSlider) progressSlider->SetValueWithoutNotify(progress);
  // Pulses once as a new key begins: with keys of 0.5 s and currentTime 1.0, a time of 1.52 s
  // fires and sets 1.5. Going back to a multiple of the interval keeps late frames from adding up.
  if (audioTime - currentTime >= timeInterval && timeInterval > 0) {
    currentTime = timeInterval * std::floor(audioTime / timeInterval);
    if (pointAnime) pointAnime->SetTrigger("use");
  }
  KeyScrollMove(progress);
}

void MusicScoreManager::ChangeMusicDataListAnimeState() {
  if (!musicDataListAnime) return;
  musicDataListAnime->SetBool("switch", !musicDataListAnime->GetBool("switch"));
}

// ---- the state dump -----------------------------------------------------------------------------

int MusicScoreManager::KeysOn(const ClipScoreData& clip) {
  return static_cast<int>(std::count_if(clip.datas.begin(), clip.datas.end(), [](int v) { return v != 0; }));
}

// Reads beatTimes_ directly, as a const dump must not rebuild it; the beat counts are left out
// while the two lists differ in length.
Json MusicScoreManager::DumpState() const {
  Json j = Json::object();
  Json pieces = Json::array();
  for (const ClipScoreData& clip : musicsScoreDatas.clipScoreDatas) {
    pieces.push_back({{"name", clip.name},
                      {"id", clip.id},
                      {"cells", clip.Count()},
                      {"keysOn", KeysOn(clip)},
                      {"timeInterval", clip.timeInterval}});
  }
  // Beats as the author placed them: more than keysOn while some share a key.
  if (beatTimes_.size() == pieces.size())
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i]["beats"] = beatTimes_[i].size();
  j["playedByGame"] = musicsScoreDatas.Count() > 0 ? Json(musicsScoreDatas.clipScoreDatas[0].name) : Json(nullptr);
  j["pieces"] = std::move(pieces);
  j["selectClipIndex"] = selectClipIndex;
  // With no selection the index is -1 and the entry is null.
  const ClipScoreData* selected = musicsScoreDatas.Item(selectClipIndex);
  j["selected"] = selected ? Json(selected->name) : Json(nullptr);
  j["timeInterval"] = timeInterval;
  j["isPlaying"] = isPlaying;
  j["progress"] = progress;
  j["unsavedChanges"] = dirty_;
  auto files = [](const PathDataGroup& group) {
    Json list = Json::array();
    for (const auto& f : group.pathDataPacks) list.push_back(f.name);
    return list;
  };
  j["folders"] = {{"root", root().string()},
                  {"music", {{"path", musicFolder().string()}, {"files", files(clipPathDataGroup)}}},
                  {"score", {{"path", scoreFolder().string()}, {"files", files(musicScorePathDataGroup)}}}};
  j["chooser"] = chooser_ == Chooser::Score ? "score" : chooser_ == Chooser::Music ? "music" : "none";
  j["message"] = lastMessage_;
  j["messageIsError"] = lastMessageIsError_;
  return j;
}

// ---- scene calls --------------------------------------------------------------------------------

namespace {
// An empty argument counts as true, so a button without one opens its panel; "false", "0" or any
// other text closes it.
bool ArgIsTrue(const std::string& arg) { return arg.empty() || arg == "true" || arg == "True" || arg == "1"; }

// Looks the editor up at the moment of the call, so a button pressed when there is none logs a
// warning and does nothing.
template <class Fn> void WithEditor(const char* call, Fn&& fn) {
  if (MusicScoreManager::instance) fn(*MusicScoreManager::instance);
  else Debug::LogWarning(std::string(call) + ": no MusicScoreManager in the scene");
}
}  // namespace

HOIST_BINDABLE("MusicScoreManager.SaveData", [](const std::string&) {
  WithEditor("MusicScoreManager.SaveData", [](MusicScoreManager& m) { m.SaveData(); });
})
HOIST_BINDABLE("MusicScoreManager.ChangeIsPlaying", [](const std::string&) {
  WithEditor("MusicScoreManager.ChangeIsPlaying", [](MusicScoreManager& m) { m.ChangeIsPlaying(); });
})
HOIST_BINDABLE("MusicScoreManager.FinishMusic", [](const std::string&) {
  WithEditor("MusicScoreManager.FinishMusic", [](MusicScoreManager& m) { m.FinishMusic(); });
})
HOIST_BINDABLE("MusicScoreManager.ChangeMusicDataListAnimeState", [](const std::string&) {
  WithEditor("MusicScoreManager.ChangeMusicDataListAnimeState",
             [](MusicScoreManager& m) { m.ChangeMusicDataListAnimeState(); });
})
HOIST_BINDABLE("MusicScoreManager.ShowHideLoadMusicScore_Panell", [](const std::string& arg) {
  WithEditor("MusicScoreManager.ShowHideLoadMusicScore_Panell",
             [&](MusicScoreManager& m) { m.ShowHideLoadMusicScore_Panell(ArgIsTrue(arg)); });
})
HOIST_BINDABLE("MusicScoreManager.ShowHideAddMusiceClip_Panel", [](const std::string& arg) {
  WithEditor("MusicScoreManager.ShowHideAddMusiceClip_Panel",
             [&](MusicScoreManager& m) { m.ShowHideAddMusiceClip_Panel(ArgIsTrue(arg)); });
})
HOIST_BINDABLE("MusicScoreManager.MoveSelectedToTop", [](const std::string&) {
  WithEditor("MusicScoreManager.MoveSelectedToTop", [](MusicScoreManager& m) { m.MoveSelectedToTop(); });
})
HOIST_BINDABLE("MusicScoreManager.RemoveSelected", [](const std::string&) {
  WithEditor("MusicScoreManager.RemoveSelected", [](MusicScoreManager& m) { m.RemoveSelected(); });
})
HOIST_BINDABLE("MusicScoreManager.ChangeTimeInterval", [](const std::string& arg) {
  float delta = 0;
  const char* b = arg.data();
  const char* e = b + arg.size();
  // Drops one leading plus before parsing: "+0.05" is read as 0.05, while "-0.05" keeps its minus.
  if (b != e && *b == '+') ++b;
  // Infinity and NaN may parse as numbers but are refused: a NaN would pass through the clamp in
  // ChangeTimeInterval and become the key length.
  if (!hoist::ParseFloating(std::string_view(b, static_cast<size_t>(e - b)), delta) || !std::isfinite(delta)) {
    Debug::LogWarning("MusicScoreManager.ChangeTimeInterval: \"" + arg + "\" is not a number of seconds");
    return;
  }
  WithEditor("MusicScoreManager.ChangeTimeInterval", [&](MusicScoreManager& m) { m.ChangeTimeInterval(delta); });
})
