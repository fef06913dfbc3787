/*
 * Puts a program on a private display and judges its window against pictures that the same program
 * draws headless. SetUp starts the server first; launch then starts the program, finds its window
 * and leaves the id in window_, which the picture helpers read. Pictures to compare with come from
 * runHeadless, by way of a snapshot file that readSnap loads. The temporary directory is shared by
 * the window run's state, its captured output and, when a test passes it on, the headless runs.
 */
#include "window_fixture.h"

#include <algorithm>

namespace e2e {

namespace fs = std::filesystem;

void WindowTest::SetUp() {
  // A missing Xvfb skips the test, while a missing xdotool on the next check fails it.
  if (findOnPath("Xvfb").empty())
    GTEST_SKIP() << "Xvfb is not installed: the end-to-end tests need it (tools/install-deps.sh installs it)";
  ASSERT_FALSE(findOnPath("xdotool").empty()) << "xdotool is not installed (tools/install-deps.sh installs it)";
  std::string error;
  ASSERT_TRUE(x_.start(error, screenWidth_, screenHeight_)) << error;
}

void WindowTest::launch(Child& child, const std::string& program, const std::vector<std::string>& args,
                        std::map<std::string, std::string> env, const fs::path& cwd) {
  // emplace leaves a key alone that is already there, so a test can override the audio driver or
  // the state directory through env.
  for (const auto& [k, v] : quietAudio()) env.emplace(k, v);
  // What the window remembers stays with the test.
  env.emplace("XDG_STATE_HOME", (dir_ / "state").string());
  // The captured output lands in this directory too, so a test that passes its own cwd must pass
  // the same one to errors().
  const fs::path where = cwd.empty() ? dir_.path() : cwd;
  ASSERT_TRUE(x_.launch(child, kttest::programPath(program).string(), args, env, where)) << "cannot start " << program;
  windowName_ = program;
  window_ = x_.findWindow(program, 20s);
  ASSERT_NE(window_, 0u) << "no window named " << program << " appeared; stderr: " << errors(program, where);
  // typeKeys names no window, so the keys go to whichever window has the focus; this has to come
  // before any call of type().
  x_.focus(window_);
  std::string last;
  const bool shown = pollUntil(
      [&] {
        const kttest::Screen shot = x_.screenshot(window_);
        const Unscaled u = unscale(shot);
        last = std::to_string(shot.width) + "x" + std::to_string(shot.height) + (u.ok ? ", unscaled" : ", " + u.why);
        // A readable picture is not enough: a window that is still all colour 0 has not been drawn
        // yet.
        return u.ok && std::any_of(u.screen.pixels.begin(), u.screen.pixels.end(), [](uint8_t p) { return p != 0; });
      },
      20s);
  ASSERT_TRUE(shown) << program << " never showed its screen (last shot " << last
                     << "); stderr: " << errors(program, where);
}

void WindowTest::type(const std::string& script) {
  std::string error;
  ASSERT_TRUE(x_.typeKeys(xdotoolKeys(script), error)) << error;
}

void WindowTest::expectPicture(const kttest::Screen& want, const std::string& what) {
  std::string why;
  EXPECT_TRUE(x_.waitForPicture(window_, want, 15s, why)) << what << ": the window never showed it; last: " << why;
}

kttest::Screen WindowTest::unscaledShot() {
  Unscaled u = unscale(x_.screenshot(window_));
  return u.ok ? u.screen : kttest::Screen{};
}

int WindowTest::exitStatus(Child& child, std::chrono::milliseconds timeout) { return child.waitExit(timeout); }

std::string WindowTest::errors(const std::string& program, const fs::path& cwd) const {
  return kttest::readFile((cwd.empty() ? dir_.path() : cwd) / (program + ".stderr"));
}

std::map<std::string, std::string> quietAudio() { return {{"SDL_AUDIODRIVER", "dummy"}}; }

kttest::RunResult runHeadless(const std::string& program, const std::string& keys, const std::vector<std::string>& args,
                              std::map<std::string, std::string> env, const fs::path& cwd) {
  kttest::RunOptions o;
  o.args = args;
  o.env = std::move(env);
  // The key script replaces any KT_KEYS in env, but the seed 7 is only a default that env may
  // override.
  o.env["KT_KEYS"] = keys;
  o.env.emplace("KT_SEED", "7");
  o.cwd = cwd;
  return kttest::run(program, o);
}

kttest::Screen paintPictureAfter(const std::string& keys, const std::string& then, const fs::path& dir) {
  const fs::path snap = dir / "after-keys.png";
  // The snap sits between the two scripts, so the picture shows the state after keys, and then is
  // left to bring the program to an exit status of 0.
  const kttest::RunResult r = runHeadless("paint", keys + " snap:" + snap.string() + " " + then, {}, {}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  if (r.status != 0) return {};
  kttest::Screen s = readSnap(snap);
  // The file name is fixed, so removing it keeps a later call in the same directory from reading
  // this picture.
  fs::remove(snap);
  return s;
}

kttest::Screen readSnap(const fs::path& path) {
  std::string error;
  kttest::Screen s = kttest::readPng(path, &error);
  EXPECT_TRUE(s.ok()) << path << ": " << error;
  return s;
}

bool runXdotool(const XSession& x, const std::vector<std::string>& args, std::string* error) {
  kttest::RunOptions o;
  o.args = args;
  o.env["DISPLAY"] = x.display();
  o.headless = false;
  o.timeoutSeconds = 20;
  const kttest::RunResult r = kttest::run(findOnPath("xdotool"), o);
  if (r.status != 0 && error) *error = r.err;
  return r.status == 0;
}

void copyExamples(const fs::path& dir) {
  fs::copy(fs::path(KT_SOURCE_DIR) / "examples", dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace e2e
