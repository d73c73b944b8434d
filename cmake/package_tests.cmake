# The library as packagers and other projects build it, checked once (not in the sanitizer
# build, which would only repeat them). They are heavy, so they carry the labels package and
# slow; their build folders live in this build's package-builds/ and are reused from run to run.

if(QX_SANITIZE)
  return()
endif()
set(QX_PACKAGE_BUILDS ${PROJECT_BINARY_DIR}/package-builds)

# Quick: every installed header marks its namespace for export.
add_test(NAME PublicHeadersExported
         COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-public-headers ${PROJECT_BINARY_DIR})

# cmake -DCMAKE_BUILD_TYPE=Release, as a user types it.
add_test(NAME ReleaseBuild COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-build-type release
                                   ${QX_PACKAGE_BUILDS}/release)
# Debian's flags with every hardening option, as the packages are built.
add_test(NAME DebianFlagsBuild COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-build-type debian
                                       ${QX_PACKAGE_BUILDS}/debian)
set_tests_properties(ReleaseBuild DebianFlagsBuild PROPERTIES LABELS "package;slow" TIMEOUT 900)
set_tests_properties(DebianFlagsBuild PROPERTIES FIXTURES_SETUP qx_debian_build)
set_tests_properties(ReleaseBuild PROPERTIES FIXTURES_SETUP qx_release_build)

# A new front end added as its folder and one line of the list, in a copy of the sources built
# as the release build is (after it, so that it compiles only what the change touched).
add_test(NAME NewFrontendByRegistry
         COMMAND ${PROJECT_SOURCE_DIR}/tests/frontends/counting/check-new-frontend
                 ${QX_PACKAGE_BUILDS}/new-frontend)
set_tests_properties(NewFrontendByRegistry PROPERTIES LABELS "package;slow" TIMEOUT 900
                                                      FIXTURES_REQUIRED qx_release_build)

# The shared library of that build: soname, exports, a program linked to it, a plugin on the
# static library; and its interface against the record.
add_test(NAME SharedLibrary COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-shared-library
                                    ${QX_PACKAGE_BUILDS}/debian)
add_test(NAME AbiCheck COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-abi
                               ${QX_PACKAGE_BUILDS}/debian)
set_tests_properties(SharedLibrary AbiCheck PROPERTIES LABELS "package;slow" TIMEOUT 300
                                                       FIXTURES_REQUIRED qx_debian_build)

# The Debian packages of that build: cpack, lintian, and apt-get in a scratch root.
add_test(NAME DebianPackages COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-debian-packages
                                     ${QX_PACKAGE_BUILDS}/debian)
set_tests_properties(DebianPackages PROPERTIES LABELS "package;slow" TIMEOUT 600
                                               FIXTURES_REQUIRED qx_debian_build)
