// Storage of the toolkit's records, and the toolkit's part of the run state: at every boot each
// record gets back the values its header writes, in the order listed here, before the program's
// own part (boot_hooks.h). InitScreenServices, InitWindowEngine and the others then fill the
// records from the machine as the program starts.
#include <cstring>

#include <quorvantix/colormap/colormap_globals.h>
#include <quorvantix/fields/field_globals.h>
#include <quorvantix/graphics/graphics_globals.h>
#include <quorvantix/menus/menu_globals.h>
#include <quorvantix/platform/boot_hooks.h>
#include <quorvantix/screen/internal/toolkit_state.h>
#include <quorvantix/screen/screen_globals.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/stored_windows.h>

namespace qx {

constinit ScreenState g_screen;
constinit WindowEngineState g_window_engine;
constinit FieldState g_fields;
constinit MenuState g_menus;
constinit ColorMapState g_colormap;
constinit GraphicsState g_graphics;

namespace {

void ResetToolkitState() {
  g_screen = {};
  g_window_engine = {};
  g_fields = {};
  g_menus = {};
  g_colormap = {};
  g_graphics = {};
  ForgetMouseEvents();
  // The scenes and programs change window images in place; each run starts from their bytes.
  std::memcpy(StoredWindowData, kStoredWindowPristine, kStoredWindowDataSize);
  RestoreProgramWindows();
}

const RunStatePartReset kReset{RunStatePart::kToolkit, ResetToolkitState};

}  // namespace

}  // namespace qx
