# Writes ${SITE}/sw.js from ${TEMPLATE} with @RF_CACHE_VERSION@ set to a digest of everything
# the worker caches, so a changed build gets a new cache and the old one is dropped.
set(digest "")
foreach(f ringfall.js ringfall.wasm ringfall.data index.html page.js page.css manifest.webmanifest icon.svg)
  if(NOT EXISTS "${SITE}/${f}")
    message(FATAL_ERROR "stamp_service_worker: ${SITE}/${f} is missing")
  endif()
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND digest "${h}")
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING "${digest}" 0 16 RF_CACHE_VERSION)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
