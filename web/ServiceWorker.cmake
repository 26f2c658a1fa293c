# Writes the site's service worker (site/sw.js.in) with the list of the
# site's files to keep offline and a version that is a hash of them all, so
# that any change to the site makes a new sw.js and browsers take the new
# version. Run by the build:
#
#   cmake -DSITE=... -DTEMPLATE=... -DOUTPUT=... -DFILES=a|b|c -P ServiceWorker.cmake
string(REPLACE "|" ";" files "${FILES}")
set(hashes "")
set(listed "  './',")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listed "\n  '${file}',")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${listed}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
