# Installs into a scratch prefix and checks the reference files beside the program: the starter
# set arrives with its names and bytes, a second install keeps a file a user changed there (also
# one named with other letter case) and brings back one removed, and the program started as
# bin/kiv runs from the folder that holds them, copies what an estimate reads into the user's
# own folder ($XDG_DATA_HOME/Kiv), and leaves its own folder as it was.
#   cmake -DBUILD=<build dir> -DPREFIX=<scratch prefix> -DSTARTER=<starter set> -P CheckReferenceFiles.cmake
set(names "労務単価.rab" "電気設定.ett" "機械設定.mtt" "ヘッダー.hdr" "表紙.frm" "Eﾏｽﾀｰ.MST" "Mﾏｽﾀｰ.MMS")
set(dir "${PREFIX}/lib/kiv")

function(install_into_prefix out)
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed: ${rc}\n${log}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

function(expect_shipped name)
  if(NOT EXISTS "${dir}/${name}" OR IS_DIRECTORY "${dir}/${name}")
    message(FATAL_ERROR "missing ${dir}/${name}")
  endif()
  file(SHA256 "${dir}/${name}" got)
  file(SHA256 "${STARTER}/${name}" shipped)
  file(SIZE "${dir}/${name}" size)
  if(NOT got STREQUAL shipped OR size EQUAL 0)
    message(FATAL_ERROR "${name} is not the starter set's file (${size} bytes)")
  endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
install_into_prefix(log)

# The starter set, byte for byte as the build wrote it.
foreach(name IN LISTS names)
  expect_shipped("${name}")
endforeach()
file(GLOB installed LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
list(SORT installed)
set(expected ${names} kiv)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "the program's folder holds [${installed}], expected [${expected}]")
endif()

# bin/kiv is a link into that folder, so the program's own folder is the one with the files.
if(NOT IS_SYMLINK "${PREFIX}/bin/kiv")
  message(FATAL_ERROR "bin/kiv is not a link to the program")
endif()
file(REAL_PATH "${PREFIX}/bin/kiv" linked)
file(REAL_PATH "${dir}/kiv" program)
if(NOT linked STREQUAL program)
  message(FATAL_ERROR "bin/kiv leads to ${linked}, not ${program}")
endif()

# A second install: the changed labour prices stay as the user left them, the removed cover
# layout comes back, a master the user keeps as "Eﾏｽﾀｰ.mst" is neither replaced nor shadowed by
# the shipped "Eﾏｽﾀｰ.MST", and the program is replaced as usual.
set(prices "1         配管工                        100     200")
file(WRITE "${dir}/労務単価.rab" "${prices}")
file(REMOVE "${dir}/表紙.frm")
file(REMOVE "${dir}/Eﾏｽﾀｰ.MST")
file(WRITE "${dir}/Eﾏｽﾀｰ.mst" "mine")
install_into_prefix(log)
if(EXISTS "${dir}/Eﾏｽﾀｰ.MST")
  message(FATAL_ERROR "the install put Eﾏｽﾀｰ.MST beside the user's Eﾏｽﾀｰ.mst")
endif()
file(READ "${dir}/Eﾏｽﾀｰ.mst" kept_master)
if(NOT kept_master STREQUAL "mine")
  message(FATAL_ERROR "the second install changed the user's master")
endif()
file(REMOVE "${dir}/Eﾏｽﾀｰ.mst")
install_into_prefix(log)
file(READ "${dir}/労務単価.rab" kept)
if(NOT kept STREQUAL prices)
  message(FATAL_ERROR "the second install replaced the user's labour prices: '${kept}'")
endif()
if(NOT log MATCHES "Keeping: [^\n]*労務単価\\.rab")
  message(FATAL_ERROR "the install does not say it kept the labour prices:\n${log}")
endif()
expect_shipped("表紙.frm")
expect_shipped("Eﾏｽﾀｰ.MST")
foreach(name IN LISTS names)
  if(NOT EXISTS "${dir}/${name}")
    message(FATAL_ERROR "missing ${name} after the second install")
  endif()
endforeach()

# Started as a user would, by the command bin/kiv (offscreen, with a profile of its own that
# holds the mode, so it comes up at its main window, and a data folder of its own), with an
# estimate named on the command line: the estimate reads its reference files, whether or not the
# file itself opens. Once the link has been followed into the program, the process is asked where
# it runs from, and once the user's folder holds the cover layout, the last file an estimate
# reads, the program is ended; it takes its own folder from that same place.
# Each entry of the program's folder with its checksum.
function(folder_state out)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${dir}" "${dir}/*")
  list(SORT entries)
  set(state "")
  foreach(name IN LISTS entries)
    if(IS_DIRECTORY "${dir}/${name}")
      string(APPEND state "${name} (a folder)\n")
    else()
      file(SHA256 "${dir}/${name}" sum)
      string(APPEND state "${name} ${sum}\n")
    endif()
  endforeach()
  set(${out} "${state}" PARENT_SCOPE)
endfunction()
folder_state(shipped_state)
file(WRITE "${PREFIX}/config/Kiv/kiv.ini" "[Select_Section]\nSelect=2\n")
set(seen "${PREFIX}/running-from")
execute_process(
  COMMAND sh -c [=[
    (
      i=0
      while [ $i -lt 400 ]; do
        exe=$(readlink "/proc/$$/exe" 2>/dev/null) || break
        case "$exe" in */kiv) [ -f "$2" ] || printf '%s' "$exe" > "$2" ;; esac
        [ -f "$2" ] && [ -f "$3/data/Kiv/表紙.frm" ] && break
        i=$((i + 1)); sleep 0.05
      done
      kill $$ 2>/dev/null
    ) &
    cd "$3" && exec env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$3/config" XDG_DATA_HOME="$3/data" "$1" "$3/first.MES"
  ]=] sh "${PREFIX}/bin/kiv" "${seen}" "${PREFIX}"
  TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT EXISTS "${seen}")
  message(FATAL_ERROR "bin/kiv did not start (${rc}):\n${out}")
endif()
file(READ "${seen}" running)
file(REAL_PATH "${running}" running)
if(NOT running STREQUAL program)
  message(FATAL_ERROR "bin/kiv runs ${running}, not ${program}")
endif()
cmake_path(GET running PARENT_PATH own)
foreach(name IN LISTS names)
  if(NOT EXISTS "${own}/${name}")
    message(FATAL_ERROR "the running program's folder ${own} lacks ${name}")
  endif()
endforeach()
# The user's folder got the files beside the program: the starter files, and the labour prices as
# the earlier user left them there.
foreach(name "労務単価.rab" "機械設定.mtt" "ヘッダー.hdr" "表紙.frm")
  if(NOT EXISTS "${PREFIX}/data/Kiv/${name}")
    message(FATAL_ERROR "the first start did not copy ${name} into the user's folder:\n${out}")
  endif()
  file(SHA256 "${PREFIX}/data/Kiv/${name}" got)
  file(SHA256 "${dir}/${name}" beside)
  if(NOT got STREQUAL beside)
    message(FATAL_ERROR "the user's ${name} is not the one beside the program")
  endif()
endforeach()
# Nothing of the program's folder changed, and nothing was added there.
folder_state(after_state)
if(NOT after_state STREQUAL shipped_state)
  message(FATAL_ERROR "the program changed its own folder:\nbefore:\n${shipped_state}after:\n${after_state}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
