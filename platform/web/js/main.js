// The page around the programs: the landing page, or the program that the
// URL names (?app=NAME&args=...) on the canvas, with its files, sound and
// printout; and window.ktsuite for the tests.
import {publish} from './automation.js';
import {offerInstall} from './install.js';
import {UNSAVED, offerKeptWork} from './kept_work.js';
import {showLanding} from './landing.js';
import {loadEarly, runProgram} from './loader.js';
import {registerWorker} from './offline.js';
import {PROGRAMS} from './programs.js';
import {keepSoundLogs} from './sound.js';
import {notice, status} from './status.js';
import {indexedDBThere} from './storage.js';
import {openStore, storedUnder} from './store.js';
import {touchDevice} from './touch_keys.js';

const params = new URLSearchParams(location.search);
const app = params.get('app');
// Only the table's own entries: ?app=constructor or __proto__ names no program.
const known = app !== null && Object.prototype.hasOwnProperty.call(PROGRAMS, app);
const runnable = known && typeof WebAssembly === 'object';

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
    offerOnLanding();
    return;
  }
  if (!known) {
    status.state = 'landing';
    showLanding();
    notice('No hay ningún programa llamado «' + app + '».');
    return;
  }
  runProgram(app, params);
}

// The landing page offers back the unsaved work of any program's tab that is gone.
function offerOnLanding() {
  if (!indexedDBThere()) return;
  openStore().then(() => storedUnder(UNSAVED)).then((entries) => offerKeptWork(null, entries))
    .catch((e) => console.warn('ktsuite: no se pudo leer el trabajo sin grabar:', e));
}

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
