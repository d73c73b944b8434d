# The library as packagers and other projects build it, checked once (not in the sanitizer
# build, which would only repeat them). They are heavy, so they carry the labels package and
# slow; their build folders live in this build's package-builds/ and are reused from run to run.

if(QX_SANITIZE)
  return()
endif()
set(QX_PACKAGE_BUILDS ${PROJECT_BINARY_DIR}/package-builds)

# cmake -DCMAKE_BUILD_TYPE=Release, as a user types it.
add_test(NAME ReleaseBuild COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-build-type release
                                   ${QX_PACKAGE_BUILDS}/release)
# Debian's flags with every hardening option, as the packages are built.
add_test(NAME DebianFlagsBuild COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-build-type debian
                                       ${QX_PACKAGE_BUILDS}/debian)
set_tests_properties(ReleaseBuild DebianFlagsBuild PROPERTIES LABELS "package;slow" TIMEOUT 900)
