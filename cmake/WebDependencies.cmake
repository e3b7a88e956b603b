# The browser build's libraries. SDL2, Bullet and SQLite are built for the browser from
# Debian's source packages by web/build-deps into ROTWALKER_WEB_DEPS; the header-only
# libraries are Debian's own headers; OpenAL and WebGL 2 come with emscripten. The targets
# carry the desktop build's names, so the rest of the build links them the same way.

set(ROTWALKER_WEB_DEPS "" CACHE PATH "Where web/build-deps installed the browser libraries")
if(NOT EXISTS "${ROTWALKER_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser libraries are missing from '${ROTWALKER_WEB_DEPS}': "
                      "'make web' builds them (web/build-deps).")
endif()

set(ROTWALKER_WEB_NAVIGATION "" CACHE PATH
    "Where scripts/install-deps web unpacked the page's navigation library")
if(NOT EXISTS "${ROTWALKER_WEB_NAVIGATION}/wasm/dist/recast-navigation.wasm.js")
  message(FATAL_ERROR "The navigation library is missing from '${ROTWALKER_WEB_NAVIGATION}': "
                      "run scripts/install-deps web.")
endif()

# Only the header-only libraries' own folders are shared with the browser build: the rest
# of /usr/include is the desktop's C library.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(header_dir glm nlohmann CLI)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/install-deps.")
  endif()
  file(MAKE_DIRECTORY ${host_headers})
  file(CREATE_LINK /usr/include/${header_dir} ${host_headers}/${header_dir} SYMBOLIC)
endforeach()

function(rotwalker_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBRARIES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
  target_link_libraries(${name} INTERFACE ${arg_LIBRARIES})
  target_link_options(${name} INTERFACE ${arg_OPTIONS})
endfunction()

rotwalker_web_library(glm::glm INCLUDES ${host_headers})
rotwalker_web_library(nlohmann_json::nlohmann_json INCLUDES ${host_headers})
rotwalker_web_library(CLI11::CLI11 INCLUDES ${host_headers})
rotwalker_web_library(stb INCLUDES /usr/include/stb)

set(web_lib ${ROTWALKER_WEB_DEPS}/lib)
rotwalker_web_library(SDL2::SDL2 INCLUDES ${ROTWALKER_WEB_DEPS}/include/SDL2
  LIBRARIES ${web_lib}/libSDL2.a)
rotwalker_web_library(PkgConfig::BULLET INCLUDES ${ROTWALKER_WEB_DEPS}/include/bullet
  LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a
            ${web_lib}/libLinearMath.a)
rotwalker_web_library(SQLite::SQLite3 INCLUDES ${ROTWALKER_WEB_DEPS}/include
  LIBRARIES ${web_lib}/libsqlite3.a)
rotwalker_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
# WebGL 2 is the browser's; nothing loads its entry points.
rotwalker_web_library(PkgConfig::EPOXY OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The page reads its content and font from the packed file system.
set(ROTWALKER_FONT /fonts/DejaVuSans.ttf)
set(ROTWALKER_DESKTOP_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# Content files that do not parse raise exceptions the loader catches and reports.
add_compile_options(-fexceptions)
# The standard library pieces this toolchain's libc++ lacks.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/../web/compat/standard_library.h>")
# This toolchain's clang runs routines through the experimental coroutine library, the one
# its standard library has, and warns that a later clang will want the standard one.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The browser links no build of Recast/Detour: the navigation sources that call it are
# replaced by the backend in web/platform/, which drives the page's navigation module.
set(ROTWALKER_DETOUR_SOURCES
    "platform/navigation/(navigation|nav_mesh|nav_mesh_agent|nav_mesh_build|last_build)\\.cpp$")
file(GLOB ROTWALKER_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/../web/platform/*.cpp)
add_library(recastnavigation INTERFACE)
