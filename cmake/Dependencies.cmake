# Every third-party library comes from a Debian package installed by
# scripts/install-deps; a missing one stops the configure step with its name.

function(rotwalker_missing what package)
  message(FATAL_ERROR
    "${what} was not found: install the Debian package '${package}' "
    "(scripts/install-deps installs everything this project needs).")
endfunction()

find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
  rotwalker_missing("pkg-config" "pkg-config")
endif()

find_package(glm CONFIG QUIET)
if(NOT glm_FOUND)
  rotwalker_missing("GLM" "libglm-dev")
endif()

find_package(CLI11 CONFIG QUIET)
if(NOT CLI11_FOUND)
  rotwalker_missing("CLI11" "libcli11-dev")
endif()

find_package(nlohmann_json CONFIG QUIET)
if(NOT nlohmann_json_FOUND)
  rotwalker_missing("nlohmann-json" "nlohmann-json3-dev")
endif()

find_package(SQLite3 QUIET)
if(NOT SQLite3_FOUND)
  rotwalker_missing("SQLite" "libsqlite3-dev")
endif()

pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)
if(NOT BULLET_FOUND)
  rotwalker_missing("Bullet physics" "libbullet-dev")
endif()

find_path(RECAST_INCLUDE_DIR recastnavigation/DetourCrowd.h)
find_library(RECAST_LIBRARY Recast)
find_library(DETOUR_LIBRARY Detour)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd)
if(NOT RECAST_INCLUDE_DIR OR NOT RECAST_LIBRARY OR NOT DETOUR_LIBRARY OR NOT DETOUR_CROWD_LIBRARY)
  rotwalker_missing("Recast/Detour" "librecast-dev")
endif()
add_library(recastnavigation INTERFACE)
target_include_directories(recastnavigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(recastnavigation INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

find_package(SDL2 CONFIG QUIET)
if(NOT SDL2_FOUND)
  rotwalker_missing("SDL2" "libsdl2-dev")
endif()

pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
if(NOT EPOXY_FOUND)
  rotwalker_missing("libepoxy" "libepoxy-dev")
endif()

pkg_check_modules(OPENAL QUIET IMPORTED_TARGET openal)
if(NOT OPENAL_FOUND)
  rotwalker_missing("OpenAL" "libopenal-dev")
endif()

find_path(STB_INCLUDE_DIR stb/stb_truetype.h)
if(NOT STB_INCLUDE_DIR)
  rotwalker_missing("stb" "libstb-dev")
endif()
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${STB_INCLUDE_DIR}/stb)

find_file(ROTWALKER_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(NOT ROTWALKER_FONT)
  rotwalker_missing("The DejaVu Sans font" "fonts-dejavu-core")
endif()

# The desktop notification library is optional at run time; the build links it when present.
pkg_check_modules(LIBNOTIFY QUIET IMPORTED_TARGET libnotify)

if(ROTWALKER_BUILD_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    rotwalker_missing("GoogleTest" "libgtest-dev and libgmock-dev")
  endif()
  include(GoogleTest)
endif()

if(ROTWALKER_BUILD_BENCH)
  find_package(benchmark CONFIG QUIET)
  if(NOT benchmark_FOUND)
    rotwalker_missing("Google Benchmark" "libbenchmark-dev")
  endif()
endif()
