// The landing page: a card for each program that has one.
import {$} from './dom.js';
import {setUpHelp} from './help.js';
import {PROGRAMS} from './programs.js';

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
}
