// What the browser's C library lacks of the GNU one the painter is written for: supplied before
// each of the painter's sources in the web build.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The system's words for an error number, as strerror gives them (the browser's table is a
// plain array, safe to read in a signal handler).
const char* strerrordesc_np(int error);

#ifdef __cplusplus
}
#endif
