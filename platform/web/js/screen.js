// The program's screen on the page's canvas, scaled by the largest whole
// number that fits. The band the program changed goes on the canvas at the
// next animation frame, straight from the RGBA copy that the backend keeps.
import {$} from './dom.js';
import {registerWorker} from './offline.js';
import {SCREEN_HEIGHT as H, SCREEN_WIDTH as W} from './shared.js';

let canvas, ctx2d;
let heap = () => null;  // the program's memory, as a Uint8Array
let screenPtr = 0;   // the framebuffer in the program's memory, once the screen is open
let rgbaPtr = 0;     // the screen in RGBA, kept by the program beside its framebuffer
let image = null;    // an ImageData over it, made again when the memory grows
let band = null;     // {top, bottom, left, right} to draw at the next frame
let framePending = false;
let frameWatcher = () => {};  // told of each frame, once the band is drawn
let firstShown = [];  // called in a task of their own once the first picture is on the canvas

export function setUpCanvas() {
  canvas = $('screen');
  ctx2d = canvas.getContext('2d', {alpha: false});
  ctx2d.fillStyle = '#000';
  ctx2d.fillRect(0, 0, W, H);
  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  canvas.addEventListener('pointerdown', () => canvas.focus());
  canvas.focus();
}

// The keys go to the canvas: the focus goes back there after a button.
export function focusScreen() {
  if (canvas) canvas.focus();
}

// The largest whole scale that fits the stage.
function fitCanvas() {
  const stage = $('stage');
  const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth / W, stage.clientHeight / H)));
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

export function present(top, bottom, left, right) {
  band = band ? {top: Math.min(top, band.top), bottom: Math.max(bottom, band.bottom),
                 left: Math.min(left, band.left), right: Math.max(right, band.right)}
              : {top, bottom, left, right};
  wantFrame();
}

function draw(b) {
  if (!rgbaPtr) return;
  const buffer = heap().buffer;
  if (!image || image.data.buffer !== buffer)
    image = new ImageData(new Uint8ClampedArray(buffer, rgbaPtr, W * H * 4), W, H);
  ctx2d.putImageData(image, 0, 0, b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1);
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
  if (band) {
    const b = band;
    band = null;
    draw(b);
  }
  frameWatcher();
}
