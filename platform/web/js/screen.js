// The program's screen on the page's canvas, scaled by the largest whole
// number that fits (on a small screen, by what fits). The rectangles the program changed go on the canvas at
// the next animation frame, straight from the RGBA copy that the backend keeps.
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
  const scale = fits >= 1 ? Math.floor(fits) : Math.max(fits, 0.1);
  canvas.style.width = W * scale + 'px';
  canvas.style.height = H * scale + 'px';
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
