/*
 * Writes a picture to a PNG file with libpng, favouring speed over size. Libpng's errors jump back
 * to the single setjmp, after which success and failure share the same cleanup and at most one log
 * line. The file is closed by its owner on every return.
 */
#include "platform/media/screenshot.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/base/log.h"

namespace plat {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// libpng reports through longjmp; the message is kept for the log line.
void pngFailed(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}
// Warnings are dropped and do not stop the write.
void pngWarned(png_structp, png_const_charp) {}
}  // namespace

bool savePngFile(const Picture& picture, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    log::error("Cannot write the screenshot " + path + ": cannot open the file");
    return false;
  }
  std::string why;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, pngFailed, pngWarned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Allocated before setjmp, because a longjmp over a live vector's construction would skip its
  // destructor.
  std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
  // Volatile because an ordinary local changed after setjmp has no defined value once longjmp
  // returns there.
  volatile bool written = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.get());
    // Scripts take many screenshots; the fastest level makes files a little
    // larger and writes them several times sooner.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    for (int y = 0; y < picture.height; ++y)
      rows[static_cast<size_t>(y)] =
          const_cast<png_bytep>(picture.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width) * 3);
    // The rows point into the picture's own pixels; nothing is copied.
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    written = true;
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  // Flushed here so that a full disk is noticed while the result can still change; the closer
  // ignores what fclose returns.
  if (written && std::fflush(file.get()) != 0) {
    why = "the disk refused the data";
    written = false;
  }
  if (!written) log::error("Cannot write the screenshot " + path + ": " + (why.empty() ? "libpng failed" : why));
  return written;
}

}  // namespace plat
