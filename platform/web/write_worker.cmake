# Writes the service worker of the site in SITE from TEMPLATE (sw.js.in):
# the files it keeps, every file of the site but itself and the source maps,
# each with the start of its SHA-256, and the site's version, a hash of them
# all. Run once the site's files are in place:
#   cmake -DSITE=<folder> -DTEMPLATE=<sw.js.in> -P write_worker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(SORT names)
set(entries)
set(all "")
foreach(name ${names})
  if(name STREQUAL "sw.js" OR name MATCHES "\\.map$" OR IS_DIRECTORY ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(SUBSTRING ${hash} 0 16 start)
  list(APPEND entries "${name}:${start}")
  string(APPEND all "${name} ${hash}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 KT_SITE_VERSION)
list(JOIN entries " " KT_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
