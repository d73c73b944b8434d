// The painter's screen and keys: the window at its rectangle over a backdrop, a status line
// with the current colour, a menu bar with every command, help, and the file kept in sync.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/screen/mouse.h>

#include "bindings.h"
#include "canvas.h"
#include "recovery.h"
#include "save_file.h"

namespace paint {

/// What the painter shows around the window.
struct Backdrop {
  std::uint8_t ch, attr;
};

class Painter {
 public:
  /// Paints `canvas`, the window of `file` (empty: an untitled window, named at its first
  /// save).
  Painter(Canvas& canvas, std::filesystem::path file);
  /// Starts the screen services, offers a recovery copy newer than the file, then reads keys
  /// and draws until the user quits, keeping a recovery copy of unsaved changes meanwhile.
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
  void BlockCommand(Command c);
  Command MenuBar();
  enum class Answer : std::uint8_t { kYes, kNo, kCancel };
  /// A question in a box, answered with Y, N or Esc (cancel); other keys are not taken.
  Answer Ask(std::string_view title, std::string_view question, std::string_view answers);
  bool Save();
  bool SaveAs();
  /// Writes the window to `file` (asking first when that would replace a file that is not the
  /// one opened, or that changed on disk since); the reason shown when it cannot.
  bool SaveTo(const std::filesystem::path& file);
  std::optional<std::filesystem::path> AskName(std::string_view title);
  void OfferRecovery();
  void KeepRecovery();
  void ConfirmQuit();
  std::string FileLabel() const;
  std::string ColourText(std::uint8_t attr, bool named) const;
  std::string ModesText() const;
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
  std::filesystem::path file_;        // empty while untitled
  std::optional<FileStamp> disk_;     // the file as opened or saved last; none: no file
  RecoveryKeeper* keeper_ = nullptr;  // while running
  std::uint64_t kept_revision_ = ~std::uint64_t{0};  // the revision the keeper holds
  std::string save_error_;                           // why the last save failed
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
  std::uint8_t char_ = ' ';            // the current character: typed last or chosen in the picker
  std::string note_;                   // a word about the last command, on the status line
  bool dragging_ = false;              // the left button went down in the window
  int press_col_ = 0, press_row_ = 0;  // where, from 0 in the window
};

/// Runs the painter on `canvas` until the user quits; Save writes to `file`.
void RunPainter(Canvas& canvas, const std::filesystem::path& file);

}  // namespace paint
