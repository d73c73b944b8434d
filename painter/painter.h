// The painter's screen and keys: the window at its rectangle over a backdrop, a status line
// with the current colour, a menu bar with every command, help, and the file kept in sync.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <quorvantix/screen/mouse.h>

#include "canvas.h"

namespace paint {

/// Every command of the menu bar (each has its key too).
enum class Command : std::uint8_t {
  kNone,
  kSave,
  kQuit,
  kUndo,
  kRedo,
  kInsert,
  kRect,
  kLines,
  kBlock,
  kTransparent,
  kShadow,
  kPicker,
  kColours,
  kNextFg,
  kNextBg,
  kBlink,
  kBackdrop,
  kPreview,
  kHelp,
  kHeader,
  kColourMap,
  kFill,
  kRecolourBlock,
  kClearBlock,
  kCopyBlock,
  kCutBlock,
  kPaste,
};

/// What the painter shows around the window.
struct Backdrop {
  std::uint8_t ch, attr;
};

class Painter {
 public:
  Painter(Canvas& canvas, std::filesystem::path file) : canvas_(canvas), file_(std::move(file)) {}
  /// Starts the screen services, then reads keys and draws until the user quits.
  void Run();
  /// One key: the edit or command it asks for (a command with a window of its own reads its
  /// keys there). Draw then shows the result.
  void Key(std::uint8_t scan, std::uint8_t ch);
  /// One mouse event (painter_mouse.cpp): a press in the window puts the cursor there and a
  /// drag from it marks a block; the right button takes the colour of the cell; a press on
  /// the status line opens the menu bar.
  void Mouse(const qx::MouseEvent& e);
  void Draw();
  bool Done() const { return quit_; }

 private:
  int StatusRow() const;
  void Status(int row, std::uint8_t attr);
  void FillBackdrop();
  void Execute(Command c);
  Command MenuBar();
  bool Save();
  bool ConfirmQuit();
  void Box(int x1, int y1, int x2, int y2, std::string_view title);
  void Help();
  void ColourWindow();
  void Picker();
  void RectMode();
  void Preview();
  void HeaderForm();
  std::vector<std::uint8_t> Image() const;
  void ColourMapEditor();
  void Message(std::string_view text);
  void FrameMarkedBlock();
  void Cell(int col, int row, std::uint8_t ch, std::uint8_t attr);

  Canvas& canvas_;
  std::filesystem::path file_;
  std::uint8_t attr_ = 0x1F;
  bool insert_ = false;
  Line lines_ = Line::kNone;
  bool marking_ = false;
  int mark_col_ = 0, mark_row_ = 0;
  std::uint8_t frame_type_ = 1;  // the frame type a block was framed in last
  int picker_code_ = 0x41;       // the character the picker stands on
  std::size_t backdrop_ = 0;
  bool quit_ = false;
  Block clipboard_;
  std::uint8_t last_char_ = ' ';       // what a block is filled with: the last character typed
  std::string note_;                   // a word about the last command, on the status line
  bool dragging_ = false;              // the left button went down in the window
  int press_col_ = 0, press_row_ = 0;  // where, from 0 in the window
};

/// Runs the painter on `canvas` until the user quits; Save writes to `file`.
void RunPainter(Canvas& canvas, const std::filesystem::path& file);

}  // namespace paint
