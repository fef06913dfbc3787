// The service worker that keeps the site for use without a network. Its
// first install fetches the whole site: not before the program has shown
// its first frame (or could not start).
let workerAsked = false;

export function registerWorker() {
  if (workerAsked) return;
  workerAsked = true;
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}
