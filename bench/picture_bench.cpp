// paint's picture file and its undo store: opening and saving a full drawing
// area (573 x 393) beside libpng's own reading and writing of the same image;
// taking back and bringing back an action over the whole area; and the memory
// that 64 such actions hold.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "paint/drawing_area.h"
#include "paint/history.h"
#include "paint/paint_state.h"
#include "paint/panels.h"
#include "platform/bgi.h"
#include "platform/pictures/png_codec.h"
#include "platform/platform.h"
#include "platform/process/settings.h"
#include "platform/raster/ega_palette.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = paint::kAreaWidth, kH = paint::kAreaHeight;

void startGraphics() {
  static bool started = false;
  if (started) return;
  started = true;
  static char name[] = "paint";
  char* argv[] = {name, nullptr};
  kt::startPlatform(kt::headlessSettings(""), 1, argv, "paint");
  int16_t driver = bgi::Detect, mode = 0;
  bgi::InitGraph(driver, mode, "");
}

// A drawing area of shapes in every colour and pattern, as a user's picture.
std::vector<uint8_t> drawnArea() {
  startGraphics();
  paint::useDrawingArea();
  bgi::ClearViewPort();
  for (int i = 0; i < 60; ++i) {
    bgi::SetColor(i % 16);
    bgi::SetFillStyle(1 + i % 11, (i * 7) % 16);
    bgi::Bar(i * 9 % 500, i * 5 % 350, i * 9 % 500 + 60, i * 5 % 350 + 30);
    bgi::Circle(i * 13 % 573, i * 11 % 393, 10 + i % 40);
    bgi::Line(0, i * 6, 572, 392 - i * 6);
  }
  std::vector<uint8_t> bitmap(bgi::ImageSize(0, 0, kW - 1, kH - 1));
  bgi::GetImage(0, 0, kW - 1, kH - 1, bitmap);
  return bitmap;
}

// A folder of the run's own, in the temporary folder (a disk, most often)
// or in memory (/dev/shm), where a flush costs nothing.
struct Folder {
  fs::path path;
  explicit Folder(const fs::path& under) : path(under / ("picture_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

const Folder& onDisk() {
  static const Folder f(fs::temp_directory_path());
  return f;
}

const std::string& pictureFile(const Folder& f) {
  static const std::string path = (f.path / "AREA.PNG").string();
  static const bool written = [&] { return !kt::savePicture(path, drawnArea()); }();
  if (!written) std::abort();
  return path;
}

void OpenPicture(benchmark::State& state) {
  const std::string& path = pictureFile(onDisk());
  std::vector<uint8_t> bitmap;
  for (auto _ : state) {
    const kt::PictureRead r = kt::openPicture(path, kW, kH, bitmap);
    if (r.error) state.SkipWithError(r.error.text.c_str());
    benchmark::DoNotOptimize(bitmap.data());
  }
}
BENCHMARK(OpenPicture)->Unit(benchmark::kMillisecond);

// libpng's own simplified reader on the same file, to 8-bit RGBA.
void LibpngReadsTheSameFile(benchmark::State& state) {
  const std::string& path = pictureFile(onDisk());
  std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, path.c_str());
    image.format = PNG_FORMAT_RGBA;
    png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(LibpngReadsTheSameFile)->Unit(benchmark::kMillisecond);

// A save: encoding, the temporary file, its flush, the rename and the
// folder's flush (which is most of it on a disk).
void savePictureIn(benchmark::State& state, const fs::path& folder) {
  const std::vector<uint8_t> area = drawnArea();
  const std::string path = (folder / "SAVED.PNG").string();
  for (auto _ : state)
    if (kt::IoError e = kt::savePicture(path, area)) state.SkipWithError(e.text.c_str());
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

void SavePictureOnDisk(benchmark::State& state) { savePictureIn(state, onDisk().path); }
BENCHMARK(SavePictureOnDisk)->Unit(benchmark::kMillisecond);

void SavePictureInMemory(benchmark::State& state) {
  if (!fs::is_directory("/dev/shm")) return state.SkipWithError("no /dev/shm");
  static const Folder f("/dev/shm");
  savePictureIn(state, f.path);
}
BENCHMARK(SavePictureInMemory)->Unit(benchmark::kMillisecond);

// The encoding alone, and libpng's own simplified writer of the same image
// (8-bit indexed, to memory), for the coding's share.
void EncodePicture(benchmark::State& state) {
  const std::vector<uint8_t> area = drawnArea();
  std::string png, error;
  for (auto _ : state) {
    kt::encodeIndexedPng({area.data() + 4, kW, kH}, png, error);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(EncodePicture)->Unit(benchmark::kMillisecond);

void LibpngWritesTheSameImage(benchmark::State& state) {
  const std::vector<uint8_t> area = drawnArea();
  std::vector<uint8_t> indices(static_cast<size_t>(kW) * kH);
  const size_t stride = (kW + 1) / 2;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) indices[y * kW + x] = (area[4 + stride * y + x / 2] >> (x % 2 ? 0 : 4)) & 15;
  std::vector<uint8_t> out(1 << 20);
  png_alloc_size_t size = 0;
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    size = out.size();
    png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), kW, kt::kEgaPalette);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(LibpngWritesTheSameImage)->Unit(benchmark::kMillisecond);

// A box over the whole area in the colour, one action, as the box tool draws it.
void fullAreaBox(paint::PaintState& s, int colour) {
  paint::beginAction(s);
  bgi::SetFillStyle(bgi::SolidFill, colour);
  paint::drawOnPicture(s, {paint::Shape::Kind::kBar, 1, 1, 571, 391});
  paint::endAction(s);
}

// A paint state in the menu with the cursor drawn, over the drawn area, and
// count actions each of a box over the whole area in another colour.
void fullAreaActions(paint::PaintState& s, int count) {
  paint::startPicture(s, drawnArea());
  s.cursorFirstStep = false;
  s.pixelUnderCursor = static_cast<uint8_t>(bgi::GetPixel(s.cursorX, s.cursorY));
  for (int i = 0; i < count; ++i) fullAreaBox(s, i % 15 + 1);
}

void UndoRedoOfAFullAreaAction(benchmark::State& state) {
  startGraphics();
  auto s = std::make_unique<paint::PaintState>();
  fullAreaActions(*s, 1);
  for (auto _ : state) {
    paint::historyKey(*s, kt::key::kCtrlZ, bgi::Cyan);
    paint::historyKey(*s, kt::key::kCtrlY, bgi::Cyan);
  }
  state.SetItemsProcessed(2 * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(UndoRedoOfAFullAreaAction)->Unit(benchmark::kMicrosecond);

// A whole action: the band it wrote taken into the picture, and what changed
// there kept as a step.
void FullAreaActionKept(benchmark::State& state) {
  startGraphics();
  auto s = std::make_unique<paint::PaintState>();
  fullAreaActions(*s, 0);
  int i = 0;
  for (auto _ : state) fullAreaBox(*s, ++i % 15 + 1);
}
BENCHMARK(FullAreaActionKept)->Unit(benchmark::kMicrosecond);

// The store after 64 (and 200) actions over the whole area: the steps'
// bytes, and with the picture and the copy the steps leave.
void MemoryOfFullAreaActions(benchmark::State& state) {
  startGraphics();
  const int count = static_cast<int>(state.range(0));
  size_t steps = 0, bytes = 0, withCopies = 0;
  for (auto _ : state) {
    auto s = std::make_unique<paint::PaintState>();
    fullAreaActions(*s, count);
    steps = s->undo.steps.size();
    bytes = s->undo.bytes;
    withCopies = bytes + s->undo.before.capacity() + s->picture.capacity();
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["MB_steps"] = static_cast<double>(bytes) / 1e6;
  state.counters["MB_with_copies"] = static_cast<double>(withCopies) / 1e6;
}
BENCHMARK(MemoryOfFullAreaActions)->Arg(64)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
