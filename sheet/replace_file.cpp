/*
 * Replaces a file only with a complete new one. mkstemp creates a uniquely named file beside the
 * target, and fill writes it. fsync and close are checked, then rename puts the new file over the
 * target. Any failing step sets *error, removes the new file and returns false. WriteAll calls
 * write until every byte is out and retries calls interrupted by a signal.
 */
#include "sheet/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kivanor::sheet {

namespace {

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::string& content, std::string* error) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = SystemError("cannot write it");
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileBeside(const std::string& path,
                     const std::function<bool(int fd, const std::string& temporary, std::string* error)>& fill,
                     std::string* error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    *error = SystemError("cannot create a file beside it");
    return false;
  }
  // umask can only be read by setting it, so it is set to 0 and restored at once. mkstemp creates
  // the file as 0600, and fchmod gives it the mode a plain create would: for example, mask 022
  // gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 || (*error = SystemError("cannot set its permissions"), false);
  ok = ok && fill(fd, temporary, error);
  if (ok && fsync(fd) != 0) ok = (*error = SystemError("cannot write it"), false);
  if (close(fd) != 0 && ok) ok = (*error = SystemError("cannot write it"), false);
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = (*error = SystemError("cannot put it in place"), false);
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

bool WriteFileReplacing(const std::string& path, const std::string& content, std::string* error) {
  return WriteFileBeside(
      path, [&](int fd, const std::string&, std::string* e) { return WriteAll(fd, content, e); }, error);
}

}  // namespace kivanor::sheet
