// Sprite bytes to pixels: each sprite is decoded by its own kind (PNG or SVG), anything else never reaches a
// decoder, and a PNG declaring more pixels than the cap is refused from its header before decoding.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SpriteDecode.h"
#include "engine/core/Engine.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/Sprite.h"

namespace {

// Encodes a 3x2 picture in memory, giving a well-formed PNG for the cases to use as it is or to
// alter.
std::vector<uint8_t> SmallPng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
  std::vector<uint8_t> out(4096);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The last argument 0 leaves the stream open, because its position is still needed: SDL_RWtell
  // then gives the encoded length, and the 4096-byte buffer is cut down to it.
  EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

// A PNG starts with 8 signature bytes, then the IHDR chunk's length and type, 4 each, so width
// sits at byte 16 and height at 20, both big-endian: 60000 becomes 00 00 EA 60. The chunk's
// checksum is left as it was, so the expected message can only come from a check made ahead of
// decoding. `png` must hold at least 24 bytes.
void SetPngSize(std::vector<uint8_t>& png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
  }
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(SpriteDecode, EachKindByItsOwnDecoderAndHugePicturesRefusedFromTheHeader) {
  EngineConfig config;
  config.logToStderr = false;
  Engine engine(std::move(config));
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#f00"/></svg>)";
  std::vector<uint8_t> huge = SmallPng();
  SetPngSize(huge, 60000, 60000);
  std::vector<uint8_t> atCap = SmallPng();
  // 4096 * 4096 is exactly the cap of 16777216; one more row makes 16781312.
  SetPngSize(atCap, 4096, 4097);
  // The explicit length 14 keeps the terminating zero as part of the signature; without it the
  // string would stop after 13 characters.
  std::vector<uint8_t> xcf = Bytes(std::string("gimp xcf file\0", 14) + std::string(64, '\0'));
  std::vector<uint8_t> tga(64, 0);
  tga[2] = 2;  // an uncompressed true-colour TGA header: SDL2_image's guessing would try it
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool valid;             // the sprite is taken
    bool decodes;           // pixels come out
    const char* problem;    // part of the decoder's refusal
  };
  const Case cases[] = {
      {"a small PNG", SmallPng(), true, true, ""},
      {"an SVG", Bytes(svg), true, true, ""},
      {"a PNG declaring 60000x60000", huge, false, false, "declares 60000x60000 pixels, more than the 16777216 allowed"},
      {"a PNG one row over the cap", atCap, false, false, "more than the 16777216 allowed"},
      {"an XCF file", xcf, false, false, "not a PNG or SVG picture"},
      {"a TGA file", tga, false, false, "not a PNG or SVG picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused picture still yields a sprite object, with `valid` false. Its `kind` goes on to
    // the decoder even then, so the decoder must refuse the bytes by itself.
    auto sprite = Sprite::FromBytes(c.name, c.bytes);
    EXPECT_EQ(sprite->valid, c.valid);
    std::string error;
    SDL_Surface* surf = hoist::backend::DecodeSprite(c.bytes.data(), c.bytes.size(), sprite->kind, 16, 16, error);
    EXPECT_EQ(surf != nullptr, c.decodes) << error;
    if (surf) SDL_FreeSurface(surf);
    // The cases that decode have an empty `problem`, which skips the message check.
    if (*c.problem) {
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
  }
  bool logged = false;
  // The case name was passed as the sprite's name, so it appears inside the logged line.
  for (const auto& l : engine.log().lines())
    logged = logged || l.find("image a PNG declaring 60000x60000 declares 60000x60000 pixels") != std::string::npos;
  EXPECT_TRUE(logged) << "the log names the picture and the real problem";
}

}  // namespace
