#include <quorvantix/program/output_collisions.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include <quorvantix/platform/printable_text.h>

namespace qx {

namespace {

namespace fs = std::filesystem;

// What a path is: the file by device and inode when it is there, else where it would be.
struct Identity {
  std::optional<std::pair<dev_t, ino_t>> inode;
  std::string path;
  bool device = false;
  bool operator==(const Identity& o) const {
    if (inode || o.inode) return inode == o.inode;
    return path == o.path;
  }
};

Identity IdentityOf(const std::string& path, bool input) {
  Identity id;
  struct stat st {};
  const bool there = path == "-" ? fstat(input ? STDIN_FILENO : STDOUT_FILENO, &st) == 0
                                 : ::stat(path.c_str(), &st) == 0;
  if (there) {
    id.inode = std::pair{st.st_dev, st.st_ino};
    id.device = S_ISCHR(st.st_mode);
    return id;
  }
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  const fs::path resolved = fs::weakly_canonical(absolute, ec);
  id.path = (ec ? absolute : resolved).lexically_normal().string();
  return id;
}

// A name the screen dumps write: 0001.txt, 0012.png, final.txt ... (and their .part).
bool IsDumpName(std::string name) {
  if (name.ends_with(".part")) name.resize(name.size() - 5);
  if (!name.ends_with(".txt") && !name.ends_with(".png")) return false;
  const std::string stem = name.substr(0, name.size() - 4);
  if (stem == "final") return true;
  return stem.size() >= 4 &&
         std::ranges::all_of(stem, [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Each file a run file stands for, with the run file it belongs to.
struct Place {
  const RunFile* file;
  Identity id;
  std::string shown;  // how the message names it
};

std::string Name(const RunFile& f) {
  return f.option + " " + (f.path == "-" ? std::string("-") : Quoted(f.path));
}

std::string Said(const Place& a, const Place& b) {
  const std::string what =
      b.file->kind == RunFile::Kind::kInput ? " is the input of " : " is the same file as ";
  return a.shown + what + b.shown +
         ": an output must not be an input or another output (nothing was written)";
}

}  // namespace

std::string FindCollision(std::span<const RunFile> files) {
  std::vector<Place> places;
  for (const RunFile& f : files) {
    const bool input = f.kind == RunFile::Kind::kInput;
    places.push_back({&f, IdentityOf(f.path, input), Name(f)});
    if (f.kind == RunFile::Kind::kWholeFile && f.path != "-") {
      places.push_back({&f, IdentityOf(f.path + ".part", false),
                        Name(f) + " (written through " + Quoted(f.path + ".part") + ")"});
    }
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = 0; j < places.size(); ++j) {
      const Place &a = places[i], &b = places[j];
      if (a.file == b.file || a.file->kind == RunFile::Kind::kInput) continue;
      if (j < i && b.file->kind != RunFile::Kind::kInput) continue;  // each pair once
      // Standard output taken twice is one stream for two, whatever it is.
      const bool both_standard =
          a.file->path == "-" && b.file->path == "-" && b.file->kind != RunFile::Kind::kInput;
      if (both_standard || (a.id == b.id && !(a.id.device && b.id.device))) return Said(a, b);
    }
  }
  // A file in the dump folder under a dump's name would be written over by the dumps.
  for (const RunFile& folder : files) {
    if (folder.kind != RunFile::Kind::kDumpFolder) continue;
    const Identity dir = IdentityOf(folder.path, false);
    for (const RunFile& f : files) {
      if (&f == &folder || f.path == "-") continue;
      const fs::path p(f.path);
      const std::string parent = p.parent_path().empty() ? "." : p.parent_path().string();
      if (IsDumpName(p.filename().string()) && IdentityOf(parent, false) == dir) {
        return Name(f) + " is a file the screen dumps of " + Name(folder) +
               " write: an output must not be an input or another output (nothing was written)";
      }
    }
  }
  return "";
}

}  // namespace qx
