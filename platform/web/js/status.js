// Where the page stands and what it last told the user: the state that
// window.ktsuite reports, and the notice line at the top of the page.
export const status = {
  state: 'loading',  // 'landing' on the landing page, then 'running', 'ended'
  exitStatus: null,
  message: '',  // the page's last notice to the user (a refused link, no sound, ...)
  filesRead: false,  // every stored file is in the programs' folder (read after the first frame)
};

// actions: [label, what it does] for the notice's buttons; any next notice replaces them.
export function notice(text, actions = []) {
  status.message = text;
  const el = document.getElementById('notice');
  el.textContent = text;
  for (const [label, action] of actions) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('click', action);
    el.append(' ', b);
  }
  el.hidden = !text;
}
