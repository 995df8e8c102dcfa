/*
 * Picks the folder the game stores its data in and vets the paths callers want to use inside it.
 * ResolveDataFolder takes the first source that ChooseDataFolder accepts, makes it absolute and
 * normal, then creates it, so success means the folder exists. ResolveInside never touches the
 * disk: it judges the text of the path alone and joins it to whatever folder it is given.
 */
#include "engine/storage/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the search moves on to the next source.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

Result<fs::path> ChooseDataFolder(const std::optional<std::string>& flagValue) {
  if (flagValue) {
    // An empty flag is an error and not a fall-through, which would silently land in a folder
    // taken from the environment.
    if (flagValue->empty()) return Result<fs::path>::Failure("--data-dir was given an empty path");
    return fs::path(*flagValue);
  }
  if (std::optional<std::string> dir = NonEmptyEnv("GRAVERUN_DATA_DIR")) return fs::path(*dir);
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  std::optional<std::string> xdg = NonEmptyEnv("XDG_DATA_HOME");
  if (xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / "graverun";
  if (std::optional<std::string> home = NonEmptyEnv("HOME")) {
    return fs::path(*home) / ".local" / "share" / "graverun";
  }
  return Result<fs::path>::Failure(
      "cannot choose a data folder: pass --data-dir, or set GRAVERUN_DATA_DIR, XDG_DATA_HOME or "
      "HOME");
}

// "/a/b/" and "/a/b" must name the same folder, so later joins and comparisons agree.
fs::path WithoutTrailingSeparator(fs::path path) {
  // "/a/b/" has no filename after its last separator, so parent_path() gives "/a/b". The root "/"
  // has no relative part and stays as it is.
  if (!path.has_filename() && path.has_relative_path()) return path.parent_path();
  return path;
}

}  // namespace

Result<fs::path> ResolveDataFolder(std::optional<std::string> flagValue) {
  Result<fs::path> chosen = ChooseDataFolder(flagValue);
  if (!chosen) return chosen;

  std::error_code error;
  fs::path folder = fs::absolute(chosen.value(), error);
  if (error) {
    return Result<fs::path>::Failure("cannot use data folder " + chosen.value().string() + ": " +
                                     error.message());
  }
  // Normalising can itself leave a trailing separator ("/a/b/." becomes "/a/b/"), so it is
  // stripped afterwards.
  folder = WithoutTrailingSeparator(folder.lexically_normal());

  fs::file_status status = fs::status(folder, error);
  if (fs::exists(status) && !fs::is_directory(status)) {
    return Result<fs::path>::Failure("data folder " + folder.string() +
                                     " exists but is not a folder");
  }
  fs::create_directories(folder, error);
  if (error) {
    return Result<fs::path>::Failure("cannot create data folder " + folder.string() + ": " +
                                     error.message());
  }
  return folder;
}

Result<fs::path> ResolveInside(const fs::path& folder, std::string_view relativePath) {
  auto refuse = [&](std::string_view why) {
    return Result<fs::path>::Failure("path \"" + std::string(relativePath) + "\" " +
                                     std::string(why));
  };
  if (relativePath.empty()) return refuse("is empty");
  // The operating system would cut the path at the NUL and use a different file.
  if (relativePath.find('\0') != std::string_view::npos) return refuse("contains a NUL character");

  fs::path relative(relativePath);
  // Joining an absolute path with operator/ would drop the folder and yield that path alone.
  if (relative.has_root_path())
    return refuse("is absolute; it must be relative to the data folder");
  // Whole components are compared: "a..b" is allowed, while "a/../b" is refused even though it
  // would stay inside.
  for (const fs::path& part : relative) {
    if (part == "..") return refuse("contains \"..\"; it must stay inside the data folder");
  }
  // Without ".." components lexical normalisation cannot climb out; it can only collapse to the
  // folder itself.
  fs::path normal = relative.lexically_normal();
  if (normal == ".") {
    return refuse("names the data folder itself, not something inside it");
  }
  // A trailing separator survives: "saves/" comes back without a filename, which lets a caller
  // tell it from a file name.
  return folder / normal;
}

}  // namespace engine
