#include <quorvantix/graphics/graph_char_loader.h>

#include <algorithm>
#include <array>
#include <string_view>

#include <quorvantix/graphics/graphic_char_table.h>

namespace qx {

namespace {

// The loader's code, at offset 444h of the image (address 544h once loaded at 100h). It compares
// the table at vector 1Fh with its own, and either says so and ends, or copies its table into
// its program segment prefix at 60h, points vector 1Fh there with interrupts off, says so and
// stays resident with the first 460h bytes.
constexpr std::array<std::uint8_t, kLoaderCodeSize> kCode{
    0x0E,                                      // push cs
    0x07,                                      // pop es              ES:DI will be our table
    0x1E,                                      // push ds
    0x31, 0xC0,                                // xor ax, ax
    0x8E, 0xD8,                                // mov ds, ax
    0xC5, 0x36, 0x7C, 0x00,                    // lds si, [007Ch]     DS:SI = vector 1Fh
    0xBF, 0x04, 0x01,                          // mov di, 0104h       our table
    0xB9, 0x00, 0x04,                          // mov cx, 0400h
    0xFC,                                      // cld
    0xF3, 0xA6,                                // repe cmpsb
    0x1F,                                      // pop ds
    0x75, 0x0C,                                // jne install
    0xBA, 0x20, 0x05,                          // mov dx, 0520h       "ALREADY LOADED"
    0xB4, 0x09,                                // mov ah, 09h
    0xCD, 0x21,                                // int 21h
    0xB8, 0x00, 0x4C,                          // mov ax, 4C00h       end, nothing kept
    0xCD, 0x21,                                // int 21h
    0xBE, 0x04, 0x01,                          // install: mov si, 0104h
    0xBF, 0x60, 0x00,                          // mov di, 0060h       into the prefix
    0xB9, 0x00, 0x04,                          // mov cx, 0400h
    0xFC,                                      // cld
    0xF3, 0xA4,                                // rep movsb
    0xFA,                                      // cli
    0x31, 0xC0,                                // xor ax, ax
    0x8E, 0xC0,                                // mov es, ax
    0x26, 0xC7, 0x06, 0x7C, 0x00, 0x60, 0x00,  // mov word es:[007Ch], 0060h
    0x26, 0x8C, 0x0E, 0x7E, 0x00,              // mov es:[007Eh], cs
    0xFB,                                      // sti
    0xBA, 0x04, 0x05,                          // mov dx, 0504h       "LOADED"
    0xB4, 0x09,                                // mov ah, 09h
    0xCD, 0x21,                                // int 21h
    0xBA, 0x60, 0x04,                          // mov dx, 0460h       keep 460h bytes
    0xCD, 0x27,                                // int 27h
};

constexpr std::string_view kLoaded = "GRAPHIC CHARACTERS LOADED\r\n$";
constexpr std::string_view kAlready = "GRAPHIC CHARACTERS ALREADY LOADED\r\n$";
static_assert(kLoaded.size() == kLoaderAlreadyText - kLoaderLoadedText);
static_assert(kAlready.size() == kLoaderCode - kLoaderAlreadyText);

std::array<std::uint8_t, kLoaderSize> Build() {
  std::array<std::uint8_t, kLoaderSize> image{};
  // jmp 0544h (relative to the byte after the jump, at 103h), then a nop.
  constexpr unsigned kRel = 0x100 + kLoaderCode - (0x100 + 3);
  image[0] = 0xE9;
  image[1] = kRel & 0xFF;
  image[2] = kRel >> 8;
  image[3] = 0x90;
  std::copy(GraphicCharTable.begin(), GraphicCharTable.end(), image.begin() + kLoaderTable);
  std::copy(kLoaded.begin(), kLoaded.end(), image.begin() + kLoaderLoadedText);
  std::copy(kAlready.begin(), kAlready.end(), image.begin() + kLoaderAlreadyText);
  std::copy(kCode.begin(), kCode.end(), image.begin() + kLoaderCode);
  return image;
}

}  // namespace

std::span<const std::uint8_t, kLoaderSize> GraphCharLoader() {
  static const std::array<std::uint8_t, kLoaderSize> image = Build();
  return image;
}

}  // namespace qx
