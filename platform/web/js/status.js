// Where the page stands and what it last told the user: the state that
// window.ktsuite reports, and the notice line. The notice never covers the
// canvas: beside a program it takes its room above the keys or the panel. While a
// program runs a notice goes after NOTICE_MS or at the next key, unless it
// offers actions; any can be closed.
export const status = {
  state: 'loading',  // 'landing' on the landing page, then 'running', 'ended'
  exitStatus: null,
  message: '',  // the page's last notice to the user (a refused link, no sound, ...)
};

const NOTICE_MS = 6000;
let timer = 0;
let lasting = false;  // the notice shown offers actions: it waits for one
const el = (id) => document.getElementById(id);

function hideNotice() {
  clearTimeout(timer);
  if (!el('notice').hidden) el('notice').hidden = true;
}

// Beside a program at the top of the keys or of the panel, in their room;
// at the top of the page elsewhere.
function placeNotice() {
  const home = el('program').hidden ? document.body : el(document.body.classList.contains('keys-on') ? 'pad' : 'panel');
  if (el('notice').parentNode !== home) home.prepend(el('notice'));
}

// Tells the user text; actions are [label, what it does] buttons after it,
// each of which also closes the notice. An empty text takes the notice away.
export function notice(text, actions = []) {
  status.message = text;
  const n = el('notice');
  if (!n.dataset.ready) {
    n.dataset.ready = '1';
    el('notice-close').addEventListener('click', hideNotice);
    window.addEventListener('keydown', () => { if (!lasting && status.state === 'running') hideNotice(); }, true);
    new ResizeObserver(placeNotice).observe(el('stage'));  // the window, the keys shown or hidden
  }
  clearTimeout(timer);
  el('notice-text').textContent = text;
  const buttons = el('notice-actions');
  buttons.textContent = '';
  for (const [label, action] of actions) {
    const b = buttons.appendChild(document.createElement('button'));
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('click', () => { hideNotice(); action(); });
  }
  lasting = actions.length > 0;
  n.hidden = !text;
  placeNotice();
  if (!lasting) timer = setTimeout(() => { if (status.state === 'running') hideNotice(); }, NOTICE_MS);
}
