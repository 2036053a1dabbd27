#pragma once
// Encrypted text files (the music-score file) and the string helpers around them.
//
// File layout: a plain marker prefix (the score file uses "kvq"), then standard Base64 (with "=" padding)
// of DES-CBC ciphertext with PKCS#7 padding of the UTF-8 text. Key and IV are 8 ASCII characters; the
// score file's key and the fixed IV come from the shipped setting "settings/cipher" (CipherSettings).
// An empty key means the body is the plain text.
//
// API (Public_Ctrl forwards its statics of the same names here):
//   EncryptedText::SaveDataToPath(data, path, prefix, key)   -> bool: written (crash-safe)
//   EncryptedText::LoadStringByTargetPath(path)              -> the file's text, or none
//   EncryptedText::DecryptData(data, prefix, key)            -> plain text, or none
//   EncryptedText::EncryptMD5(data, Key_64, Iv_64)           -> Base64 text, or none
//   EncryptedText::DecryptMD5(data, Key_64, Iv_64)           -> plain text, or none
//   EncryptedText::Encrypt(encryptKey, str)                  -> Base64 text, or none (UTF-16 variant)
//   EncryptedText::Decrypt(encryptKey, str)                  -> plain text, or none (UTF-16 variant)
//   EncryptedText::FormatJson(jsonStr)                       -> tab-indented text
//   EncryptedText::GetPathDataGroupByPath(dir, ignoreExts)   -> entries of a folder (PathDataEntry)
//
// Every failure of the cipher (not Base64, wrong key or key length, bad padding, text that is not
// UTF-8) gives none and one log line; a failure is never handed on as if it were the plain text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The cipher values the game ships in the text resource "settings/cipher" (JSON):
//   {"scoreFilePrefix": "kvq", "scoreFileKey": "rq3vn8kt", "fixedIv": "5h2c9w4m"}
struct CipherSettings {
  std::string scoreFilePrefix;
  std::string scoreFileKey;
  std::string fixedIv;

  static constexpr std::string_view kResource = "settings/cipher";

  // Reads the setting text; gives none when it is not a JSON object with the three strings, and then
  // logs one line naming `where` (or, when `why` is given, puts that line there instead).
  static std::optional<CipherSettings> Parse(std::string_view json, std::string_view where,
                                             std::string* why = nullptr);
  // The settings in use: those given to Use, or else the resource "settings/cipher", read on first
  // use. When it cannot be read the fields stay empty, so every encrypted read fails with a log line.
  static const CipherSettings& Current();
  // Installs settings read elsewhere (the score tool reads the file from the assets folder).
  static void Use(CipherSettings settings);
};

// One entry of a listed folder: the entry's file name, its full path, and its extension with the dot
// (".meta"; "" when it has none).
struct PathDataEntry {
  std::string name;
  std::string path;
  std::string extension;
};

struct EncryptedText {
  // Writes `prefix` + (the encrypted `data`, or `data` itself when `key` is "") to `path`, and records
  // `path` under the preference key "filepath". The write goes to a temporary file in the same folder,
  // is flushed and renamed over the old file, so a crash leaves the old file or the new one. Nothing
  // is written (false, one log line) when `path` is "", its folder does not exist or the cipher fails.
  static bool SaveDataToPath(std::string_view data, const std::string& path, std::string_view prefix,
                             std::string_view key);
  // The whole text of a file, a leading byte-order mark removed; none with the log line
  // "读取失败:路径错误" when the file does not exist or cannot be read.
  static std::optional<std::string> LoadStringByTargetPath(const std::string& path);
  // Strips `prefix` when `data` starts with it, then decrypts with `key` and the fixed IV ("" key: the
  // text after the prefix as it is). None for a missing text or a failed decryption.
  static std::optional<std::string> DecryptData(std::optional<std::string_view> data, std::string_view prefix,
                                                std::string_view key);
  static std::optional<std::string> EncryptMD5(std::string_view data, std::string_view Key_64, std::string_view Iv_64);
  static std::optional<std::string> DecryptMD5(std::string_view data, std::string_view Key_64, std::string_view Iv_64);
  // Key and IV are both the UTF-16LE bytes of `encryptKey` (4 characters); the text is UTF-16LE too.
  static std::optional<std::string> Encrypt(std::string_view encryptKey, std::string_view str);
  static std::optional<std::string> Decrypt(std::string_view encryptKey, std::string_view str);
  // Indents JSON with tabs: a line break after "{", "[" and each "," (not after an escaped one), each
  // closing bracket on its own line one tab less. Strings are not recognised; "" gives "".
  static std::string FormatJson(std::string_view jsonStr);
  // The entries (files and folders) of `name`, sorted by name, skipping those whose extension equals one
  // of `ignoreExtension`. A folder that does not exist gives no entries and a log line.
  static std::vector<PathDataEntry> GetPathDataGroupByPath(const std::string& name,
                                                           const std::vector<std::string>& ignoreExtension);

  // The same ciphers without the log line: a failure gives none and its reason in `why` (the score tool
  // prints it as its own one-line error).
  static std::optional<std::string> TryEncryptMD5(std::string_view data, std::string_view Key_64,
                                                  std::string_view Iv_64, std::string& why);
  static std::optional<std::string> TryDecryptMD5(std::string_view data, std::string_view Key_64,
                                                  std::string_view Iv_64, std::string& why);

  // Building blocks, also used by the score tool.
  static bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text);
  static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};
