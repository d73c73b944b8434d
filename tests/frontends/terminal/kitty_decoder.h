// What a kitty-protocol terminal would hold of the images a program sends: each command of
// the graphics protocol gathered from its chunks, its data unpacked (base64, zlib), images
// created, edited and deleted, and where each was placed (the cell the cursor was put on
// before it, and the cells it covers).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qx::test {

struct KittyImage {
  unsigned width = 0, height = 0;
  std::vector<std::uint32_t> pixels;              // 0xRRGGBB
  unsigned col = 0, row = 0, cols = 0, rows = 0;  // the placement, cells from 0
  bool placed = false;
};

struct KittyCommand {
  std::map<std::string, std::string> keys;
  std::string data;  // unpacked
};

class KittyTerminal {
 public:
  // Takes more of what the program wrote; a command cut short waits for the rest.
  void Feed(std::string_view bytes);
  const std::map<unsigned, KittyImage>& images() const { return images_; }
  const std::vector<KittyCommand>& commands() const { return commands_; }
  unsigned errors() const { return errors_; }  // commands that could not be carried out

 private:
  void Apply(const KittyCommand& c);

  std::string pending_;
  std::map<std::string, std::string> keys_;  // of the command whose chunks are coming
  std::string payload_;
  bool in_chunks_ = false;
  unsigned cursor_col_ = 0, cursor_row_ = 0;
  std::map<unsigned, KittyImage> images_;
  std::vector<KittyCommand> commands_;
  unsigned errors_ = 0;
};

}  // namespace qx::test
