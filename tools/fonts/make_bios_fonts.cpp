// Build-time converter of the fonts the emulated video ROMs, the graphics library and the window
// front end draw with: the PC bitmap fonts of Debian's console-data package (8 x 8, 8 x 14,
// 8 x 16) and a Hershey stroked font of hershey-fonts-data, written as C++ sources into the
// build tree.
//
//   make-bios-fonts CONSOLEFONTS_DIR HERSHEY_JHF_FILE OUTPUT_DIR
//
// writes OUTPUT_DIR/pc_fonts_data.cpp (RomFont8x8, RomFont8x14, RomFont8x16, all 256 glyphs in
// code page 437 order) and OUTPUT_DIR/gothic_font_data.cpp (GothicFontData, the stroked-font
// file that RegisterBGIfont takes; its layout is described in src/platform/graph/stroked_font.h).
//
// The bitmap fonts are console-data's IBM EGA/VGA ROM designs in code page 865, which differs
// from code page 437 only at 9Bh, 9Dh and AFh; those three glyphs come from the code page 850
// font of the same size.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

bool ReadGzip(const std::string& path, Bytes& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::uint8_t buf[4096];
  int n = 0;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  const bool ok = n == 0;
  gzclose(f);
  return ok;
}

// The 256 glyphs of a PSF1 console font of the given height, each `height` bytes.
bool ReadPsf(const std::string& dir, const std::string& name, unsigned height,
             std::vector<Bytes>& glyphs) {
  Bytes data;
  const std::string path = dir + "/" + name + ".psf.gz";
  if (!ReadGzip(path, data)) {
    std::cerr << "make-bios-fonts: cannot read " << path << "\n";
    return false;
  }
  if (data.size() < 4 + 256 * height || data[0] != 0x36 || data[1] != 0x04 || data[3] != height) {
    std::cerr << "make-bios-fonts: " << path << " is not an 8 x " << height << " PSF1 font\n";
    return false;
  }
  glyphs.clear();
  for (std::size_t c = 0; c < 256; ++c) {
    const auto* g = data.data() + 4 + c * height;
    glyphs.emplace_back(g, g + height);
  }
  return true;
}

// Code page 865 has o-slash, O-slash and the currency sign where 437 has the cent and yen signs
// and the right guillemet; code page 850 has those three at BDh, BEh and AFh.
void MendTo437(std::vector<Bytes>& cp865, const std::vector<Bytes>& cp850) {
  cp865[0x9B] = cp850[0xBD];
  cp865[0x9D] = cp850[0xBE];
  cp865[0xAF] = cp850[0xAF];
}

void WriteTable(std::ostream& out, const std::string& name, const std::vector<Bytes>& glyphs,
                unsigned count, unsigned height) {
  out << "const std::array<std::uint8_t, " << count * height << "> " << name << "{\n";
  char line[160];
  for (unsigned c = 0; c < count; ++c) {
    out << "   ";
    for (unsigned r = 0; r < height; ++r) {
      std::snprintf(line, sizeof line, " 0x%02X,", glyphs[c][r]);
      out << line;
    }
    std::snprintf(line, sizeof line, "  // %02Xh\n", c);
    out << line;
  }
  out << "};\n\n";
}

// The font of one height in code page 437.
bool ReadPcFont(const std::string& fonts, unsigned height, std::vector<Bytes>& glyphs) {
  const std::string size = "-8x" + std::to_string(height);
  std::vector<Bytes> cp850;
  if (!ReadPsf(fonts, "cp865" + size, height, glyphs) ||
      !ReadPsf(fonts, "cp850" + size, height, cp850)) {
    return false;
  }
  MendTo437(glyphs, cp850);
  return true;
}

bool WritePcFonts(const std::string& fonts, const std::string& path) {
  std::vector<Bytes> f16, f14, f8;
  if (!ReadPcFont(fonts, 16, f16) || !ReadPcFont(fonts, 14, f14) || !ReadPcFont(fonts, 8, f8)) {
    return false;
  }
  std::ofstream out(path);
  out << "// Generated at build time by tools/fonts/make_bios_fonts.cpp from Debian's console-data "
         "fonts.\n"
      << "#include <quorvantix/platform/pc_fonts.h>\n\nnamespace qx {\n\n";
  WriteTable(out, "RomFont8x8", f8, 256, 8);
  WriteTable(out, "RomFont8x14", f14, 256, 14);
  WriteTable(out, "RomFont8x16", f16, 256, 16);
  out << "}  // namespace qx\n";
  return static_cast<bool>(out);
}

// A Hershey glyph: its left and right margins and its points, pen-up marked by `pen_up`.
struct Point {
  int x, y;
  bool pen_up;
};
struct Glyph {
  int left = 0, right = 0;
  std::vector<Point> points;
};

// Reads a .jhf file: per glyph a 5-column number, a 3-column count of coordinate pairs (the
// margins included), then the pairs as letters offset from 'R'; " R" lifts the pen. A glyph
// may continue on the next lines.
bool ReadJhf(const std::string& path, std::vector<Glyph>& glyphs) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "make-bios-fonts: cannot read " << path << "\n";
    return false;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  const std::string text = contents.str();
  std::size_t pos = 0;
  while (true) {
    while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
    if (pos + 8 > text.size()) break;
    const int pairs = std::atoi(text.substr(pos + 5, 3).c_str());
    pos += 8;
    std::string coords;
    while (coords.size() < static_cast<std::size_t>(pairs) * 2 && pos < text.size()) {
      if (text[pos] != '\n' && text[pos] != '\r') coords += text[pos];
      ++pos;
    }
    if (pairs < 1 || coords.size() < static_cast<std::size_t>(pairs) * 2) {
      std::cerr << "make-bios-fonts: " << path << ": a glyph ends early\n";
      return false;
    }
    Glyph g;
    g.left = coords[0] - 'R';
    g.right = coords[1] - 'R';
    bool pen_up = true;
    for (std::size_t i = 1; i < static_cast<std::size_t>(pairs); ++i) {
      const char cx = coords[2 * i], cy = coords[2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        pen_up = true;
        continue;
      }
      g.points.push_back({cx - 'R', cy - 'R', pen_up});
      pen_up = false;
    }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.size() != 96) {
    std::cerr << "make-bios-fonts: " << path << " has " << glyphs.size() << " glyphs, not 96\n";
    return false;
  }
  return true;
}

void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The stroked-font file: see src/platform/graph/stroked_font.h.
Bytes BuildStrokedFont(const std::vector<Glyph>& glyphs) {
  int top = INT_MAX, bottom = INT_MIN;
  for (const Glyph& g : glyphs) {
    for (const Point& p : g.points) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  // The baseline is where the capitals stand.
  int baseline = INT_MIN;
  for (char c : std::string("EHILT")) {
    for (const Point& p : glyphs[static_cast<unsigned>(c - 32)].points)
      baseline = std::max(baseline, p.y);
  }
  Bytes glyph_data;
  std::vector<unsigned> offsets;
  for (const Glyph& g : glyphs) {
    offsets.push_back(static_cast<unsigned>(glyph_data.size()));
    glyph_data.push_back(static_cast<std::uint8_t>(g.right - g.left));
    glyph_data.push_back(static_cast<std::uint8_t>(g.points.size()));
    for (const Point& p : g.points) {
      // x from the glyph's left margin (0..127), bit 7 lifts the pen before this point;
      // y from the top line of the font.
      glyph_data.push_back(static_cast<std::uint8_t>((p.x - g.left) | (p.pen_up ? 0x80 : 0)));
      glyph_data.push_back(static_cast<std::uint8_t>(p.y - top));
    }
  }
  const unsigned header = 16;
  const unsigned count = static_cast<unsigned>(glyphs.size());
  Bytes file = {'Q', 'X', 'S', 'F', 1, 'G', 'O', 'T', 'H'};
  file.push_back(32);  // first character
  file.push_back(static_cast<std::uint8_t>(count));
  file.push_back(static_cast<std::uint8_t>(baseline - top));
  file.push_back(static_cast<std::uint8_t>(bottom - top));
  file.push_back(0);
  const unsigned total = header + count * 2 + static_cast<unsigned>(glyph_data.size());
  Put16(file, total);
  for (unsigned o : offsets) Put16(file, header + count * 2 + o);
  file.insert(file.end(), glyph_data.begin(), glyph_data.end());
  return file;
}

bool WriteGothic(const std::string& jhf, const std::string& path) {
  std::vector<Glyph> glyphs;
  if (!ReadJhf(jhf, glyphs)) return false;
  const Bytes file = BuildStrokedFont(glyphs);
  std::ofstream out(path);
  out << "// Generated at build time by tools/fonts/make_bios_fonts.cpp from the Hershey Gothic "
         "English\n// font of Debian's hershey-fonts-data.\n"
      << "#include <quorvantix/platform/graph/stroked_font.h>\n\nnamespace qx {\n\n"
      << "const std::uint8_t GothicFontData[" << file.size() << "] = {";
  char num[16];
  for (std::size_t i = 0; i < file.size(); ++i) {
    out << (i % 16 == 0 ? "\n   " : "");
    std::snprintf(num, sizeof num, " 0x%02X,", file[i]);
    out << num;
  }
  out << "\n};\n\n}  // namespace qx\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make-bios-fonts CONSOLEFONTS_DIR HERSHEY_JHF_FILE OUTPUT_DIR\n";
    return 2;
  }
  const std::string out = argv[3];
  if (!WritePcFonts(argv[1], out + "/pc_fonts_data.cpp")) return 1;
  if (!WriteGothic(argv[2], out + "/gothic_font_data.cpp")) return 1;
  return 0;
}
