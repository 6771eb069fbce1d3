# Each folder of engine/ and game/ is one module: an object library of the
# .cpp files under it. Objects are linked straight into every program, so
# components that register themselves from static initialisers are never
# dropped by the linker. The programs link the whole closure of what they use.
# A module includes headers only of itself and of the modules it declares;
# marksman_check_includes() makes that a build step, and the declarations
# form no cycle (checked at configure time).

function(marksman_module name folder)
  cmake_parse_arguments(M "" "" "MODULES;LIBS" ${ARGN})
  set_property(GLOBAL PROPERTY MARKSMAN_DEPS_${name} ${M_MODULES})
  set_property(GLOBAL PROPERTY MARKSMAN_LIBS_${name} ${M_LIBS})
  set_property(GLOBAL PROPERTY MARKSMAN_FOLDER_${name} ${folder})
  set_property(GLOBAL APPEND PROPERTY MARKSMAN_ALL ${name})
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

# Fails configuration when the declared dependencies form a cycle.
function(marksman_check_cycles)
  get_property(all GLOBAL PROPERTY MARKSMAN_ALL)
  set(done)
  foreach(start ${all})
    # Depth-first walk with an explicit path; a module met again on the
    # current path closes a cycle.
    set(stack "${start}")
    set(path)
    set(visited)
    while(stack)
      list(POP_BACK stack top)
      if(top MATCHES "^<(.*)$")
        list(POP_BACK path)
        continue()
      endif()
      if(top IN_LIST path)
        list(APPEND path ${top})
        list(JOIN path " -> " text)
        message(FATAL_ERROR "Module dependency cycle: ${text}")
      endif()
      if(top IN_LIST visited OR top IN_LIST done)
        continue()
      endif()
      list(APPEND visited ${top})
      list(APPEND path ${top})
      list(APPEND stack "<${top}")
      get_property(deps GLOBAL PROPERTY MARKSMAN_DEPS_${top})
      list(APPEND stack ${deps})
    endwhile()
    list(APPEND done ${visited})
  endforeach()
endfunction()

# One build step per module: its quoted includes of engine/ and game/ headers
# must name only itself and the modules it declares (cmake/CheckIncludes.cmake).
function(marksman_check_includes)
  marksman_check_cycles()
  get_property(all GLOBAL PROPERTY MARKSMAN_ALL)
  get_property(existing GLOBAL PROPERTY MARKSMAN_EXISTING)
  set(folders)
  foreach(m ${all})
    get_property(f GLOBAL PROPERTY MARKSMAN_FOLDER_${m})
    list(APPEND folders "${m}=${f}")
  endforeach()
  list(JOIN folders "|" folders_arg)
  foreach(m ${existing})
    get_property(f GLOBAL PROPERTY MARKSMAN_FOLDER_${m})
    get_property(deps GLOBAL PROPERTY MARKSMAN_DEPS_${m})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${f}/*.cpp ${CMAKE_SOURCE_DIR}/${f}/*.h)
    set(allowed ${m} ${deps})
    list(JOIN allowed "|" allowed_arg)
    list(JOIN files "|" files_arg)
    set(stamp ${CMAKE_BINARY_DIR}/module_rule/${m}.ok)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DMODULE=${m} "-DFOLDERS=${folders_arg}" "-DALLOWED=${allowed_arg}"
              "-DFILES=${files_arg}" -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
      DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
      COMMENT "Checking the includes of ${m}"
      VERBATIM)
    add_custom_target(${m}_includes DEPENDS ${stamp})
    add_dependencies(${m} ${m}_includes)
  endforeach()
endfunction()

# Platform variants of a source file: FooWeb.cpp (and WebFoo.cpp) belong to the
# web build. Where a variant is on, its file replaces Foo.cpp; where it is
# off, the variant file is left out.
function(marksman_platform_sources var)
  set(kept)
  foreach(f ${${var}})
    get_filename_component(stem ${f} NAME_WE)
    get_filename_component(dir ${f} DIRECTORY)
    set(keep ON)
    foreach(v Web)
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
