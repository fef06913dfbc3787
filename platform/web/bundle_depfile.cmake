# Writes the make-style depfile of the page script's bundle from esbuild's
# metafile, so that the bundle is made again when any module it took in
# changes, and a new module needs no list: esbuild follows the imports from
# main.js, and this names what it read. The staged copies are named by their
# sources: a module by platform/web/js/, shared.js by the build's, and in the
# tests' site the two program tables by what was staged under their names.
# cmake -DMETA=<metafile> -DDEPFILE=<out> -DTARGET=<bundle> -DMODULES=<js folder>
#       -DSHARED=<shared.js> [-DPROGRAM_TABLE=<the tests' programs.js>] -P bundle_depfile.cmake
file(READ "${META}" meta)
string(JSON count LENGTH "${meta}" inputs)
set(deps)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name MEMBER "${meta}" inputs ${i})
  if(name STREQUAL "shared.js")
    set(source "${SHARED}")
  elseif(PROGRAM_TABLE AND name STREQUAL "programs.js")
    set(source "${PROGRAM_TABLE}")
  elseif(PROGRAM_TABLE AND name STREQUAL "site_programs.js")
    set(source "${MODULES}/programs.js")
  else()
    set(source "${MODULES}/${name}")
  endif()
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The bundle took in ${name}, and there is no ${source}: "
                        "a module of the page belongs in ${MODULES}/.")
  endif()
  string(REPLACE " " "\\ " source "${source}")
  string(APPEND deps " \\\n  ${source}")
endforeach()
string(REPLACE " " "\\ " target "${TARGET}")
file(WRITE "${DEPFILE}" "${target}:${deps}\n")
