// The page around the programs: the landing page, or the program that the
// URL names (?app=NAME&args=...) on the canvas, with its files, sound and
// printout; and window.ktsuite for the tests.
import {publish} from './automation.js';
import {offerInstall} from './install.js';
import {showLanding} from './landing.js';
import {loadEarly, runProgram} from './loader.js';
import {registerWorker} from './offline.js';
import {PROGRAMS} from './programs.js';
import {keepSoundLogs} from './sound.js';
import {notice, status} from './status.js';
import {touchDevice} from './touch_keys.js';

const params = new URLSearchParams(location.search);
const app = params.get('app');
const runnable = app && app in PROGRAMS && typeof WebAssembly === 'object';

status.state = app ? 'loading' : 'landing';
keepSoundLogs(params.get('soundlog') === '1');
if (runnable) loadEarly(app);
publish();

function start() {
  // Controls a finger can hit, landing page and programs alike.
  document.documentElement.classList.toggle('touch', touchDevice());
  offerInstall();
  // A link that differs only after the # does not load the page again by itself.
  window.addEventListener('hashchange', () => location.reload());
  if (!runnable) registerWorker();
  if (!app) {
    showLanding();
    return;
  }
  if (!(app in PROGRAMS)) {
    status.state = 'landing';
    showLanding();
    notice('No hay ningún programa llamado «' + app + '».');
    return;
  }
  runProgram(app, params);
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
