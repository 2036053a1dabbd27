/*
 * Encrypts and decrypts text with DES-CBC carried as Base64, reads and writes files, lays out JSON
 * and holds the cipher settings. EncryptMD5 and DecryptMD5 work on UTF-8 bytes with a separate key
 * and IV, and compute no MD5 digest; Encrypt and Decrypt convert to UTF-16LE and use the key bytes
 * as the IV as well. Cipher failures come back as empty optionals, with a reason that the methods
 * without "Try" in their name log. Saving to a path and DecryptData take their IV from the shared
 * settings, which are loaded on first use.
 */
#include "util/EncryptedText.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

void Log(std::string_view line) { Debug::Log(line); }

void LogCipherFailure(std::string_view operation, std::string_view why) {
  Log(std::string(operation) + ": " + std::string(why));
}

using Bytes = std::vector<uint8_t>;

// The view points into `b`, so `b` must outlive it.
std::string_view AsText(const Bytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    size_t n;
    uint32_t cp;
    // The lead byte fixes the number of continuation bytes `n` and leaves its payload bits in
    // `cp`; each continuation byte then adds six bits. E4 BD A0 gives n = 2 and cp = 4, then
    // 0x13D, then 0x4F60.
    if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1Fu; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0Fu; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07u; }
    else return false;
    // The last continuation byte sits at i + n, so that index must still be inside the text.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Two-byte forms need no overlong test here: the lowest accepted lead, C2, already yields at
    // least 0x80.
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

std::string_view WithoutBom(std::string_view s) {
  if (s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  return s;
}

std::string Base64Encode(const Bytes& data) {
  // The raw length counts the "=" padding but no terminator: 8 bytes give 12 characters.
  std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  if (!data.empty()) base64_encode_raw(out.data(), data.size(), data.data());
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  // Sized for the upper bound, then cut to the number of bytes really decoded. The final call also
  // fails when the text stops in the middle of a Base64 group.
  Bytes out(BASE64_DECODE_LENGTH(text.size()) + 1);
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) || !base64_decode_final(&ctx))
    return std::nullopt;
  out.resize(length);
  return out;
}

// DES-CBC with PKCS#7 padding. Key and IV are 8 bytes each.
std::optional<std::string> DesSetup(des_ctx& ctx, const Bytes& key, const Bytes& iv) {
  // The result is the error text; an empty optional means `ctx` is ready for use.
  if (key.size() != DES_KEY_SIZE) return "the key is " + std::to_string(key.size()) + " bytes, not 8";
  if (iv.size() != DES_BLOCK_SIZE) return "the IV is " + std::to_string(iv.size()) + " bytes, not 8";
  if (!des_set_key(&ctx, key.data())) return "the key is a weak DES key";
  return std::nullopt;
}

std::optional<Bytes> DesEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv, std::string& why) {
  des_ctx ctx;
  if (auto error = DesSetup(ctx, key, iv)) { why = *error; return std::nullopt; }
  // The padding is 1 to 8 bytes long, each holding the count: 13 bytes get three bytes of value 3,
  // and 16 bytes get a whole extra block of value 8. Without that extra block, decryption could
  // not tell padding from text.
  size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
  Bytes padded(plain);
  padded.insert(padded.end(), pad, static_cast<uint8_t>(pad));
  Bytes out(padded.size());
  // cbc_encrypt overwrites its IV buffer while chaining, so it gets a copy and the caller's `iv`
  // stays unchanged.
  Bytes chain(iv);
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, chain.data(), padded.size(),
              out.data(), padded.data());
  return out;
}

std::optional<Bytes> DesDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv, std::string& why) {
  des_ctx ctx;
  if (auto error = DesSetup(ctx, key, iv)) { why = *error; return std::nullopt; }
  // Padding makes every encrypted text at least one whole block, so empty or uneven input cannot
  // have come from DesEncrypt.
  if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0) {
    why = "the ciphertext is " + std::to_string(cipher.size()) + " bytes, not a whole number of blocks";
    return std::nullopt;
  }
  Bytes out(cipher.size());
  Bytes chain(iv);
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, chain.data(), cipher.size(),
              out.data(), cipher.data());
  uint8_t pad = out.back();
  // The range test must run before all_of: a count above 8 could step back past the start of a
  // one-block buffer, and a count of 0 would pass with nothing compared.
  bool padOk = pad >= 1 && pad <= DES_BLOCK_SIZE &&
               std::all_of(out.end() - pad, out.end(), [pad](uint8_t b) { return b == pad; });
  if (!padOk) { why = "bad padding (wrong key or damaged text)"; return std::nullopt; }
  out.resize(out.size() - pad);
  return out;
}

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// UTF-8 -> UTF-16LE bytes; none when the text is not UTF-8.
std::optional<Bytes> Utf8ToUtf16Le(std::string_view s) {
  // Checking the whole text first lets the loop below read continuation bytes without testing
  // bounds or form.
  if (!IsUtf8(s)) return std::nullopt;
  Bytes out;
  auto put = [&out](uint32_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  };
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1Fu) : n == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += n + 1;
    if (cp >= 0x10000) {
      // Code points past U+FFFF become a surrogate pair, ten bits in each half. U+1F600 leaves
      // 0xF600, which gives D83D and DE00.
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// Writes one code point in the shortest form, one to four bytes; 0x4F60 gives E4 BD A0. It does
// not reject surrogates, so the caller must sort them out first.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16LE bytes -> UTF-8; none for an odd length or an unpaired surrogate.
std::optional<std::string> Utf16LeToUtf8(const Bytes& b) {
  if (b.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < b.size(); i += 2) {
    uint32_t unit = b[i] | (static_cast<uint32_t>(b[i + 1]) << 8);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate needs a complete second unit, whose last byte is at i + 3.
      if (i + 3 >= b.size()) return std::nullopt;
      uint32_t low = b[i + 2] | (static_cast<uint32_t>(b[i + 3]) << 8);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Reverses the split in Utf8ToUtf16Le: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      // Skips the low half just used; the loop step skips the high half.
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return std::nullopt;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace

// ---- cipher -------------------------------------------------------------------------------------

std::optional<std::string> EncryptedText::TryEncryptMD5(std::string_view data, std::string_view Key_64,
                                                        std::string_view Iv_64, std::string& why) {
  // In ASCII each character is one byte, so the 8 bytes that DesSetup demands mean exactly eight
  // characters.
  if (!IsAscii(Key_64) || !IsAscii(Iv_64)) {
    why = "key and IV must be ASCII";
    return std::nullopt;
  }
  // Reading refuses a text that is not UTF-8, so writing one would make a file nobody can read back.
  if (!IsUtf8(data)) {
    why = "the text is not UTF-8";
    return std::nullopt;
  }
  // The byte-order mark is dropped here and again after decryption, so a text that starts with one
  // comes back without it.
  auto cipher = DesEncrypt(ToBytes(WithoutBom(data)), ToBytes(Key_64), ToBytes(Iv_64), why);
  if (!cipher) return std::nullopt;
  return Base64Encode(*cipher);
}

std::optional<std::string> EncryptedText::TryDecryptMD5(std::string_view data, std::string_view Key_64,
                                                        std::string_view Iv_64, std::string& why) {
  if (!IsAscii(Key_64) || !IsAscii(Iv_64)) {
    why = "key and IV must be ASCII";
    return std::nullopt;
  }
  auto cipher = Base64Decode(data);
  if (!cipher) {
    why = "the text is not Base64";
    return std::nullopt;
  }
  auto plain = DesDecrypt(*cipher, ToBytes(Key_64), ToBytes(Iv_64), why);
  if (!plain) return std::nullopt;
  // A wrong key can still produce valid padding by chance, so the encoding serves as a second test
  // of the result.
  if (!IsUtf8(AsText(*plain))) {
    why = "the decrypted text is not UTF-8 (wrong key or damaged text)";
    return std::nullopt;
  }
  return std::string(WithoutBom(AsText(*plain)));
}

std::optional<std::string> EncryptedText::EncryptMD5(std::string_view data, std::string_view Key_64,
                                                     std::string_view Iv_64) {
  std::string why;
  auto result = TryEncryptMD5(data, Key_64, Iv_64, why);
  if (!result) LogCipherFailure("EncryptMD5", why);
  return result;
}

std::optional<std::string> EncryptedText::DecryptMD5(std::string_view data, std::string_view Key_64,
                                                     std::string_view Iv_64) {
  std::string why;
  auto result = TryDecryptMD5(data, Key_64, Iv_64, why);
  if (!result) LogCipherFailure("DecryptMD5", why);
  return result;
}

std::optional<std::string> EncryptedText::Encrypt(std::string_view encryptKey, std::string_view str) {
  // The key is measured after conversion, and UTF-16 takes two bytes for each ASCII character. The
  // 8 bytes DES needs therefore mean four such characters: "abcd" becomes 61 00 62 00 63 00 64 00.
  auto key = Utf8ToUtf16Le(encryptKey);
  auto plain = Utf8ToUtf16Le(str);
  if (!key || !plain) {
    LogCipherFailure("Encrypt", "key or text is not UTF-8");
    return std::nullopt;
  }
  std::string why;
  // The same 8 bytes serve as key and IV, so Decrypt needs nothing but the key to reverse this.
  auto cipher = DesEncrypt(*plain, *key, *key, why);
  if (!cipher) {
    LogCipherFailure("Encrypt", why);
    return std::nullopt;
  }
  return Base64Encode(*cipher);
}

std::optional<std::string> EncryptedText::Decrypt(std::string_view encryptKey, std::string_view str) {
  auto key = Utf8ToUtf16Le(encryptKey);
  auto cipher = Base64Decode(str);
  if (!key || !cipher) {
    // When both conversions fail, the key is the one reported.
    LogCipherFailure("Decrypt", !key ? "the key is not UTF-8" : "the text is not Base64");
    return std::nullopt;
  }
  std::string why;
  auto plain = DesDecrypt(*cipher, *key, *key, why);
  if (!plain) {
    LogCipherFailure("Decrypt", why);
    return std::nullopt;
  }
  auto text = Utf16LeToUtf8(*plain);
  if (!text) LogCipherFailure("Decrypt", "the decrypted text is not UTF-16 (wrong key or damaged text)");
  return text;
}

// Absent data stays absent. The prefix is removed once if the text starts with it; otherwise the
// whole text is taken as the body. An empty key marks unencrypted text, the same convention
// SaveDataToPath uses, and the body is then returned as it is.
std::optional<std::string> EncryptedText::DecryptData(std::optional<std::string_view> data, std::string_view prefix,
                                                      std::string_view key) {
  if (!data) return std::nullopt;
  std::string_view body = *data;
  if (!prefix.empty() && body.substr(0, prefix.size()) == prefix) body.remove_prefix(prefix.size());
  if (key.empty()) return std::string(body);
  return DecryptMD5(body, key, CipherSettings::Current().fixedIv);
}

// ---- files --------------------------------------------------------------------------------------

std::optional<std::string> EncryptedText::ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload turns a file system error into a plain false instead of an exception;
  // folders are refused here too.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return std::string(WithoutBom(text));
}

bool EncryptedText::WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
  std::string error;
  // The hoist:: qualifier is required, since the bare name would find this member function first.
  if (hoist::WriteFileAtomically(path, text, {}, error)) return true;
  Log("写入失败: " + error);
  return false;
}

std::optional<std::string> EncryptedText::LoadStringByTargetPath(const std::string& path) {
  // An empty path is treated like an unreadable file. ReadFile itself logs nothing, so the message
  // is written here.
  auto text = path.empty() ? std::nullopt : ReadFile(path);
  if (!text) Log("读取失败:路径错误");
  return text;
}

bool EncryptedText::SaveDataToPath(std::string_view data, const std::string& path, std::string_view prefix,
                                   std::string_view key) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::path target(path);
  // A bare file name has an empty parent path, which would fail the folder test, so the current
  // folder is tested instead. A folder that does not exist is not created.
  std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) {
    Log("写入失败: the folder of " + path + " does not exist");
    return false;
  }
  std::string body;
  if (!key.empty()) {
    // Encryption finishes before the file is touched, so a bad key or text leaves an existing file
    // as it was.
    auto cipher = EncryptMD5(data, key, CipherSettings::Current().fixedIv);
    if (!cipher) return false;
    body = std::move(*cipher);
  } else {
    body = std::string(data);
  }
  // The prefix goes in front of the encrypted body and is not encrypted itself, which is why
  // DecryptData removes it before decoding.
  if (!WriteFileAtomically(target, std::string(prefix) + body)) return false;
  // Reached only after a successful write, so a failed save does not replace the remembered path.
  PlayerPrefs::SetString("filepath", path);
  return true;
}

std::vector<PathDataEntry> EncryptedText::GetPathDataGroupByPath(const std::string& name,
                                                                 const std::vector<std::string>& ignoreExtension) {
  std::vector<PathDataEntry> entries;
  std::error_code ec;
  std::filesystem::directory_iterator it(name, ec);
  if (ec) {
    Log("读取失败:路径错误 " + name);
    return entries;
  }
  // Subfolders are listed along with files; an entry is left out only because of its extension.
  for (const auto& entry : it) {
    std::string fileName = entry.path().filename().string();
    size_t dot = fileName.rfind('.');
    // The extension keeps its dot, so `ignoreExtension` must hold ".txt" rather than "txt",
    // matched with case. "a.tar.gz" gives ".gz", while "name" and "name." give an empty extension,
    // which an empty entry in the list would ignore.
    std::string extension = (dot == std::string::npos || dot + 1 == fileName.size()) ? "" : fileName.substr(dot);
    if (std::find(ignoreExtension.begin(), ignoreExtension.end(), extension) != ignoreExtension.end()) continue;
    entries.push_back({fileName, entry.path().string(), extension});
  }
  // Directory iteration has no specified order, so sorting by name makes the result repeatable.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

// ---- JSON layout --------------------------------------------------------------------------------

std::string EncryptedText::FormatJson(std::string_view jsonStr) {
  std::string out;
  out.reserve(jsonStr.size() * 2);
  // The depth rises before the break that follows an opening bracket and falls before the break
  // ahead of a closing one, so a closing bracket lines up with the line that opened it. {"a":[1]}
  // becomes five lines indented by 0, 1, 2, 1 and 0 tabs.
  int indent = 0;
  auto newLine = [&]() {
    out += '\n';
    out.append(static_cast<size_t>(indent), '\t');
  };
  char previous = '\0';
  for (char c : jsonStr) {
    switch (c) {
      case ',':
        out += ',';
        // A comma directly after a backslash stays on its line.
        if (previous != '\\') newLine();
        break;
      case '[':
      case '{':
        out += c;
        ++indent;
        newLine();
        break;
      case ']':
      case '}':
        if (indent > 0) --indent;  // unbalanced input keeps the left margin
        newLine();
        out += c;
        break;
      default:
        out += c;
        break;
    }
    previous = c;
  }
  return out;
}

// ---- settings -----------------------------------------------------------------------------------

namespace {
// Holds the one settings object that Use and Current share. As a function-local static it is built
// on first call, so it does not depend on the initialization order of other globals.
std::optional<CipherSettings>& InstalledSettings() {
  static std::optional<CipherSettings> settings;
  return settings;
}
}  // namespace

// Settings installed before the first Current() call keep the resource from being loaded at all. A
// later call replaces the values, also for those holding a reference from Current().
void CipherSettings::Use(CipherSettings settings) { InstalledSettings() = std::move(settings); }

const CipherSettings& CipherSettings::Current() {
  auto& settings = InstalledSettings();
  if (!settings) {
    auto text = Resources::LoadText(kResource);
    if (!text) Debug::LogError(std::string(kResource) + ": the cipher setting is missing; encrypted files cannot be read");
    settings = text ? Parse(*text, kResource) : std::nullopt;
    // A failed load is stored too, as default settings, so the resource is not tried again and the
    // error is not repeated on each call.
    if (!settings) settings = CipherSettings{};
  }
  return *settings;
}

std::optional<CipherSettings> CipherSettings::Parse(std::string_view json, std::string_view where,
                                                    std::string* why) {
  // With `why` given, the problem goes to the caller and nothing is logged; without it, the
  // problem goes to the error log.
  auto fail = [&](const std::string& problem) -> std::optional<CipherSettings> {
    std::string line = std::string(where) + ": " + problem;
    if (why) *why = line;
    else Debug::LogError(line);
    return std::nullopt;
  };
  Json root;
  std::string error;
  if (!hoist::ParseJson(json, root, error)) return fail(error);
  CipherSettings settings;
  struct Field {
    const char* key;
    std::string* value;
  };
  // Each entry points into the local `settings`, which is returned only after all three fields
  // have been read, so a caller does not receive a half-filled object.
  const Field fields[] = {{"scoreFilePrefix", &settings.scoreFilePrefix},
                          {"scoreFileKey", &settings.scoreFileKey},
                          {"fixedIv", &settings.fixedIv}};
  for (const Field& f : fields) {
    // A root that is not an object is treated as lacking the field, so "[]" is reported as a
    // problem with "scoreFilePrefix", the first one looked up.
    auto it = root.is_object() ? root.find(f.key) : root.end();
    if (it == root.end() || !it->is_string()) return fail(std::string("\"") + f.key + "\" must be a string");
    *f.value = it->get<std::string>();
  }
  return settings;
}
