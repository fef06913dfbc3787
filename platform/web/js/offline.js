// The service worker that keeps the site for use without a network. Its
// first install fetches the whole site: not before the program has shown
// its first frame (or could not start). A new version of the site, once the
// worker has it whole, waits for the pages of the old one to go: the page
// says it is there, and takes it only when asked ("recargar").
import {notice} from './status.js';

let workerAsked = false;

function offerNewVersion(worker) {
  if (!navigator.serviceWorker.controller) return;  // the first install: nothing older runs
  notice('Hay una versión nueva:', [['recargar', () => {
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
    worker.postMessage('take-over');
  }]]);
}

export function registerWorker() {
  if (workerAsked) return;
  workerAsked = true;
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').then((r) => {
    if (r.waiting) offerNewVersion(r.waiting);
    r.addEventListener('updatefound', () => {
      const worker = r.installing;
      worker.addEventListener('statechange', () => { if (worker.state === 'installed') offerNewVersion(worker); });
    });
  }).catch(() => {});
}
