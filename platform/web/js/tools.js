// The panel's tools: full screen (on a phone, held sideways where the
// browser lets the page ask), and the screen downloaded as a PNG.
import {program} from './program.js';
import {$, download} from './dom.js';
import {focusScreen} from './screen.js';
import {touchDevice} from './touch_keys.js';

export function setUpTools(app) {
  $('picture').addEventListener('click', () => {
    const png = program.screenPng();
    if (png) {
      const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
      download(app + '-' + stamp + '.png', png, 'image/png');
    }
    focusScreen();
  });
  $('fullscreen').addEventListener('click', () => {
    // The on-screen keys go into full screen with the canvas.
    const stage = document.body.classList.contains('keys-on') ? $('program') : $('stage');
    if (!stage.requestFullscreen) return;
    // In full screen the keyboard lock lets the program have Escape and
    // Ctrl+W too (holding Escape still leaves full screen).
    stage.requestFullscreen().then(() => {
      if (touchDevice() && screen.orientation && screen.orientation.lock)
        screen.orientation.lock('landscape').catch(() => {});  // refused on most desktops and tablets
      return navigator.keyboard && navigator.keyboard.lock();
    }).catch(() => {});
    focusScreen();
  });
}
