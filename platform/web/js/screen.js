// The program's screen on the page's canvas, scaled by the largest whole
// number that fits (on a small screen, by what fits), or 2 or 3 times that
// with the magnifier on: then the canvas's frame shows the part round the
// program's cursor, following it. The rectangles the program changed go on
// the canvas at the next animation frame, straight from the RGBA copy that
// the backend keeps.
import {$} from './dom.js';
import {registerWorker} from './offline.js';
import {SCREEN_HEIGHT as H, SCREEN_WIDTH as W} from './shared.js';

let canvas, ctx2d;
let heap = () => null;  // the program's memory, as a Uint8Array
let screenPtr = 0;   // the framebuffer in the program's memory, once the screen is open
let rgbaPtr = 0;     // the screen in RGBA, kept by the program beside its framebuffer
let image = null;    // an ImageData over it, made again when the memory grows
let changed = [];    // [top, bottom, left, right] rectangles to draw at the next frame
const MOST_RECTS = 512;  // beyond this many, their band is drawn instead
let framePending = false;
let frameWatcher = () => {};  // told of each frame, once the band is drawn
let firstShown = [];  // called in a task of their own once the first picture is on the canvas
let scale = 1;         // CSS px to a screen pixel
let zoom = 1;          // the magnifier's times
let cursor = [W / 2, H / 2];  // where the program's cursor is, in screen pixels

export function setUpCanvas() {
  canvas = $('screen');
  ctx2d = canvas.getContext('2d', {alpha: false});
  ctx2d.fillStyle = '#000';
  ctx2d.fillRect(0, 0, W, H);
  fitCanvas();
  // The stage changes with the window, full screen and the on-screen keys.
  new ResizeObserver(fitCanvas).observe($('stage'));
  canvas.addEventListener('pointerdown', () => canvas.focus());
  canvas.focus();
}

// The keys go to the canvas: the focus goes back there after a button.
export function focusScreen() {
  if (canvas) canvas.focus();
}

// The largest whole scale that fits the stage; on a stage smaller than the
// screen (a phone), the scale that fits it, with the pixels kept sharp.
function fitCanvas() {
  const stage = $('stage');
  const fits = Math.min(stage.clientWidth / W, stage.clientHeight / H);
  scale = fits >= 1 ? Math.floor(fits) : Math.max(fits, 0.1);
  canvas.style.width = W * scale * zoom + 'px';
  canvas.style.height = H * scale * zoom + 'px';
  const frame = $('frame').style;
  frame.width = zoom > 1 ? W * scale + 'px' : '';
  frame.height = zoom > 1 ? H * scale + 'px' : '';
  frame.overflow = zoom > 1 ? 'hidden' : '';
  follow();
}

// The magnified canvas moved so that the cursor is in the middle of its
// frame, or as near as the screen's edges let it.
function follow() {
  const shift = (at, size) => Math.min(Math.max(at * scale * zoom - size * scale / 2, 0), size * scale * (zoom - 1));
  canvas.style.transform = zoom > 1 ? `translate(${-shift(cursor[0], W)}px, ${-shift(cursor[1], H)}px)` : '';
}

export function setZoom(times) {
  zoom = times;
  fitCanvas();
}

// While this says so (a finger drawing on the canvas), the magnified canvas
// stays where it is: moved under the finger, it would move the drawing too.
let holdStill = () => false;
export function holdStillWhile(f) {
  holdStill = f;
}

export function cursorAt(x, y) {
  cursor = [x, y];
  if (zoom > 1 && !holdStill()) follow();
}

export function openScreen(pixels, rgba, memory) {
  heap = memory;
  screenPtr = pixels;
  rgbaPtr = rgba;
}

// The framebuffer's colour indices, row by row; zeros before the screen opens.
export function screenIndices() {
  const out = new Uint8Array(W * H);
  const memory = heap();
  if (screenPtr && memory) out.set(memory.subarray(screenPtr, screenPtr + W * H));
  return out;
}

export function present(rects) {
  for (let i = 0; i + 3 < rects.length; i += 4) changed.push([rects[i], rects[i + 1], rects[i + 2], rects[i + 3]]);
  // Presents that come faster than frames: what they changed, in one band.
  if (changed.length > MOST_RECTS) {
    const band = changed.reduce((a, r) => [Math.min(a[0], r[0]), Math.max(a[1], r[1]), Math.min(a[2], r[2]),
                                           Math.max(a[3], r[3])]);
    changed = [band];
  }
  wantFrame();
}

function draw(rects) {
  if (!rgbaPtr) return;
  const buffer = heap().buffer;
  if (!image || image.data.buffer !== buffer)
    image = new ImageData(new Uint8ClampedArray(buffer, rgbaPtr, W * H * 4), W, H);
  for (const [top, bottom, left, right] of rects)
    ctx2d.putImageData(image, 0, 0, left, top, right - left + 1, bottom - top + 1);
  registerWorker();
  if (firstShown.length) {
    const calls = firstShown;
    firstShown = [];
    setTimeout(() => calls.forEach((f) => f()));
  }
}

// Work that the first frame need not wait for.
export function afterFirstFrame(f) {
  firstShown.push(f);
}

export function wantFrame() {
  if (framePending) return;
  framePending = true;
  requestAnimationFrame(onFrame);
}

export function watchFrames(watcher) {
  frameWatcher = watcher;
}

function onFrame() {
  framePending = false;
  if (changed.length) {
    const rects = changed;
    changed = [];
    draw(rects);
  }
  frameWatcher();
}
