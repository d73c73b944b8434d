/*
 * Plays the receiving end of the graphics protocol for the tests. Feed buffers the bytes, follows
 * the cursor, and joins the chunks of each command; once the last chunk is in, the payload is
 * decoded, inflated where o=z, and handed to Apply, which edits images_. Apply takes the placement
 * from the cursor as Feed last left it, so the order of the bytes decides where an image lands. A
 * command that Apply rejects raises errors_ but is still recorded in commands_.
 */
#include "frontends/terminal/kitty_decoder.h"

#include <zlib.h>

#include <cstdlib>

namespace qx::test {

namespace {

// Gathers six bits per character and emits a byte whenever eight are there. "TWE=" gives 19, 22,
// 4: after two characters 12 bits are held, the top eight are 77 ('M'), and the third completes 97
// ('a'). Characters outside the alphabet, '=' among them, are skipped, and leftover bits are
// dropped.
std::string Unbase64(std::string_view in) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0, acc = 0;
  for (char c : in) {
    const int v = value(c);
    if (v < 0) continue;
    acc = acc << 6 | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(acc >> bits & 0xFF);
    }
  }
  return out;
}

// A corrupt or truncated stream gives the bytes unpacked up to that point, with no error of its
// own; Apply notices when the size does not match the picture.
std::string Inflate(const std::string& in) {
  std::string out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char buf[65536];
  int rc;
  // Goes round once per full or partial buffer. Z_STREAM_END ends it normally, and input that runs
  // out early gives Z_BUF_ERROR, so a cut stream cannot loop forever.
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  return out;
}

// "a=T,f=24" becomes a:T and f:24. A piece without '=' is dropped, and a repeated key keeps its
// last value.
std::map<std::string, std::string> ParseKeys(std::string_view s) {
  std::map<std::string, std::string> keys;
  while (!s.empty()) {
    const auto comma = s.find(',');
    const std::string_view kv = s.substr(0, comma);
    const auto eq = kv.find('=');
    if (eq != std::string_view::npos)
      keys[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return keys;
}

// The default stands in only for a missing key; a value that is not a number reads as 0.
unsigned Key(const std::map<std::string, std::string>& keys, const char* k, unsigned dflt = 0) {
  const auto it = keys.find(k);
  return it == keys.end() ? dflt
                          : static_cast<unsigned>(std::strtoul(it->second.c_str(), nullptr, 10));
}

}  // namespace

void KittyTerminal::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t pos = 0;
  for (;;) {
    const auto esc = pending_.find('\x1b', pos);
    // An ESC at the very end cannot be told apart yet, so it is kept for the next call.
    if (esc == std::string::npos || esc + 1 >= pending_.size()) {
      pos = esc == std::string::npos ? pending_.size() : esc;
      break;
    }
    const char kind = pending_[esc + 1];
    if (kind == '[') {  // cursor placement: CSI row ; col H
      std::size_t i = esc + 2;
      while (i < pending_.size() && !(pending_[i] >= 0x40 && pending_[i] <= 0x7E)) ++i;
      if (i >= pending_.size()) {
        pos = esc;
        break;
      }
      if (pending_[i] == 'H') {
        const std::string params = pending_.substr(esc + 2, i - esc - 2);
        const auto semi = params.find(';');
        // strtoul stops at the ';', so "2;4" reads as row 2, column 4 and is stored from 0 as row
        // 1, column 3.
        cursor_row_ = static_cast<unsigned>(std::strtoul(params.c_str(), nullptr, 10));
        cursor_col_ =
            semi == std::string::npos
                ? 1
                : static_cast<unsigned>(std::strtoul(params.c_str() + semi + 1, nullptr, 10));
        cursor_row_ = cursor_row_ ? cursor_row_ - 1 : 0;
        cursor_col_ = cursor_col_ ? cursor_col_ - 1 : 0;
      }
      pos = i + 1;
      continue;
    }
    if (kind != '_' || esc + 2 >= pending_.size() || pending_[esc + 2] != 'G') {
      pos = esc + 1;
      continue;
    }
    const auto st = pending_.find("\x1b\\", esc + 3);
    if (st == std::string::npos) {
      pos = esc;
      break;
    }
    const std::string body = pending_.substr(esc + 3, st - esc - 3);
    pos = st + 2;
    const auto semi = body.find(';');
    const auto keys = ParseKeys(std::string_view(body).substr(0, semi));
    const std::string data = semi == std::string::npos ? "" : body.substr(semi + 1);
    // The first chunk's keys describe the whole command; from later chunks only m and the data are
    // used.
    if (!in_chunks_) keys_ = keys;
    payload_ += data;
    in_chunks_ = Key(keys, "m") == 1;
    if (in_chunks_) continue;
    KittyCommand c;
    c.keys = keys_;
    // Decoded only when joined, so a chunk may end in the middle of a base64 group.
    c.data = Unbase64(payload_);
    // The lookup adds an empty "o" to the recorded keys when none was sent.
    if (c.keys["o"] == "z") c.data = Inflate(c.data);
    payload_.clear();
    Apply(c);
    commands_.push_back(std::move(c));
  }
  pending_.erase(0, pos);
}

void KittyTerminal::Apply(const KittyCommand& c) {
  const auto& k = c.keys;
  const std::string action = k.count("a") ? k.at("a") : "t";
  const unsigned id = Key(k, "i");
  if (action == "T" || action == "t") {
    KittyImage img;
    img.width = Key(k, "s");
    img.height = Key(k, "v");
    // Only 24-bit colour is accepted, and a missing f counts as 32, so it has to be sent.
    if (Key(k, "f", 32) != 24 || c.data.size() != std::size_t{img.width} * img.height * 3) {
      ++errors_;
      return;
    }
    for (std::size_t i = 0; i < c.data.size(); i += 3) {
      // Without the casts a char of 0x80 or more could be sign-extended and spill into the other
      // colours.
      img.pixels.push_back(static_cast<std::uint8_t>(c.data[i]) << 16 |
                           static_cast<std::uint8_t>(c.data[i + 1]) << 8 |
                           static_cast<std::uint8_t>(c.data[i + 2]));
    }
    if (action == "T") {
      img.placed = true;
      img.col = cursor_col_;
      img.row = cursor_row_;
      img.cols = Key(k, "c");
      img.rows = Key(k, "r");
    }
    // Replaces whatever the id held, its placement included; after a plain "t" the image is not
    // placed.
    images_[id] = std::move(img);
  } else if (action == "f") {
    auto it = images_.find(id);
    const unsigned x0 = Key(k, "x"), y0 = Key(k, "y"), w = Key(k, "s"), h = Key(k, "v");
    // The test for a missing image comes first because the later ones read through the iterator.
    // The rectangle may touch the right and bottom edges but not pass them.
    if (it == images_.end() || Key(k, "r") != 1 || Key(k, "f", 32) != 24 ||
        c.data.size() != std::size_t{w} * h * 3 || x0 + w > it->second.width ||
        y0 + h > it->second.height) {
      ++errors_;
      return;
    }
    std::size_t at = 0;
    for (unsigned y = y0; y < y0 + h; ++y) {
      for (unsigned x = x0; x < x0 + w; ++x, at += 3) {
        it->second.pixels[std::size_t{y} * it->second.width + x] =
            static_cast<std::uint8_t>(c.data[at]) << 16 |
            static_cast<std::uint8_t>(c.data[at + 1]) << 8 |
            static_cast<std::uint8_t>(c.data[at + 2]);
      }
    }
  } else if (action == "d") {
    // Deleting an id that is not held is an error, which lets a test notice a stray delete.
    if (images_.erase(id) == 0) ++errors_;
  }
}

}  // namespace qx::test
