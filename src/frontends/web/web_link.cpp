#include <quorvantix/frontends/web/web_link.h>

#include <emscripten.h>

#include <string>

namespace {

// The page's side (web/run-link.js): the link's text, decoded and checked for size there; -1 when
// there is none.
EM_JS(int, qx_js_link_size, (),
      { return Module.qxLink == null ? -1 : lengthBytesUTF8(Module.qxLink); });
EM_JS(void, qx_js_link_copy, (char* into, int size),
      { stringToUTF8(Module.qxLink, into, size + 1); });

}  // namespace

namespace qx::web {

std::optional<KeyScriptResult> PageLink() {
  const int size = qx_js_link_size();
  if (size < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  qx_js_link_copy(text.data(), size);
  text.resize(static_cast<std::size_t>(size));
  return ParseKeyScript(text);
}

}  // namespace qx::web
