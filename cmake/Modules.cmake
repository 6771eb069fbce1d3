# Each folder of engine/ and game/ is one module: an object library of the
# .cpp files under it. Objects are linked straight into every program, so
# components that register themselves from static initialisers are never
# dropped by the linker. Modules may depend on each other in cycles; the
# programs link the whole closure.

function(marksman_module name folder)
  cmake_parse_arguments(M "" "" "MODULES;LIBS" ${ARGN})
  set_property(GLOBAL PROPERTY MARKSMAN_DEPS_${name} ${M_MODULES})
  set_property(GLOBAL PROPERTY MARKSMAN_LIBS_${name} ${M_LIBS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  marksman_platform_sources(sources)
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${MARKSMAN_WARNINGS})
    target_compile_definitions(${name} PUBLIC
      MARKSMAN_CONTENT_DIR="${MARKSMAN_CONTENT_DIR}"
      MARKSMAN_DEBUG_BUILD=${MARKSMAN_DEBUG_BUILD})
    target_link_libraries(${name} PUBLIC ${M_LIBS})
    # Headers of modules this one builds on, with their libraries' include paths.
    foreach(dep ${M_MODULES})
      get_property(dep_libs GLOBAL PROPERTY MARKSMAN_LIBS_${dep})
      target_link_libraries(${name} PUBLIC ${dep_libs})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY MARKSMAN_EXISTING ${name})
  endif()
endfunction()

# All modules reachable from the given ones.
function(marksman_closure out)
  set(todo ${ARGN})
  set(seen)
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${m})
    get_property(deps GLOBAL PROPERTY MARKSMAN_DEPS_${m})
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(marksman_link target)
  marksman_closure(all ${ARGN})
  get_property(existing GLOBAL PROPERTY MARKSMAN_EXISTING)
  foreach(m ${all})
    if(m IN_LIST existing)
      target_link_libraries(${target} PRIVATE ${m})
    endif()
    get_property(libs GLOBAL PROPERTY MARKSMAN_LIBS_${m})
    target_link_libraries(${target} PRIVATE ${libs})
  endforeach()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    MARKSMAN_CONTENT_DIR="${MARKSMAN_CONTENT_DIR}"
    MARKSMAN_DEBUG_BUILD=${MARKSMAN_DEBUG_BUILD}
    MARKSMAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MARKSMAN_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# Platform variants of a source file: FooWeb.cpp (and WebFoo.cpp) belong to the
# web build, FooNoDetour.cpp to a build without Detour. Where a variant is on,
# its file replaces Foo.cpp; where it is off, the variant file is left out.
function(marksman_platform_sources var)
  set(kept)
  foreach(f ${${var}})
    get_filename_component(stem ${f} NAME_WE)
    get_filename_component(dir ${f} DIRECTORY)
    set(keep ON)
    foreach(v Web NoDetour)
      if(stem MATCHES "${v}$" OR (v STREQUAL "Web" AND stem MATCHES "^Web[A-Z]"))
        if(NOT v IN_LIST MARKSMAN_VARIANTS)
          set(keep OFF)
        endif()
      elseif(v IN_LIST MARKSMAN_VARIANTS AND EXISTS "${dir}/${stem}${v}.cpp")
        set(keep OFF)
      endif()
    endforeach()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    if(rel IN_LIST MARKSMAN_WEB_DROPS)
      set(keep OFF)
    endif()
    if(keep)
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()
