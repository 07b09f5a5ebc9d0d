// Writing a file so that an existing one is replaced only by a complete new
// one: the content goes into a new file beside it, which is then renamed over
// it. On any failure the new file goes and the old one stays as it was.
#pragma once

#include <functional>
#include <string>

namespace kivanor::sheet {

// Creates a new file beside `path` (in the same folder), lets `fill` write it,
// through its descriptor or its name `temporary`, and renames it over `path`.
// False, with the reason in *error, when any step fails.
bool WriteFileBeside(const std::string& path,
                     const std::function<bool(int fd, const std::string& temporary, std::string* error)>& fill,
                     std::string* error);

// Writes `content` to `path` in that way.
bool WriteFileReplacing(const std::string& path, const std::string& content, std::string* error);

}  // namespace kivanor::sheet
