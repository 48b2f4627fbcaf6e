#include "platform/fd_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FdOutput::Buffer::Buffer(int fd) : fd_(fd) {
  setp(held_.data(), held_.data() + held_.size());
}

bool FdOutput::Buffer::write_out(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 && errno != 0 ? errno : EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FdOutput::Buffer::drain() {
  if (error_ != 0) return false;
  const bool ok = write_out(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(held_.data(), held_.data() + held_.size());
  return ok;
}

FdOutput::Buffer::int_type FdOutput::Buffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize FdOutput::Buffer::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0) return 0;
  const auto size = static_cast<std::size_t>(n);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  // More than the room left: what is held goes first, then these bytes straight through.
  if (!drain() || !write_out(s, size)) return 0;
  return n;
}

int FdOutput::Buffer::sync() {
  return drain() ? 0 : -1;
}

FdOutput::FdOutput(int fd) : std::ostream(nullptr), buffer_(fd) {
  rdbuf(&buffer_);
}

FdOutput::~FdOutput() {
  buffer_.pubsync();
}

int write_error(const std::ostream& out) {
  const auto* fd_output = dynamic_cast<const FdOutput*>(&out);
  return fd_output == nullptr ? 0 : fd_output->error();
}

}  // namespace platform
