# Puts the shipped files of data/ into the program folder without overwriting the pilot's own
# changes, the way package managers treat configuration files:
#   cmake -DSOURCE=<data folder> -DDEST=<program folder> [-DEARLIER=<list>] -P CopyProgramData.cmake
#
# The folder keeps a record, "Shipped files.sha256", of the SHA-256 of every file the build put
# there. A file is replaced only while the folder still holds exactly the copy shipped last time
# (or already holds the new one); a file that differs from that record was changed by the pilot
# (or by the program, which saves colour scales and maps there) and stays as it is. A shipped file
# the folder lacks is put there, since the program needs it; the sample map ("Sample Mifflin.*")
# is the exception: it is shipped into a folder once, and never again, whatever became of it.
#
# A folder without a record comes from an older build that copied data/ over it every time. A file
# there that still equals one of the copies those builds shipped (EarlierShippedFiles.sha256 beside
# this script, or EARLIER) is replaced; one that differs from all of them is the pilot's and is kept, and the
# build says so.

cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE OR NOT DEST)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<data folder> -DDEST=<program folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT IS_DIRECTORY "${SOURCE}")
  message(FATAL_ERROR "No data folder at ${SOURCE}")
endif()

set(record "${DEST}/Shipped files.sha256")
file(MAKE_DIRECTORY "${DEST}")

# What was shipped last time: lines of "<sha256>  <name>", as sha256sum writes them.
set(old_record "")
if(EXISTS "${record}")
  file(READ "${record}" old_record)
  file(STRINGS "${record}" lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9a-f]+)  (.+)$")
      string(SHA1 key "${CMAKE_MATCH_2}")
      set("last_${key}" "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

# Every copy the builds before the record shipped, by name: "<sha256>  <name>" lines.
if(NOT DEFINED EARLIER)
  set(EARLIER "${CMAKE_CURRENT_LIST_DIR}/EarlierShippedFiles.sha256")
endif()
set(lines "")
if(EXISTS "${EARLIER}")
  file(STRINGS "${EARLIER}" lines ENCODING UTF-8)
endif()
foreach(line IN LISTS lines)
  if(line MATCHES "^([0-9a-f]+)  (.+)$")
    string(SHA1 key "${CMAKE_MATCH_2}")
    list(APPEND "earlier_${key}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The sample map belongs to the pilot once it has been shipped here: the first start renames it to
# "Mifflin.*", and the pilot may delete that map as any other. The record keeps the sample's lines
# even while its files are gone, so that a deleted sample stays deleted. Builds before that left the
# lines out once the sample had been renamed, so any record at all, like a "Mifflin.bmp" in a folder
# without one, means the sample was shipped here before.
set(sample_shipped FALSE)
if(EXISTS "${record}" OR EXISTS "${DEST}/Mifflin.bmp")
  set(sample_shipped TRUE)
endif()

file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE "${SOURCE}" "${SOURCE}/*")
list(SORT names)
set(new_record "# What the build put into this folder last. A file that still matches its line here is\n# replaced by the next build's version; a file that differs is the pilot's and stays.\n")
set(kept "")
foreach(name IN LISTS names)
  set(from "${SOURCE}/${name}")
  set(to "${DEST}/${name}")
  file(SHA256 "${from}" new_hash)
  string(SHA1 key "${name}")
  set(last_hash "${last_${key}}")

  set(install FALSE)
  set(keep FALSE)
  set(recorded "${new_hash}")
  if(IS_SYMLINK "${to}" OR (EXISTS "${to}" AND IS_DIRECTORY "${to}"))
    # Something else stands at the name: never replaced.
    set(keep TRUE)
  elseif(EXISTS "${to}")
    file(SHA256 "${to}" have_hash)
    if(have_hash STREQUAL new_hash)
      # Already the new version.
    elseif(last_hash AND have_hash STREQUAL last_hash)
      set(install TRUE)
    elseif(NOT last_hash AND have_hash IN_LIST "earlier_${key}")
      set(install TRUE)
    else()
      set(keep TRUE)
    endif()
  elseif(sample_shipped AND name MATCHES "^Sample Mifflin\\.")
    # Not shipped again; the line says the sample was.
    if(last_hash)
      set(recorded "${last_hash}")
    endif()
  else()
    set(install TRUE)
  endif()

  # Said once, when a new version arrives that the folder does not take.
  if(keep AND NOT last_hash STREQUAL new_hash)
    list(APPEND kept "${name}")
  endif()
  if(install)
    get_filename_component(folder "${to}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    # A copy under a temporary name, then a rename: a running program never reads half a file.
    set(temp "${to}.copying")
    file(COPY_FILE "${from}" "${temp}")
    file(RENAME "${temp}" "${to}")
  endif()
  string(APPEND new_record "${recorded}  ${name}\n")
endforeach()

if(NOT new_record STREQUAL old_record)
  file(WRITE "${record}.new" "${new_record}")
  file(RENAME "${record}.new" "${record}")
endif()

foreach(name IN LISTS kept)
  message(STATUS "Kept the program folder's own \"${name}\"; the shipped version is data/${name} "
                 "(delete the folder's copy and build again to take it)")
endforeach()
