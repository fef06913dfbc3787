// "Instalar": where the browser offers to install the site as an app, the
// landing page and the panel have a button that asks it.
export function offerInstall() {
  const buttons = document.querySelectorAll('.install');
  let offer = null;
  window.addEventListener('beforeinstallprompt', (e) => {
    e.preventDefault();  // the page's button, not the browser's own bar
    offer = e;
    for (const b of buttons) b.hidden = false;
  });
  const done = () => { for (const b of buttons) b.hidden = true; };
  window.addEventListener('appinstalled', done);
  for (const b of buttons) {
    b.addEventListener('click', () => {
      if (!offer) return;
      offer.prompt();  // once: a new offer comes with the next event
      offer = null;
      done();
    });
  }
}
