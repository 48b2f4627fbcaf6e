#pragma once

// An output stream onto a file descriptor (standard output) that keeps why a write failed, so
// that a program can say "cannot write the output: No space left on device" instead of only
// that it could not.

#include <array>
#include <ostream>
#include <streambuf>

namespace platform {

class FdOutput : public std::ostream {
 public:
  // The stream writes to `fd`, which it does not own (nor close).
  explicit FdOutput(int fd);
  ~FdOutput() override;
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;

  // The errno of the first write that failed; 0 while none has. After one failure nothing more
  // is written and the stream stays failed.
  int error() const { return buffer_.error(); }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int fd);
    int error() const { return error_; }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    bool drain();  // writes what is held; false once a write has failed
    bool write_out(const char* bytes, std::size_t size);

    int fd_;
    int error_ = 0;
    std::array<char, 65536> held_{};
  };
  Buffer buffer_;
};

// The errno of the write that failed when `out` is an FdOutput that failed; 0 for any other
// stream, whose reason is not known.
int write_error(const std::ostream& out);

}  // namespace platform
