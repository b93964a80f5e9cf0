# The libraries of the web build, as the desktop's find_package and
# pkg_check_modules calls name them, so the rest of the build is the same.
# They come from the prefix that tools/web/build-deps.sh fills (the web
# preset points CMAKE_FIND_ROOT_PATH and PKG_CONFIG_LIBDIR at it); OpenAL is
# emscripten's own, over Web Audio. Static libraries: each target also
# names what its library needs (SDL2_ttf needs FreeType).

if(NOT CASTAWAY_WEB_PREFIX)
  message(FATAL_ERROR "The web build needs CASTAWAY_WEB_PREFIX, the folder that "
                      "tools/web/build-deps.sh filled; run make web")
endif()

add_library(Threads::Threads INTERFACE IMPORTED)

pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# SDL2 and its two companions install CMake packages (static targets) and,
# for the web, no pkg-config files of the companions.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image reads PNG with its own stb reader here, yet its package file
# asks for libpng whenever PNG is on; an empty target stands in for it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf-static)
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE SDL2_image::SDL2_image-static)

# No fontconfig in a browser: the page ships its font (font_locator.cpp).
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::OPENAL INTERFACE -lopenal)
# Sound files are decoded by libvorbisfile (CASTAWAY_AUDIO_DECODER=vorbisfile);
# libsndfile is not built for the web.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)

# The screens' libraries are linked whole (their panels register themselves);
# CMake knows no WHOLE_ARCHIVE for emscripten, whose wasm-ld takes the
# same flags as GNU ld.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
