#pragma once
#include <stdexcept>

namespace plat {

// Bytes that are not a picture or sound we can read, or a picture we cannot
// write. Always thrown, never a crash, whatever the input.
class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture whose declared size is past the caps: the same bytes are always refused.
class PictureTooLargeError : public CodecError {
 public:
  using CodecError::CodecError;
};

}  // namespace plat
