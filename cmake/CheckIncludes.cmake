# Run as a build step for one module (cmake -P): every quoted include of an
# engine/ or game/ header must name the module itself or one it declares,
# so a new cycle or a stray dependency fails the build where it is written.
#   MODULE   the module's name (game_actors)
#   FOLDERS  "name=folder" for every module, ';'-separated as "name=folder|..."
#   ALLOWED  the module and the modules it builds on, '|'-separated
#   FILES    the module's sources and headers, '|'-separated
#   STAMP    written when the module passes

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" folders "${FOLDERS}")
string(REPLACE "|" ";" allowed "${ALLOWED}")
string(REPLACE "|" ";" files "${FILES}")

# Longest folder first, so game/ui/level wins over a shorter match.
set(pairs)
foreach(entry ${folders})
  string(REPLACE "=" ";" kv "${entry}")
  list(GET kv 0 name)
  list(GET kv 1 folder)
  string(LENGTH "${folder}" len)
  math(EXPR key "1000 - ${len}")
  list(APPEND pairs "${key}=${folder}/=${name}")
endforeach()
list(SORT pairs COMPARE NATURAL)

set(failures)
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine|game)/")
  foreach(line ${lines})
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(header "${CMAKE_MATCH_1}")
    set(owner)
    foreach(p ${pairs})
      string(REPLACE "=" ";" kv "${p}")
      list(GET kv 1 prefix)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0)
        list(GET kv 2 owner)
        break()
      endif()
    endforeach()
    if(NOT owner)
      list(APPEND failures "${file}: ${header} belongs to no module")
    elseif(NOT owner IN_LIST allowed)
      list(APPEND failures "${file}: includes ${header}, but ${MODULE} does not build on ${owner}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Module rule broken (declare the dependency in CMakeLists.txt, "
                      "or reach the higher module through an interface in the lower one):\n  ${text}")
endif()
file(WRITE "${STAMP}" "")
