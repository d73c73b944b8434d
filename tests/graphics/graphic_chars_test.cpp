// The graphic character table, vector 1Fh, and the resident loader run on an 8086 emulator.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <quorvantix/graphics/graph_char_loader.h>
#include <quorvantix/graphics/graphic_char_table.h>
#include <quorvantix/platform/runtime.h>
#include "support/machine_fixture.h"

#ifdef QX_HAVE_UNICORN
#include <unicorn/unicorn.h>
#endif

namespace qx::test {
namespace {

// Checks the 8 x 8 shapes of characters 80h to FFh in three places: the table itself, the copy
// that InitGraphWindows points a vector at, and a .COM image that installs the table by itself.
// The image's layout is checked first; where Unicorn is built in, its code is then run as 16-bit
// code. Dos keeps one emulated megabyte from run to run, so the second run finds the vector and
// table that the first one left.
std::string Row(std::span<const std::uint8_t> bytes) {
  std::string s;
  char b[4];
  for (std::uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%02X ", v);
    s += b;
  }
  // Drops the space after the last byte. The span must hold at least one byte, since pop_back on
  // an empty string is undefined.
  s.pop_back();
  return s;
}

TEST(GraphicCharTableTest, TellingRows) {
  struct Case {
    std::uint8_t ch;
    const char* bytes;
  };
  for (const Case c :
       {Case{0x80, "3C 66 60 66 3C 0C 06 3C"}, Case{0xB0, "22 88 22 88 22 88 22 88"},
        Case{0xB1, "55 AA 55 AA 55 AA 55 AA"}, Case{0xB2, "DB 77 DB EE DB 77 DB EE"},
        Case{0xB3, "18 18 18 18 18 18 18 18"}, Case{0xC4, "00 00 00 00 FF 00 00 00"},
        Case{0xCD, "00 00 FF 00 FF 00 00 00"}, Case{0xDB, "FF FF FF FF FF FF FF FF"},
        Case{0xDF, "FF FF FF FF 00 00 00 00"}, Case{0xFF, "00 00 00 00 00 00 00 00"}}) {
    // The table starts at character 128 with eight bytes each, so B0h (176) starts at (176 - 128)
    // * 8 = 384.
    EXPECT_EQ(Row(std::span(GraphicCharTable).subspan(static_cast<std::size_t>(c.ch - 128) * 8, 8)),
              c.bytes)
        << std::hex << int(c.ch);
  }
  // The other shapes are real ones: every line and box character has ink.
  for (int ch = 0xB3; ch <= 0xDA; ++ch) {
    int ink = 0;
    // Counts rows that are not blank, not pixels; one such row is enough.
    for (int i = 0; i < 8; ++i) ink += GraphicCharTable[(ch - 128) * 8 + i] != 0;
    EXPECT_GT(ink, 0) << std::hex << ch;
  }
}

class GraphWindowsTest : public MachineTest {};

TEST_F(GraphWindowsTest, InitPointsVectorAtTheTableInMemory) {
  EXPECT_TRUE(GetIntVec(0x1F).IsNil());
  InitGraphWindows();
  const FarPtr v = GetIntVec(0x1F);
  ASSERT_FALSE(v.IsNil());
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(Mem().Read8(v.Linear() + i), GraphicCharTable[i]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Mem().Read8(v.Linear() + (0xDB - 0x80) * 8 + i), 0xFF);
  InitGraphWindows();
  // A second call must leave the vector where it was, not move it to another copy.
  EXPECT_EQ(GetIntVec(0x1F), v);
}

TEST(GraphCharLoaderTest, ImageLayout) {
  const auto image = GraphCharLoader();
  EXPECT_EQ(image.size(), 0x444u + 77u);
  EXPECT_EQ(image[0], 0xE9);  // jmp 0544h
  // A near jump counts from the instruction after it. The image is loaded at 100h and the jump
  // takes three bytes, so the distance is 544h - 103h = 441h, stored low byte first. 544h is image
  // offset 444h, just past the two messages.
  EXPECT_EQ(image[1] | image[2] << 8, 0x544 - 0x103);
  EXPECT_EQ(image[3], 0x90);
  EXPECT_TRUE(std::equal(GraphicCharTable.begin(), GraphicCharTable.end(), image.begin() + 4));
  EXPECT_EQ(std::string(image.begin() + 0x404, image.begin() + 0x420),
            "GRAPHIC CHARACTERS LOADED\r\n$");
  EXPECT_EQ(std::string(image.begin() + 0x420, image.begin() + 0x444),
            "GRAPHIC CHARACTERS ALREADY LOADED\r\n$");
}

#ifdef QX_HAVE_UNICORN
// A bare 8086 with DOS answered by the test: INT 21h 09h (print), 4Ch (end), INT 27h (resident).
class Dos {
 public:
  Dos() {
    EXPECT_EQ(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), UC_ERR_OK);
    uc_mem_map(uc_, 0, 0x100000, UC_PROT_ALL);
    uc_hook hook;
    // A begin address above the end address makes Unicorn call the hook for interrupts at every
    // address. The engine keeps `this`, so the object must stay in place while the engine is open.
    uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&Dos::OnInterrupt), this, 1, 0);
  }
  ~Dos() { uc_close(uc_); }

  struct Run {
    std::string printed;
    bool resident = false;
    unsigned kept = 0;
  };

  // Loads the image as a .COM program at `seg`:0100h and runs it to its end.
  Run Exec(std::uint16_t seg) {
    // Only the results are cleared; memory carries over to the next run.
    run_ = {};
    const auto image = GraphCharLoader();
    uc_mem_write(uc_, seg * 16u + 0x100, image.data(), image.size());
    const std::uint16_t sp = 0xFFFE;
    for (int r : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) {
      // A .COM program starts with all four segment registers equal.
      std::uint16_t v = seg;
      uc_reg_write(uc_, r, &v);
    }
    std::uint16_t ip = 0x100;
    uc_reg_write(uc_, UC_X86_REG_SP, &sp);
    uc_reg_write(uc_, UC_X86_REG_IP, &ip);
    // The run ends when the interrupt handler stops it; the count of 100000 instructions bounds
    // code that never gets there.
    EXPECT_EQ(uc_emu_start(uc_, seg * 16u + 0x100, 0, 0, 100000), UC_ERR_OK);
    return run_;
  }
  std::uint8_t Byte(std::uint32_t linear) {
    std::uint8_t b = 0;
    uc_mem_read(uc_, linear, &b, 1);
    return b;
  }
  std::uint16_t Word(std::uint32_t linear) {
    return static_cast<std::uint16_t>(Byte(linear) | Byte(linear + 1) << 8);
  }

 private:
  static void OnInterrupt(uc_engine* uc, std::uint32_t n, void* self) {
    auto* dos = static_cast<Dos*>(self);
    auto reg = [uc](int r) {
      std::uint16_t v = 0;
      uc_reg_read(uc, r, &v);
      return v;
    };
    const std::uint16_t ax = reg(UC_X86_REG_AX);
    if (n == 0x21 && ax >> 8 == 0x09) {
      for (std::uint32_t a = reg(UC_X86_REG_DS) * 16u + reg(UC_X86_REG_DX);; ++a) {
        const std::uint8_t c = dos->Byte(a);
        if (c == '$') break;
        dos->run_.printed += static_cast<char>(c);
      }
    } else if (n == 0x21 && ax >> 8 == 0x4C) {
      // Ends the run with `resident` still false, which tells this exit from INT 27h.
      uc_emu_stop(uc);
    } else if (n == 0x27) {
      dos->run_.resident = true;
      dos->run_.kept = reg(UC_X86_REG_DX);
      uc_emu_stop(uc);
    }
  }
  uc_engine* uc_ = nullptr;
  Run run_;
};

TEST(GraphCharLoaderTest, FirstRunStaysResidentSecondFindsTheTable) {
  Dos dos;
  const Dos::Run first = dos.Exec(0x1000);
  EXPECT_EQ(first.printed, "GRAPHIC CHARACTERS LOADED\r\n");
  EXPECT_TRUE(first.resident);
  // INT 27h takes in DX the offset just past what stays: the table's 400h bytes from 60h end at
  // 460h.
  EXPECT_EQ(first.kept, 0x460u);
  // A vector is an offset word and then a segment word, here at 7Ch and 7Eh. 1000h:0060h is linear
  // 10060h, where the table is read below.
  EXPECT_EQ(dos.Word(0x1F * 4), 0x0060);
  EXPECT_EQ(dos.Word(0x1F * 4 + 2), 0x1000);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(dos.Byte(0x10060 + i), GraphicCharTable[i]) << i;

  const Dos::Run second = dos.Exec(0x2000);
  EXPECT_EQ(second.printed, "GRAPHIC CHARACTERS ALREADY LOADED\r\n");
  EXPECT_FALSE(second.resident);
  EXPECT_EQ(dos.Word(0x1F * 4 + 2), 0x1000);  // the vector still points at the first copy
}
#else
TEST(GraphCharLoaderTest, FirstRunStaysResidentSecondFindsTheTable) {
  GTEST_SKIP() << "built without the unicorn CPU emulator (libunicorn-dev)";
}
#endif

}  // namespace
}  // namespace qx::test
