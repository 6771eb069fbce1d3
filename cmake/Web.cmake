# The WebAssembly build (Emscripten): the libraries come from the prefix that
# scripts/web-deps.sh fills, under the same target names as on the desktop,
# so the module list stays one.
set(MARKSMAN_WEB_PREFIX "$ENV{HOME}/.cache/marksman-web/prefix" CACHE PATH "Libraries built for the web")
if(NOT EXISTS "${MARKSMAN_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No web libraries in ${MARKSMAN_WEB_PREFIX}: run scripts/web-deps.sh")
endif()

function(marksman_web_lib name)
  cmake_parse_arguments(W "" "" "LIBS;OPTIONS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${MARKSMAN_WEB_PREFIX}/include")
  set(paths)
  foreach(l ${W_LIBS})
    list(APPEND paths "${MARKSMAN_WEB_PREFIX}/lib/lib${l}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${paths})
  if(W_OPTIONS)
    target_compile_options(${name} INTERFACE ${W_OPTIONS})
  endif()
  if(W_LINK)
    target_link_options(${name} INTERFACE ${W_LINK})
  endif()
endfunction()

# Exceptions are part of the game's error handling (tables, cipher, JSON).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The standard names for coroutines (cmake/web-include/coroutine).
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A sequence hands over to the next one by a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

marksman_web_lib(Threads::Threads)
marksman_web_lib(glm::glm)
marksman_web_lib(nlohmann_json::nlohmann_json)
marksman_web_lib(CLI11::CLI11)
marksman_web_lib(SDL2::SDL2)
marksman_web_lib(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${MARKSMAN_WEB_PREFIX}/include/bullet")
marksman_web_lib(PkgConfig::GLES LINK -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
marksman_web_lib(PkgConfig::OPENAL LINK -lopenal)
marksman_web_lib(PkgConfig::FREETYPE LIBS freetype)
target_include_directories(PkgConfig::FREETYPE SYSTEM INTERFACE "${MARKSMAN_WEB_PREFIX}/include/freetype2")
marksman_web_lib(PkgConfig::CURL LINK -sFETCH=1)
marksman_web_lib(PkgConfig::PCRE2 LIBS pcre2-8 OPTIONS -DPCRE2_STATIC)
marksman_web_lib(OpenSSL::SSL)
marksman_web_lib(OpenSSL::Crypto LIBS crypto)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE "${MARKSMAN_WEB_PREFIX}/include/stb")

# No Recast/Detour in the page: it reads the shipped navigation tiles with
# its own query (engine/nav/NavMeshDataWeb.cpp) and never bakes.
add_library(recast INTERFACE)

# Files a variant stands in for: FooWeb.cpp replaces Foo.cpp.
set(MARKSMAN_VARIANTS Web)
# The desktop window has no place in a page.
set(MARKSMAN_WEB_DROPS engine/render/SdlWindow.cpp)

set(MARKSMAN_CONTENT_DIR "/content")
