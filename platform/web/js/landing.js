// The landing page: a card for each program that has one, its picture at a
// whole number of device pixels to a screen pixel (or smoothed where it is
// smaller than the screen), so that no row of the program's text is lost.
import {$} from './dom.js';
import {setUpHelp} from './help.js';
import {PROGRAMS} from './programs.js';
import {SCREEN_WIDTH as W, SCREEN_HEIGHT as H} from './shared.js';

// The picture's size within the room the style gives it (its CSS width).
function sharpSize(img) {
  img.style.width = img.style.height = '';
  const room = img.getBoundingClientRect().width;
  const times = Math.floor(room * devicePixelRatio / W);
  img.classList.toggle('smooth', times < 1);
  if (times < 1) return;
  img.style.width = W * times / devicePixelRatio + 'px';
  img.style.height = H * times / devicePixelRatio + 'px';
}

export function showLanding() {
  $('landing').hidden = false;
  setUpHelp(null);
  const list = $('programs');
  for (const [name, {card: line, args}] of Object.entries(PROGRAMS)) {
    if (!line) continue;
    const card = document.createElement('a');
    card.className = 'card';
    card.href = '?app=' + name + (args ? '&args=' + args : '');
    card.innerHTML = '<img alt="" width="320" height="240"><h2></h2><p></p>';
    card.querySelector('img').src = name + '.png';
    card.querySelector('h2').textContent = name;
    card.querySelector('p').textContent = line;
    list.appendChild(card);
  }
  const fit = () => document.querySelectorAll('.card img').forEach(sharpSize);
  fit();
  window.addEventListener('resize', fit);
}
