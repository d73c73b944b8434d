// The emulated PC as the toolkit sees it: the address space, software interrupts, I/O ports,
// the BIOS data area, the heap and the program's static data region. The toolkit is written
// against these alone, as it would be against the real machine, and never against the machine
// object or its devices.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/memory.h>
#include <quorvantix/platform/port_numbers.h>
#include <quorvantix/platform/registers.h>
#include <quorvantix/platform/video_memory.h>

namespace QUORVANTIX_API qx {

/// The address space of the running machine.
Memory& Mem();

/// A software interrupt (INT n) with the registers in and out.
void Intr(std::uint8_t n, Registers& regs);

/// IN and OUT on the I/O ports (port_numbers.h names them).
std::uint8_t PortIn(std::uint16_t port);
void PortOut(std::uint16_t port, std::uint8_t v);

/// BIOS data area bytes and words by offset (the bda:: constants).
std::uint8_t BiosByte(std::uint16_t offset);
std::uint16_t BiosWord(std::uint16_t offset);
void SetBiosByte(std::uint16_t offset, std::uint8_t v);
void SetBiosWord(std::uint16_t offset, std::uint16_t v);

/// The Ins key's scan code: the keyboard BIOS toggles the insert flag (bda::kInsert) on it.
inline constexpr std::uint8_t kScanIns = 0x52;

/// The program's heap: a block of `size` bytes, or nullptr when no free block is that large.
void* HeapAllocate(std::uint16_t size);
/// False when `p`/`size` is not a block HeapAllocate handed out (nothing is changed then).
bool HeapRelease(void* p, std::uint16_t size);
/// The largest free heap block, in bytes.
std::uint32_t HeapMaxAvail();

/// Copies static data the BIOS must reach through a far pointer (the table behind vector 1Fh,
/// for example) into the program data region; the result is its far address.
FarPtr PlaceData(const void* data, std::uint16_t size);

}  // namespace qx
