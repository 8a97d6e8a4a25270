# Applies to everything added after this point (our code), not to the
# third-party sources added in Dependencies.cmake.
add_compile_options(-Wall -Wextra -Werror)

if(MARLUNE_SANITIZE)
  add_compile_options(-fsanitize=${MARLUNE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${MARLUNE_SANITIZE})
endif()

# Fuzz builds instrument our code for coverage and check it with ASan and
# UBSan, except what fuzz/coverage.ignorelist and fuzz/sanitize.ignorelist
# name; the fuzz targets add the libFuzzer driver at link time.
if(MARLUNE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage.ignorelist
                      -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/sanitize.ignorelist)
  add_link_options(-fsanitize=address,undefined)
endif()
