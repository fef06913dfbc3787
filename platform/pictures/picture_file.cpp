// Picture files: a PNG read into a bitmap of the 16 colours, and a bitmap
// written as a 4-bit indexed PNG, atomically. The PNG coding is the build's
// (png_codec.h); the checks before it and the colours after it are shared.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/pictures/png_check.h"
#include "platform/pictures/png_codec.h"
#include "platform/platform.h"
#include "platform/raster/ega_palette.h"

namespace kt {

namespace {

namespace bm = bitmap;

using Trouble = PictureRead::Trouble;

IoError failed(int code, const std::string& name, const std::string& why) {
  return {code, shownText(name) + ": " + why};
}

void refuse(PictureRead& r, Trouble trouble, int code, const std::string& name, const std::string& why) {
  r.trouble = trouble;
  r.error = failed(code, name, why);
}

// The file's bytes, or why not: a PNG's signature is looked at first, and a
// file larger than any picture needs is refused from its size.
bool readPictureFile(const std::string& name, std::vector<uint8_t>& file, PictureRead& r) {
  WholeFileRules rules;
  rules.maxBytes = static_cast<size_t>(kMaxPictureFileBytes);
  rules.plainFileOnly = true;
  rules.beginning = kPngSignature;
  const IoError e = readWholeFile(name, rules, file);
  switch (e.code) {
    case 0: return true;
    case ENOENT: r.missing = true; return false;
    case EISDIR:
    case EINVAL: refuse(r, Trouble::kNotAFile, EINVAL, name, "not a file"); return false;
    case EILSEQ: refuse(r, Trouble::kNotPng, EINVAL, name, "not a PNG picture"); return false;
    case EFBIG:
      refuse(r, Trouble::kTooLarge, EFBIG, name,
             "too large to open: a picture file may have at most " + std::to_string(kMaxPictureFileBytes) +
                 " bytes (50 MiB)");
      return false;
    default:
      r.trouble = Trouble::kUnreadable;
      r.error = e;
      return false;
  }
}

// The check's verdict on the file, as a refusal when it is not good.
bool checked(const std::string& name, const PngCheck& check, PictureRead& r) {
  switch (check.verdict) {
    case PngVerdict::kGood: return true;
    case PngVerdict::kNotPng: refuse(r, Trouble::kNotPng, EINVAL, name, "not a PNG picture"); return false;
    case PngVerdict::kDamaged:
      refuse(r, Trouble::kDamaged, EINVAL, name, "a damaged PNG picture: " + check.why);
      return false;
    case PngVerdict::kTooLarge:
      refuse(r, Trouble::kTooLarge, EFBIG, name, "too large to open: " + check.why);
      return false;
  }
  return false;
}

// The nearest of the 16 colours, the lower number on a tie; exact when the
// colour is that one's.
struct Nearest {
  uint8_t index = 0;
  bool exact = false;
};

Nearest nearestColour(int r, int g, int b) {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const int dr = r - kEgaPalette[i][0], dg = g - kEgaPalette[i][1], db = b - kEgaPalette[i][2];
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return {static_cast<uint8_t>(best), bestDistance == 0};
}

// nearestColour for a picture's pixels: a picture has few colours, or long
// runs of one, so each colour's answer is kept in a small table.
class ColourCache {
 public:
  Nearest nearest(int r, int g, int b) {
    const uint32_t rgb = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
    Entry& e = entries_[(rgb * 2654435761u) >> 20];
    if (e.rgb != rgb) e = {rgb, nearestColour(r, g, b)};
    return e.colour;
  }

 private:
  struct Entry {
    uint32_t rgb = 0xFFFFFFFF;  // no colour
    Nearest colour;
  };
  std::vector<Entry> entries_ = std::vector<Entry>(4096);
};

// A sample seen over black.
int overBlack(int value, int alpha) { return (value * alpha + 127) / 255; }

// The part in the 16 colours, at the top left of a black width x height
// bitmap. Returns whether each of its pixels was opaque and exactly one of them.
bool toBitmap(const RgbaPart& part, int width, int height, std::vector<uint8_t>& bitmap) {
  bitmap = bm::blank(width, height);
  ColourCache colours;
  bool exact = true;
  uint32_t last = 0;  // the pixel before, as its four bytes (at first: transparent black), and its colour
  Nearest lastColour{0, false};
  for (int y = 0; y < part.height; ++y) {
    uint8_t* row = bm::rowToWrite(bitmap, y);
    const uint8_t* in = &part.rgba[static_cast<size_t>(y) * part.width * 4];
    for (int x = 0; x < part.width; ++x, in += 4) {
      uint32_t pixel;
      std::memcpy(&pixel, in, 4);
      if (pixel != last) {
        const bool opaque = in[3] == 255;  // most are: seen over black as they are
        lastColour = opaque
                         ? colours.nearest(in[0], in[1], in[2])
                         : colours.nearest(overBlack(in[0], in[3]), overBlack(in[1], in[3]), overBlack(in[2], in[3]));
        lastColour.exact = lastColour.exact && opaque;
        last = pixel;
      }
      exact = exact && lastColour.exact;
      bm::setPixel(row, x, lastColour.index);
    }
  }
  return exact;
}

}  // namespace

PictureRead openPicture(const std::string& name, int width, int height, std::vector<uint8_t>& bitmap) {
  PictureRead result;
  std::vector<uint8_t> file;
  if (!readPictureFile(name, file, result)) return result;
  const PngCheck check = checkPng(file);
  if (!checked(name, check, result)) return result;
  RgbaPart part;
  std::string why;
  if (!decodePngPart(file, width, height, part, why)) {
    refuse(result, Trouble::kDamaged, EINVAL, name, "a damaged PNG picture: " + why);
    return result;
  }
  std::vector<uint8_t>().swap(file);  // no longer needed while the bitmap is made
  const PngHeader& h = check.header;
  const bool allExact = toBitmap(part, width, height, bitmap);
  result.exact = allExact && h.width == width && h.height == height && h.bitDepth <= 8;
  return result;
}

IoError savePicture(const std::string& name, std::span<const uint8_t> bitmap, FileStamp* written) {
  if (bitmap.size() < bm::kHeaderBytes) return failed(EINVAL, name, "no picture to write");
  if (!bm::whole(bitmap)) return failed(EINVAL, name, "the picture is cut short");
  const IndexedRows image{bm::row(bitmap, 0), bm::width(bitmap), bm::height(bitmap)};
  std::string png, why;
  if (!encodeIndexedPng(image, png, why)) return failed(ENOMEM, name, why);
  RecordWriter file;
  if (IoError e = createRecordFile(name, file)) return e;
  if (IoError e = writeRecord(file, {reinterpret_cast<const uint8_t*>(png.data()), png.size()})) return e;
  const IoError e = commitRecordFile(file);
  if (written) *written = file.written;  // put in place even when the page's storage then refused it
  return e;
}

}  // namespace kt
