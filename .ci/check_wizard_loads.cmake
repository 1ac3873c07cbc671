# Each program tools/wizard builds, built alone as its target, has all that
# it loads at run time: every path of the build folder compiled into it (a
# definition of a target it depends on, such as QUORVALE_PROVIDERS_PATH),
# and every path that such a file of the configuration names in turn
# (odbc/odbcinst.ini names the drivers), is made by a target it depends on;
# a path outside the build folder (MariaDB's driver) must be there.
#
# A fresh build folder is configured, nothing is compiled: the targets and
# what each depends on come from CMake's file API, the graph the build tool
# follows for `cmake --build --target`.
#
#   cmake [-DFOLDER=DIR] -P .ci/check_wizard_loads.cmake
cmake_minimum_required(VERSION 3.25)

# Each program's target, then the targets of the programs it starts on the
# machine that another program installed there: quorvale-machine's
# `uninstall` starts the Uninstall.exe that Client installed.
set(programs "Server" "Client" "quorvale-machine:UninstallForSize")

get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT FOLDER)
  set(FOLDER "${source}/build-wizard-check")
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(WRITE "${FOLDER}/.cmake/api/v1/query/codemodel-v2" "")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${FOLDER}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "the configuration in ${FOLDER} failed:\n${log}")
endif()

set(reply "${FOLDER}/.cmake/api/v1/reply")
file(GLOB index "${reply}/index-*.json")
file(READ "${index}" json)
string(JSON codemodel GET "${json}" reply codemodel-v2 jsonFile)
file(READ "${reply}/${codemodel}" json)

# The array at `key` (a list of keys) of a JSON text, as a list of the
# member `member` of each entry.
function(members json key member out)
  set(values "")
  string(JSON array ERROR_VARIABLE none GET "${json}" ${key})
  if(NOT none)
    string(JSON n LENGTH "${array}")
    if(n GREATER 0)
      math(EXPR n "${n} - 1")
      foreach(i RANGE ${n})
        string(JSON value GET "${array}" ${i} ${member})
        list(APPEND values "${value}")
      endforeach()
    endif()
  endif()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()

# Per target id: its JSON, and per name its id; the target that makes each artifact.
members("${json}" "configurations;0;targets" jsonFile target_files)
foreach(target_file IN LISTS target_files)
  file(READ "${reply}/${target_file}" target_json)
  string(JSON id GET "${target_json}" id)
  string(JSON name GET "${target_json}" name)
  set("json_${id}" "${target_json}")
  set("id_${name}" "${id}")
  members("${target_json}" artifacts path artifacts)
  foreach(path IN LISTS artifacts)
    if(NOT IS_ABSOLUTE "${path}")
      set(path "${FOLDER}/${path}")
    endif()
    set("made_by_${path}" "${name}")
  endforeach()
endforeach()

# Everything reached from the list `start` by the function `step`, which
# sets `next` to what an item leads to; the start included.
function(reach start step out)
  set(seen "")
  set(todo "${start}")
  while(todo)
    list(POP_FRONT todo item)
    if(NOT item IN_LIST seen)
      list(APPEND seen "${item}")
      cmake_language(CALL ${step} "${item}")
      list(APPEND todo ${next})
    endif()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# The ids of the targets a target depends on directly.
function(dependencies_of id)
  members("${json_${id}}" dependencies id next)
  set(next "${next}" PARENT_SCOPE)
endfunction()

# The absolute paths that a file or folder of the build folder names (the
# files a folder holds, line by line), unless a target makes it: what a
# configuration file such as odbcinst.ini points at.
function(named_by path)
  set(next "")
  if(NOT DEFINED "made_by_${path}" AND EXISTS "${path}")
    string(FIND "${path}" "${FOLDER}/" at)
    if(at EQUAL 0)
      set(files "${path}")
      if(IS_DIRECTORY "${path}")
        file(GLOB files "${path}/*")
      endif()
      foreach(f IN LISTS files)
        file(STRINGS "${f}" lines REGEX "(^|[= \"])/")
        foreach(line IN LISTS lines)
          string(REGEX MATCHALL "(^|[= \"])/[^ \t\";]+" named "${line}")
          list(TRANSFORM named REPLACE "^[= \"]" "")
          list(APPEND next ${named})
        endforeach()
      endforeach()
    endif()
  endif()
  set(next "${next}" PARENT_SCOPE)
endfunction()

# The build-folder paths compiled into the targets (quoted definitions).
function(compiled_paths ids out)
  set(paths "")
  foreach(id IN LISTS ids)
    string(JSON n ERROR_VARIABLE none LENGTH "${json_${id}}" compileGroups)
    if(none)
      continue()
    endif()
    math(EXPR n "${n} - 1")
    foreach(g RANGE ${n})
      members("${json_${id}}" "compileGroups;${g};defines" define defines)
      foreach(define IN LISTS defines)
        if(define MATCHES "^[A-Za-z_0-9]+=\"(/[^\"]*)\"$")
          string(FIND "${CMAKE_MATCH_1}" "${FOLDER}/" at)
          if(at EQUAL 0)
            list(APPEND paths "${CMAKE_MATCH_1}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES paths)
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(row IN LISTS programs)
  string(REPLACE ":" ";" row "${row}")
  list(POP_FRONT row program)
  reach("${id_${program}}" dependencies_of built)
  set(built_names "")
  foreach(id IN LISTS built)
    string(REGEX REPLACE "::.*" "" name "${id}")
    list(APPEND built_names "${name}")
  endforeach()
  set(runs "${built}")
  foreach(started IN LISTS row)
    reach("${id_${started}}" dependencies_of more)
    list(APPEND runs ${more})
  endforeach()
  compiled_paths("${runs}" compiled)
  reach("${compiled}" named_by paths)

  # Each path: a target's artifact, a file of the host, or a file or folder
  # the configuration wrote (followed above).
  set(loads "")
  foreach(path IN LISTS paths)
    string(FIND "${path}" "${FOLDER}/" at)
    if(DEFINED "made_by_${path}")
      list(APPEND loads "${path}")
      if(NOT "${made_by_${path}}" IN_LIST built_names)
        list(APPEND faults "${program} loads ${path}, but does not depend on ${made_by_${path}}, which makes it")
      endif()
    elseif(NOT at EQUAL 0)
      list(APPEND loads "${path}")
      if(NOT EXISTS "${path}")
        list(APPEND faults "${program} loads ${path}, which is not on this machine")
      endif()
    elseif(NOT EXISTS "${path}")
      list(APPEND faults "${program} names ${path}, which no target of the build makes")
    endif()
  endforeach()
  list(TRANSFORM loads REPLACE ".*/" "")
  list(JOIN loads ", " loads)
  message(STATUS "${program} loads ${loads}")
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "What tools/wizard builds misses what its programs load:\n  ${text}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
