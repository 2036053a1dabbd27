# The browser build of the game (Emscripten), included by the top CMakeLists.txt in place of the desktop's
# package look-ups. The libraries come from the prefix tools/web/build-libs.sh made (HOIST_WEB_PREFIX);
# the targets get the names the desktop's pkg-config look-ups give, so the rest of the build is the same.
if(NOT HOIST_WEB_PREFIX OR NOT EXISTS "${HOIST_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "HOIST_WEB_PREFIX must name the library prefix tools/web/build-libs.sh built (./dev web)")
endif()
set(_web "${HOIST_WEB_PREFIX}")

# hoist_web_library(TARGET INCLUDES <dirs> LIBS <archives or flags>)
function(hoist_web_library target)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l IN LISTS W_LIBS)
    if(l MATCHES "^-")
      list(APPEND libs "${l}")
    else()
      if(NOT EXISTS "${_web}/lib/lib${l}.a")
        message(FATAL_ERROR "the web library prefix lacks lib${l}.a: rebuild it (./dev web)")
      endif()
      list(APPEND libs "${_web}/lib/lib${l}.a")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

hoist_web_library(PkgConfig::SDL2 INCLUDES "${_web}/include/SDL2;${_web}/include" LIBS SDL2)
hoist_web_library(PkgConfig::SDL2_IMAGE INCLUDES "${_web}/include/SDL2" LIBS SDL2_image SDL2)
hoist_web_library(PkgConfig::SDL2_TTF INCLUDES "${_web}/include/SDL2" LIBS SDL2_ttf harfbuzz freetype SDL2)
# OpenAL is Emscripten's own, over WebAudio.
hoist_web_library(PkgConfig::OPENAL INCLUDES "" LIBS -lopenal)
hoist_web_library(PkgConfig::SNDFILE INCLUDES "${_web}/include" LIBS sndfile FLAC opus vorbisenc vorbis ogg)
hoist_web_library(PkgConfig::NETTLE INCLUDES "${_web}/include" LIBS nettle)
hoist_web_library(nlohmann_json::nlohmann_json INCLUDES "${_web}/include" LIBS "")
# No threads in the browser build: the game runs on the page's thread.
hoist_web_library(Threads::Threads INCLUDES "" LIBS "")

# The JSON library reports errors by exception, so exceptions are on, compiling and linking.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The data pack: the game's assets as tools/web/web.sh stages them (sounds as Ogg Vorbis) and the Latin
# fonts, at the paths Debian installs them. The Chinese and Thai fonts are not in it: the page fetches
# them when the game shows that language (tools/web/pre.js).
set(HOIST_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "the assets folder to pack")
set(HOIST_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "where the packed DejaVu Sans files are")
# (SHELL: keeps CMake from folding the repeated --preload-file flags into one.)
set(_pack "SHELL:--preload-file ${HOIST_WEB_ASSETS}@/assets")
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
  list(APPEND _pack "SHELL:--preload-file ${HOIST_WEB_FONT_DIR}/${f}@/usr/share/fonts/truetype/dejavu/${f}")
endforeach()

set(HOIST_WEB_LINK_OPTIONS
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS']"
  "--pre-js=${CMAKE_SOURCE_DIR}/tools/web/pre.js"
  ${_pack})

# Every object file of the game's libraries reaches the program (components register themselves from
# static initialisers); CMake knows no whole-archive link for this platform, wasm-ld has one.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
