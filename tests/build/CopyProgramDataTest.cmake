# Runs the build's data copy step over a small data folder several times, as successive builds
# do, with a pilot changing the program folder in between:
#   cmake -DSCRIPT=<CopyProgramData.cmake> -DWORK=<scratch folder> -P CopyProgramDataTest.cmake

cmake_minimum_required(VERSION 3.22)

set(data "${WORK}/data")
set(program "${WORK}/program")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${data}")
set(failures "")

function(put path text)
  file(WRITE "${path}" "${text}")
endfunction()

function(expect path text why)
  if(NOT EXISTS "${path}")
    set(failures "${failures}\n  ${why}: ${path} is missing" PARENT_SCOPE)
    return()
  endif()
  file(READ "${path}" have)
  if(NOT have STREQUAL text)
    set(failures "${failures}\n  ${why}: ${path} holds \"${have}\", expected \"${text}\"" PARENT_SCOPE)
  endif()
endfunction()

function(expect_missing path why)
  if(EXISTS "${path}")
    set(failures "${failures}\n  ${why}: ${path} is there" PARENT_SCOPE)
  endif()
endfunction()

function(build)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${data} -DDEST=${program}
                          -DEARLIER=${WORK}/earlier.sha256 -P "${SCRIPT}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the copy step failed (${rc}): ${out}${err}")
  endif()
  set(build_output "${out}" PARENT_SCOPE)
endfunction()

# A fresh program folder gets every shipped file, and the record of what was shipped.
put("${data}/Default scales.sca" "scales 1")
put("${data}/Availability.txt" "table 1")
put("${data}/SoundingURL.txt" "sounding 1")
put("${data}/Sample Mifflin.bmp" "bmp 1")
put("${data}/Sample Mifflin.ini" "ini 1")
build()
expect("${program}/Default scales.sca" "scales 1" "fresh folder")
expect("${program}/Sample Mifflin.bmp" "bmp 1" "fresh folder")
file(SHA256 "${data}/Availability.txt" hash)
set(record "")
if(EXISTS "${program}/Shipped files.sha256")
  file(READ "${program}/Shipped files.sha256" record)
endif()
if(NOT record MATCHES "(^|\n)${hash}  Availability.txt\n")
  set(failures "${failures}\n  the record lacks Availability.txt's hash: ${record}")
endif()

# The pilot edits the scales and deletes the sounding address; the sample map is renamed by the
# first start. The next build ships new versions of the scales, the table and the sample.
put("${program}/Default scales.sca" "pilot's scales")
file(REMOVE "${program}/SoundingURL.txt")
file(RENAME "${program}/Sample Mifflin.bmp" "${program}/Mifflin.bmp")
file(RENAME "${program}/Sample Mifflin.ini" "${program}/Mifflin.ini")
put("${data}/Default scales.sca" "scales 2")
put("${data}/Availability.txt" "table 2")
put("${data}/Sample Mifflin.bmp" "bmp 2")
build()
expect("${program}/Default scales.sca" "pilot's scales" "a file the pilot changed")
if(NOT build_output MATCHES "Default scales.sca")
  set(failures "${failures}\n  the build did not name the kept file: ${build_output}")
endif()
expect("${program}/Availability.txt" "table 2" "an untouched shipped copy takes the new version")
expect("${program}/SoundingURL.txt" "sounding 1" "a deleted shipped file comes back")
expect_missing("${program}/Sample Mifflin.bmp" "the renamed sample map")
expect_missing("${program}/Sample Mifflin.ini" "the renamed sample map")
expect("${program}/Mifflin.bmp" "bmp 1" "the renamed sample map")

# Builds without news leave the pilot's file alone too; a later version of a file the pilot never
# touched still goes in.
build()
expect("${program}/Default scales.sca" "pilot's scales" "a second build over the pilot's file")
put("${data}/Availability.txt" "table 3")
build()
expect("${program}/Availability.txt" "table 3" "the next version of an untouched file")
expect("${program}/Default scales.sca" "pilot's scales" "a third build over the pilot's file")

# A folder assembled before the record existed: a file equal to data/ is recorded and updated
# later; one equal to a copy the earlier builds shipped takes the new version; one that differs
# from all of them is the pilot's and stays.
file(REMOVE_RECURSE "${program}")
file(MAKE_DIRECTORY "${program}")
put("${program}/Availability.txt" "table 3")
put("${program}/SoundingURL.txt" "pilot's sounding")
put("${program}/Default scales.sca" "scales 1")
file(SHA256 "${program}/Default scales.sca" scales1)
file(SHA256 "${program}/SoundingURL.txt" pilots)
put("${WORK}/earlier.sha256" "# earlier builds\n${scales1}  Default scales.sca\n${pilots}  Availability.txt\n")
build()
expect("${program}/SoundingURL.txt" "pilot's sounding" "a differing file in a folder without a record")
expect("${program}/Default scales.sca" "scales 2" "an earlier shipped copy in a folder without a record")
expect("${program}/Sample Mifflin.bmp" "bmp 2" "a missing file in a folder without a record")
put("${data}/Availability.txt" "table 4")
build()
expect("${program}/Availability.txt" "table 4" "a file recorded on adoption")

# Once shipped, the sample map is the pilot's: the first start renames it, the pilot deletes the
# renamed map, and no later build brings the sample back, not even a new version of it. Other
# shipped files the pilot deleted still come back, and a changed one still stays.
file(REMOVE_RECURSE "${program}")
file(MAKE_DIRECTORY "${program}")
build()
foreach(ext bmp ini)
  file(RENAME "${program}/Sample Mifflin.${ext}" "${program}/Mifflin.${ext}")
endforeach()
build()
file(REMOVE "${program}/Mifflin.bmp" "${program}/Mifflin.ini" "${program}/SoundingURL.txt")
put("${program}/Default scales.sca" "pilot's scales")
put("${data}/Sample Mifflin.bmp" "bmp 3")
put("${data}/Default scales.sca" "scales 3")
foreach(round first second)
  build()
  foreach(name "Sample Mifflin.bmp" "Sample Mifflin.ini" "Mifflin.bmp" "Mifflin.ini")
    expect_missing("${program}/${name}" "the deleted sample map, ${round} build after")
  endforeach()
  expect("${program}/SoundingURL.txt" "sounding 1" "a deleted shipped file, ${round} build after")
  expect("${program}/Default scales.sca" "pilot's scales" "a changed file, ${round} build after")
endforeach()
file(READ "${program}/Shipped files.sha256" record)
if(NOT record MATCHES "\n[0-9a-f]+  Sample Mifflin\\.bmp\n")
  set(failures "${failures}\n  the record forgot the shipped sample map: ${record}")
endif()

# A record written by a build that left the renamed sample's lines out: the sample was shipped
# there all the same and stays away after the pilot deleted it.
file(REMOVE_RECURSE "${program}")
file(MAKE_DIRECTORY "${program}")
build()
foreach(name "Sample Mifflin.bmp" "Sample Mifflin.ini")
  file(REMOVE "${program}/${name}")
endforeach()
file(STRINGS "${program}/Shipped files.sha256" lines)
list(FILTER lines EXCLUDE REGEX "  Sample Mifflin\\.")
list(JOIN lines "\n" lines)
put("${program}/Shipped files.sha256" "${lines}\n")
build()
expect_missing("${program}/Sample Mifflin.bmp" "a sample left out of an older record")
expect("${program}/SoundingURL.txt" "sounding 1" "a folder with an older record")

# A link at a shipped name is never followed or replaced.
file(REMOVE_RECURSE "${program}")
file(MAKE_DIRECTORY "${program}")
put("${WORK}/elsewhere.txt" "not the program's")
file(CREATE_LINK "${WORK}/elsewhere.txt" "${program}/SoundingURL.txt" SYMBOLIC)
build()
expect("${WORK}/elsewhere.txt" "not the program's" "a link at a shipped name")

if(failures)
  message(FATAL_ERROR "The data copy step went wrong:${failures}")
endif()
