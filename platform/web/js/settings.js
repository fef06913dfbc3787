// The on-screen keys' settings, kept in this browser: a short vibration at a
// key press, larger keys, and the keys on the left of the canvas (for the
// left hand, with the phone held sideways). The help panel offers them.
const KEPT = 'ktsuite-settings';
const CHOICES = [
  ['vibrate', 'Vibrar al pulsar una tecla'],
  ['bigKeys', 'Teclas más grandes'],
  ['leftKeys', 'Teclas a la izquierda (mano izquierda)'],
];
const CLASSES = {bigKeys: 'big-keys', leftKeys: 'left-keys'};

function stored() {
  try {
    return JSON.parse(localStorage.getItem(KEPT)) || {};
  } catch {
    return {};  // storage switched off, or not ours
  }
}

export const settings = Object.assign({vibrate: true, bigKeys: false, leftKeys: false}, stored());

function apply() {
  for (const [name, cls] of Object.entries(CLASSES)) document.body.classList.toggle(cls, !!settings[name]);
}

// The settings as checkboxes, for the help panel; their look applied now.
export function settingsSection() {
  apply();
  const s = document.createElement('section');
  s.appendChild(document.createElement('h4')).textContent = 'Ajustes de las teclas en pantalla';
  for (const [name, text] of CHOICES) {
    const label = s.appendChild(document.createElement('label'));
    label.className = 'setting';
    const box = label.appendChild(document.createElement('input'));
    box.type = 'checkbox';
    box.name = name;
    box.checked = !!settings[name];
    label.append(text);
    box.addEventListener('change', () => {
      settings[name] = box.checked;
      apply();
      try { localStorage.setItem(KEPT, JSON.stringify(settings)); } catch { /* kept for this visit */ }
    });
  }
  return s;
}
