#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "util/EncryptedText.h"

namespace {

constexpr const char* kKey = "rq3vn8kt";
constexpr const char* kIv = "5h2c9w4m";

// Expected ciphertexts made with the openssl command line, not with our code:
//   printf '%s' TEXT | openssl enc -des-cbc -provider legacy -provider default
//       -K 727133766e386b74 -iv 356832633977346d -base64 -A
TEST(EncryptedText, DesMatchesAnIndependentImplementation) {
  struct Case {
    std::string plain;
    std::string base64;
  };
  const Case cases[] = {
      {"", "u2NzYJMSZhc="},
      {"Hoist", "UTeIa+cX+9k="},
      {"12345678", "CpP8lKTqvRWMKUA3xf/KsA=="},  // a whole block gets a whole block of padding
      {"{\"clipScoreDatas\":[]}", "Ebuto5EbonpNmXpMXKISCzYCCsdMdrsa"},
      {"升级 เลเวล", "7YHAXrf+qL9tgcszSNPxsBtulidQxrmk"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncryptedText::EncryptMD5(c.plain, kKey, kIv), c.base64) << c.plain;
    EXPECT_EQ(EncryptedText::DecryptMD5(c.base64, kKey, kIv), c.plain) << c.base64;
  }
}

TEST(EncryptedText, Utf16PairMatchesAnIndependentImplementation) {
  // printf 'Hi 你好' | iconv -t UTF-16LE | openssl enc -des-cbc ... -K 6100620063006400 -iv 6100620063006400
  EXPECT_EQ(EncryptedText::Encrypt("abcd", "Hi 你好"), "6dcKCKcYYh3dlWP7lrKb5A==");
  EXPECT_EQ(EncryptedText::Decrypt("abcd", "6dcKCKcYYh3dlWP7lrKb5A=="), "Hi 你好");
  EXPECT_EQ(EncryptedText::Decrypt("abcd", *EncryptedText::Encrypt("abcd", "😀 ok")), "😀 ok");
  // A failure gives none instead of the input handed back as if it were the answer.
  EXPECT_EQ(EncryptedText::Encrypt("abc", "x"), std::nullopt);     // 6 key bytes
  EXPECT_EQ(EncryptedText::Decrypt("abcd", "not base64!"), std::nullopt);
  EXPECT_EQ(EncryptedText::Decrypt("dcba", "6dcKCKcYYh3dlWP7lrKb5A=="), std::nullopt);
}

TEST(EncryptedText, CipherFailuresGiveNone) {
  const std::string good = "Ebuto5EbonpNmXpMXKISCzYCCsdMdrsa";
  struct Case {
    const char* what;
    std::string data, key, iv;
  };
  const Case cases[] = {
      {"wrong key", good, "rq3vn8kv", kIv},  // rq3vn8ku would be the same DES key: the low bit of each byte is parity
      {"other key", good, "aaaaaaaa", kIv},
      {"short key", good, "rq3vn8k", kIv},
      {"long key", good, "rq3vn8ktx", kIv},
      {"non-ASCII key", good, "rq3vn8k\xC3\xA9", kIv},
      {"short IV", good, kKey, "5h2c"},
      {"truncated", good.substr(0, 20), kKey, kIv},
      {"last block cut off", "Ebuto5EbonpNmXpMXKISCw==", kKey, kIv},
      {"missing padding", "UTeIa+cX+9k", kKey, kIv},
      {"not Base64", "@@@@", kKey, kIv},
      {"empty", "", kKey, kIv},
      {"weak key", good, std::string(8, '\x01'), kIv},
  };
  for (const Case& c : cases) EXPECT_EQ(EncryptedText::DecryptMD5(c.data, c.key, c.iv), std::nullopt) << c.what;
  EXPECT_EQ(EncryptedText::EncryptMD5("x", "short", kIv), std::nullopt);
  EXPECT_EQ(EncryptedText::EncryptMD5("x", "\x1f\x1f\x1f\x1f\x0e\x0e\x0e\x0e", kIv), std::nullopt);
  // Reading refuses text that is not UTF-8, so writing refuses it too: nothing is written that cannot be read.
  EXPECT_EQ(EncryptedText::EncryptMD5("name \xC3\xC3", kKey, kIv), std::nullopt);
  EXPECT_NE(EncryptedText::EncryptMD5("name \xC3\xA9", kKey, kIv), std::nullopt);
  // Base64 may be broken over lines, as a hand-edited file might be.
  EXPECT_EQ(EncryptedText::DecryptMD5("Ebuto5EbonpN\nmXpMXKISCzYC\r\nCsdMdrsa\n", kKey, kIv), "{\"clipScoreDatas\":[]}");
}

TEST(EncryptedText, DecryptDataPrefixAndKeyRules) {
  CipherSettings::Use({"kvq", kKey, kIv});
  const std::string body = "UTeIa+cX+9k=";
  EXPECT_EQ(EncryptedText::DecryptData("kvq" + body, "kvq", kKey), "Hoist");
  // Without the prefix the whole text is decrypted.
  EXPECT_EQ(EncryptedText::DecryptData(body, "kvq", kKey), "Hoist");
  // Prefix "" skips prefix handling, so the marker is fed to Base64 and fails.
  EXPECT_EQ(EncryptedText::DecryptData("kvq" + body, "", kKey), std::nullopt);
  // Key "" returns the text after the prefix as it is.
  EXPECT_EQ(EncryptedText::DecryptData("kvqplain {json}", "kvq", ""), "plain {json}");
  EXPECT_EQ(EncryptedText::DecryptData("plain", "", ""), "plain");
  EXPECT_EQ(EncryptedText::DecryptData(std::nullopt, "kvq", kKey), std::nullopt);
  EXPECT_EQ(EncryptedText::DecryptData("kvq" + body, "kvq", "wrongkey"), std::nullopt);
}

class EncryptedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineConfig config;
    config.logToStderr = false;
    engine = std::make_unique<Engine>(std::move(config));  // saving remembers the path in the preferences
    dir = std::filesystem::temp_directory_path() /
          ("hoist_encrypted_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CipherSettings::Use({"kvq", kKey, kIv});
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::unique_ptr<Engine> engine;
  std::filesystem::path dir;
};

TEST_F(EncryptedFiles, SaveLoadDecryptRoundTrip) {
  const std::string json = R"({"clipScoreDatas":[{"name":"Hoist_Groove.wav","id":"a1","timeInterval":0.45,"datas":[1,0,1]}]})";
  const std::string path = (dir / "MusicScoreData.json").string();
  ASSERT_TRUE(EncryptedText::SaveDataToPath(json, path, "kvq", kKey));
  auto text = EncryptedText::LoadStringByTargetPath(path);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->substr(0, 3), "kvq");
  EXPECT_EQ(EncryptedText::DecryptData(*text, "kvq", kKey), json);
  // Saving again replaces the whole content, and leaves no temporary file behind.
  ASSERT_TRUE(EncryptedText::SaveDataToPath("{}", path, "kvq", ""));
  EXPECT_EQ(EncryptedText::LoadStringByTargetPath(path), "kvq{}");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(EncryptedFiles, WritesThatCannotHappenFailWithoutTouchingFiles) {
  EXPECT_FALSE(EncryptedText::SaveDataToPath("x", "", "kvq", kKey));
  EXPECT_FALSE(EncryptedText::SaveDataToPath("x", (dir / "no such folder" / "f.json").string(), "kvq", kKey));
  EXPECT_FALSE(std::filesystem::exists(dir / "no such folder"));
  // A cipher failure writes nothing: the old file stays as it was.
  const std::string path = (dir / "keep.json").string();
  ASSERT_TRUE(EncryptedText::SaveDataToPath("old", path, "", ""));
  EXPECT_FALSE(EncryptedText::SaveDataToPath("new", path, "kvq", "bad key length"));
  EXPECT_EQ(EncryptedText::LoadStringByTargetPath(path), "old");
}

TEST_F(EncryptedFiles, LoadRemovesByteOrderMarkAndMissingFileIsNone) {
  std::ofstream(dir / "bom.txt", std::ios::binary) << "\xEF\xBB\xBFkvq";
  EXPECT_EQ(EncryptedText::LoadStringByTargetPath((dir / "bom.txt").string()), "kvq");
  EXPECT_EQ(EncryptedText::LoadStringByTargetPath((dir / "missing.txt").string()), std::nullopt);
  EXPECT_EQ(EncryptedText::LoadStringByTargetPath(dir.string()), std::nullopt);  // a folder is no file
}

TEST_F(EncryptedFiles, FolderListingSkipsIgnoredExtensions) {
  for (const char* name : {"b.json", "b.json.meta", "a.wav", "noext"}) std::ofstream(dir / name) << "x";
  std::filesystem::create_directory(dir / "sub");
  auto entries = EncryptedText::GetPathDataGroupByPath(dir.string(), {".meta"});
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "a.wav");
  EXPECT_EQ(entries[0].extension, ".wav");
  EXPECT_EQ(entries[0].path, (dir / "a.wav").string());
  EXPECT_EQ(entries[1].name, "b.json");
  EXPECT_EQ(entries[2].extension, "");
  EXPECT_EQ(entries[3].name, "sub");
  EXPECT_TRUE(EncryptedText::GetPathDataGroupByPath((dir / "sub").string(), {}).empty());
  EXPECT_TRUE(EncryptedText::GetPathDataGroupByPath((dir / "missing").string(), {}).empty());
}

TEST(EncryptedText, FormatJsonIndentsWithTabs) {
  EXPECT_EQ(EncryptedText::FormatJson(""), "");
  EXPECT_EQ(EncryptedText::FormatJson(R"({"a":[1,2],"b":{}})"),
            "{\n\t\"a\":[\n\t\t1,\n\t\t2\n\t],\n\t\"b\":{\n\t\t\n\t}\n}");
  // Escaped commas stay on their line; brackets inside strings are not recognised.
  EXPECT_EQ(EncryptedText::FormatJson(R"(["x\,y"])"), "[\n\t\"x\\,y\"\n]");
  EXPECT_EQ(EncryptedText::FormatJson(R"("[")"), "\"[\n\t\"");
  // Unbalanced closing brackets keep the left margin instead of going below it.
  EXPECT_EQ(EncryptedText::FormatJson("}}"), "\n}\n}");
}

}  // namespace
