# Writes dist/: exactly the files the page loads, and the offline worker naming them. The build's
# version is a digest of those files, so a new build gets a new worker and a new cache.
# cmake -DWEB=web/ -DBUILD=build dir -DICONS=icons dir -DOUT=dist dir -P make_dist.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(files
  ${WEB}/index.html ${WEB}/manifest.webmanifest ${ICONS}/icon-192.png ${ICONS}/icon-512.png
  ${BUILD}/pack.js ${BUILD}/pack.data
  ${BUILD}/shaadi-saga-simd.js ${BUILD}/shaadi-saga-simd.wasm
  ${BUILD}/shaadi-saga-scalar.js ${BUILD}/shaadi-saga-scalar.wasm)
set(sums "")
set(names "")
foreach(f ${files})
  get_filename_component(n ${f} NAME)
  file(SHA256 ${f} h)
  string(APPEND sums "${n} ${h}\n")
  list(APPEND names "'${n}'")
endforeach()
string(SHA256 all "${sums}")
string(SUBSTRING ${all} 0 16 version)
list(JOIN names ", " listed)
foreach(f ${files})
  get_filename_component(n ${f} NAME)
  if(n STREQUAL "index.html")
    file(READ ${f} text)
    string(REPLACE "@SAGA_BUILD@" "${version}" text "${text}")
    file(WRITE ${OUT}/${n} "${text}")
  else()
    file(COPY ${f} DESTINATION ${OUT})
  endif()
endforeach()
file(READ ${WEB}/sw.js worker)
string(REPLACE "@SAGA_BUILD@" "${version}" worker "${worker}")
string(REPLACE "@SAGA_FILES@" "${listed}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
file(SIZE ${BUILD}/pack.data pack_bytes)
message(STATUS "dist/ written: build ${version}, pack ${pack_bytes} bytes")
