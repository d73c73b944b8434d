// The part of zlib the PNG encoder uses, for the web build, whose toolchain has no zlib: the
// checksum and a zlib stream of stored (uncompressed) deflate blocks. The pictures it makes are
// valid PNG files, only larger. The native builds use the system's zlib.
#pragma once

#include <cstddef>

using Bytef = unsigned char;
using uInt = unsigned int;
using uLong = unsigned long;
using uLongf = unsigned long;

inline constexpr int Z_OK = 0;
inline constexpr int Z_BUF_ERROR = -5;

uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong compressBound(uLong source_len);
// `level` is ignored: the blocks are stored.
int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int level);
