// The desktop's PNG coder, libpng: pictures written 4-bit indexed and read
// row by row, each row's part that is wanted kept, the rest let go.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pictures/png_check.h"
#include "platform/pictures/png_codec.h"
#include "platform/raster/ega_palette.h"

namespace kt {

namespace {

struct Failure {
  std::string message;
  std::string streamFault;  // a fault of the zlib stream that libpng only warns of
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
  static_cast<Failure*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

// libpng only warns of a fault in the pixels' zlib stream that it meets
// after the last row, where stb, which decodes the whole stream first,
// refuses the file: such a fault is a failure here too. Data after the
// stream's end, and more of it than the rows take, stb passes over as well.
void onWarning(png_structp png, png_const_charp message) {
  const std::string text = message;
  if (text.rfind("IDAT: ", 0) != 0 || text == "IDAT: Extra compressed data" || text == "IDAT: Too much image data")
    return;
  Failure& f = *static_cast<Failure*>(png_get_error_ptr(png));
  if (f.streamFault.empty()) f.streamFault = text.substr(6);
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

struct Source {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

void readBytes(png_structp png, png_bytep data, png_size_t length) {
  Source& s = *static_cast<Source*>(png_get_io_ptr(png));
  if (s.bytes.size() - s.at < length) png_error(png, "the file ends too soon");
  std::memcpy(data, s.bytes.data() + s.at, length);
  s.at += length;
}

}  // namespace

bool encodeIndexedPng(const IndexedRows& image, std::string& out, std::string& error) {
  Failure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  std::string bytes;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = failure.message;
    return false;
  }
  png_set_write_fn(png, &bytes, appendBytes, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {kEgaPalette[i][0], kEgaPalette[i][1], kEgaPalette[i][2]};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  const size_t stride = (static_cast<size_t>(image.width) + 1) / 2;
  for (int y = 0; y < image.height; ++y) png_write_row(png, image.rows + stride * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  out = std::move(bytes);
  return true;
}

namespace {

// Whether the pixels' zlib stream inflates to more than the rows take. It
// is inflated only so far: a stream that runs on is damaged, and costs no
// more than its picture. A fault in the stream is libpng's to tell.
bool runsOnPastItsRows(std::span<const uint8_t> file) {
  const int64_t rows = pngPixelBytes(pngHeaderOf(file));
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  uint8_t out[16384];
  int64_t total = 0;
  int ret = Z_OK;
  for (std::span<const uint8_t> chunk : pngPixelChunks(file)) {
    z.next_in = const_cast<Bytef*>(chunk.data());
    z.avail_in = static_cast<uInt>(chunk.size());
    while (z.avail_in > 0 && ret == Z_OK && total <= rows) {
      z.next_out = out;
      z.avail_out = sizeof out;
      ret = inflate(&z, Z_NO_FLUSH);
      total += static_cast<int64_t>(sizeof out - z.avail_out);
    }
    if (ret != Z_OK || total > rows) break;
  }
  inflateEnd(&z);
  return total > rows;
}

// Takes the part's pixels of one row of the picture: of a pass's row for an
// interlaced one (pass -1: a whole row), whose pixels lie at the pass's columns.
void keepRow(const png_byte* in, png_uint_32 width, png_uint_32 y, int pass, RgbaPart& out) {
  if (y >= static_cast<png_uint_32>(out.height)) return;
  uint8_t* row = &out.rgba[static_cast<size_t>(y) * out.width * 4];
  if (pass < 0) {
    std::memcpy(row, in, static_cast<size_t>(out.width) * 4);
    return;
  }
  for (png_uint_32 c = 0; c < width; ++c) {
    const png_uint_32 x = PNG_COL_FROM_PASS_COL(c, pass);
    if (x >= static_cast<png_uint_32>(out.width)) break;
    std::memcpy(&row[static_cast<size_t>(x) * 4], &in[static_cast<size_t>(c) * 4], 4);
  }
}

// Every row of the picture, one at a time (an interlaced one pass by pass),
// into row, the part's pixels kept in out, whose size is set.
void readRows(png_structp png, png_infop info, std::vector<png_byte>& row, RgbaPart& out) {
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  row.assign(png_get_rowbytes(png, info), 0);
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, row.data(), nullptr);
      keepRow(row.data(), width, y, -1, out);
    }
    return;
  }
  // libpng skips the passes that hold no pixel.
  for (int pass = 0; pass < 7; ++pass) {
    const png_uint_32 columns = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
    if (columns == 0 || rows == 0) continue;
    for (png_uint_32 r = 0; r < rows; ++r) {
      png_read_row(png, row.data(), nullptr);
      keepRow(row.data(), columns, PNG_ROW_FROM_PASS_ROW(r, pass), pass, out);
    }
  }
}

}  // namespace

bool decodePngPart(std::span<const uint8_t> file, int maxWidth, int maxHeight, RgbaPart& out, std::string& error) {
  if (runsOnPastItsRows(file)) {
    error = kPixelsRunOn;
    return false;
  }
  Failure failure;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  Source source{file, 0};
  // Made here, where the jump after an error lands, so that it is freed then too.
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = failure.message;
    return false;
  }
  png_set_read_fn(png, &source, readBytes);
  // The size was checked already; the browser's decoder knows no such limit.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  // Nor does it check the zlib stream's own checksum: each chunk's is checked.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  out.width =
      static_cast<int>(std::min<png_uint_32>(png_get_image_width(png, info), static_cast<png_uint_32>(maxWidth)));
  out.height =
      static_cast<int>(std::min<png_uint_32>(png_get_image_height(png, info), static_cast<png_uint_32>(maxHeight)));
  readRows(png, info, row, out);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!failure.streamFault.empty()) {
    error = failure.streamFault;
    return false;
  }
  return true;
}

}  // namespace kt
